// The sources of a generated panel image: pictures made readable once, texture and noise layers,
// the decoration regions, and how a layer's sample modulates a value (PanelImageGen.h).
#include <algorithm>
#include <cmath>
#include <iterator>

#include "gui/PanelImageGen.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "math/ColorBlend.h"
#include "math/Easing.h"
#include "math/Random.h"
#include "math/Rounding.h"
#include "math/Saturate.h"

namespace XN {
namespace {
// A sampling position wrapped into 0..size (a position that is no number reads at 0).
Flt Wrap(Flt p, Int size) {
  if (!std::isfinite(p)) return 0;
  // floor makes negative positions wrap too: with size 4, -0.5 gives 3.5 and 9.5 gives 1.5.
  Flt wrapped = p - std::floor(p / Flt(size)) * Flt(size);
  // Rounding can land exactly on size: a tiny negative p plus 4 becomes 4 in a Flt, one past the
  // last position, so it reads at 0 instead.
  return wrapped >= 0 && wrapped < Flt(size) ? wrapped : 0;
}

Vec4 Saturated(const Vec4 &v) { return Vec4(Saturate(v.x), Saturate(v.y), Saturate(v.z), Saturate(v.w)); }

// The decoration image of each region, rows from the top, columns from the left.
constexpr Int RegionImage[3][3] = {{5, 0, 6}, {3, 2, 4}, {7, 1, 8}};
}  // namespace

Flt PanelLayerApply(Flt x, Flt v, Flt k, Int mode) {
  switch (mode) {
    // A sample of 1 leaves x unchanged; v 0.2 with k 0.5 multiplies it by 0.6.
    case 0: return x * ((v - 1) * k + 1);
    case 1: return x * ScaleFactor((v - 0.5f) * k);
    case 2: return x + v * k;
    case 3: return x + (v - 0.5f) * k;
    case 4: return x + (v - x) * k;
    default: return x;
  }
}

// The colour channels follow the value form; blending lays the sample over with opacity k.
Vec4 PanelLayerApply(const Vec4 &x, const Vec4 &v, Flt k, Int mode) {
  // The strength takes the place of the sample's own alpha, which therefore has no effect in any
  // mode; the other modes keep the alpha of x.
  if (mode == 4) return Blend(x, Vec4(v.x, v.y, v.z, k));
  return Vec4(PanelLayerApply(x.x, v.x, k, mode), PanelLayerApply(x.y, v.y, k, mode), PanelLayerApply(x.z, v.z, k, mode), x.w);
}

Vec4 PanelLayer::sample(Flt x, Flt y, const Vec2 &n) const {
  // offset and refraction are already in pixels of the layer's image, so they are added after
  // scaling; wrapping comes last, over the whole sum.
  Flt px = Wrap(x * scale + offset.x + refraction * n.x, image->size().x), py = Wrap(y * scale + offset.y + refraction * n.y, image->size().y);
  if (noise) {
    // The noise image has one channel; repeating it lets the colour form of PanelLayerApply shift
    // r, g and b equally.
    Flt v = image->pixelFLinear(px, py, false);
    return Vec4(v, v, v, v);
  }
  return image->colorFLinear(px, py, false, false);
}

PanelImageGen::PanelImageGen(const PanelImageParams &p, Int ss, Int width, Int height)
    : params(p), supersample(ss), w(width), h(height), s(Flt(p.resolution) * Flt(ss)) {}

PanelImageGen::~PanelImageGen() {
  // Only a source read in place was locked by readable(). Converted copies and failed entries have
  // a readable that differs from source, so they are skipped.
  for (Int i = 0; i < source_count; i++)
    if (sources[i].readable == sources[i].source) sources[i].source->unlockRead();
}

const Image *PanelImageGen::readable(const Image *source) {
  if (!source || !source->size().x || !source->size().y) return nullptr;
  // A source that failed before is found here as well and answers null without another try. One
  // entry per source also keeps its lock and the destructor's unlock in pairs.
  for (Int i = 0; i < source_count; i++)
    if (sources[i].source == source) return sources[i].readable;
  // The parameters hold 15 picture pointers, nine decoration images and three in each of two
  // sections, so 16 entries have room for them all.
  if (source_count == Int(std::size(sources))) return nullptr;
  PanelSource &entry = sources[source_count++];
  entry.source = source;
  if (source->mode() == IMAGE_MODE_CUBE) {
    if (entry.copy.cubeToStrip(*source, -1, IMAGE_MODE_MEMORY))
      entry.readable = &entry.copy;
  } else if (ImageTypeRow(source->type()).compressed) {
    if (source->copyTry(entry.copy, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) entry.readable = &entry.copy;
  } else if (source->lockRead()) {
    entry.readable = source;
  }
  return entry.readable;
}

// On an early return layer.image stays null, which marks the layer as absent.
void PanelImageGen::prepareLayer(PanelLayer &layer, const Image *texture, const PanelImageParams::Layer &lp, Bool bump) {
  const Image *src = readable(texture);
  if (!src) return;
  Int blur = std::clamp(lp.blur, 0, 255);
  if (blur) {
    // Heights are blurred as floats, keeping four channels only when the source has alpha; colours
    // are blurred at 8 bits a channel.
    Int type = bump ? (ImageTypeRow(src->type()).a ? IMAGE_F32_4 : IMAGE_F32) : IMAGE_R8G8B8A8;
    // The blur needs a copy of its own, since src may be the caller's picture or be shared with
    // other layers through readable().
    if (!src->copyTry(layer.own, -1, -1, -1, type, IMAGE_MODE_MEMORY, 1)) return;
    layer.own.blur(Byte(blur), lp.clamp);
    src = &layer.own;
  }
  layer.image = src;
  const Flt iw = Flt(src->size().x), ih = Flt(src->size().y);
  // At scale 1 the picture's height spans one unit: 256 rows at s 128 step 2 rows per working
  // pixel. The width uses the same factor, which keeps the proportions.
  layer.scale = ih / s * lp.scale;
  layer.refraction = lp.refraction * ih;
  // The half terms line up pixel centres, (x + 0.5) * scale - 0.5: at scale 2, working pixel 0
  // reads at 0.5, midway between the first two texels.
  layer.offset = Vec2(-lp.offset.x * iw, lp.offset.y * ih) + Vec2(0.5f, 0.5f) * layer.scale - Vec2(0.5f, 0.5f);
  layer.strength = lp.strength * (lp.mode == 1 ? 1.5f : 1);
  layer.mode = lp.mode;
}

void PanelImageGen::prepareNoise(PanelLayer &layer, const PanelImageParams::Layer &lp) {
  if (lp.strength == 0) return;
  // Noise is made at final picture size and stretched by the scale below, so its grain does not
  // get finer with supersampling: at supersample 2, working pixel 2 reads noise pixel 1.
  const Int fw = w / supersample, fh = h / supersample;
  if (!layer.own.createTry(fw, fh, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1)) return;
  Random random;  // the all-zero seed, so every call makes the same noise
  for (Int y = 0; y < fh; y++) {
    Flt *row = reinterpret_cast<Flt *>(layer.own.data() + size_t(y) * layer.own.pitch());
    for (Int x = 0; x < fw; x++) row[x] = random.flt();
  }
  layer.own.blur(Byte(std::clamp(lp.blur, 0, 255)), lp.clamp);
  // Points into the layer itself, so a prepared layer must stay where it is; a copied one would
  // still refer to the old object's image.
  layer.image = &layer.own;
  layer.noise = true;
  layer.scale = lp.scale / Flt(supersample);
  layer.refraction = lp.refraction * Flt(fh);
  layer.strength = lp.strength * (lp.mode == 1 ? 1.5f : 1);
  layer.mode = lp.mode;
}

void PanelImageGen::prepareRegions() {
  // Equal source pointers give equal readable pointers, which decoration() relies on to detect
  // shared images.
  for (Int i = 0; i < 9; i++) images[i] = readable(params.images[i]);
  const Flt f = s * 0.5f * params.images_border;
  // Limiting each size to half the picture keeps opposite regions from overlapping, and comparing
  // before rounding keeps huge values away from RoundInt. With s 64 and images_border 0.5, f is
  // 16, so a size of 1 gives 16 pixels.
  auto pixels = [&](Flt units, Int half) {
    Flt v = units * f;
    return v > 0 ? (v < Flt(half) ? RoundInt(v) : half) : 0;
  };
  region_rows[0] = pixels(params.images_top, h / 2);
  region_rows[1] = h - pixels(params.images_bottom, h / 2);
  const Flt sizes[3] = {params.images_top_corner, params.images_side, params.images_bottom_corner};
  for (Int r = 0; r < 3; r++) region_columns[r][0] = pixels(sizes[r], w / 2), region_columns[r][1] = w - region_columns[r][0];
}

Vec4 PanelImageGen::decoration(Int x, Int y) const {
  // The limits are half-open, so a region of zero width or height is never chosen for a pixel
  // inside the picture, and the divisions by its extent below cannot be by zero.
  const Int row = y < region_rows[0] ? 0 : y >= region_rows[1] ? 2 : 1;
  const Int *cols = region_columns[row];
  const Int col = x < cols[0] ? 0 : x >= cols[1] ? 2 : 1;
  const Image *image = images[RegionImage[row][col]];
  if (!image) return Vec4(1, 1, 1, 1);
  const Int x0 = col == 0 ? 0 : col == 1 ? cols[0] : cols[1], x1 = col == 0 ? cols[0] : col == 1 ? cols[1] : w;
  const Int y0 = row == 0 ? 0 : row == 1 ? region_rows[0] : region_rows[1], y1 = row == 0 ? region_rows[0] : row == 1 ? region_rows[1] : h;
  Int lx = x - x0, ly = y - y0;
  // A left image shared with its right counterpart is mirrored, a bottom one shared with its
  // top counterpart likewise.
  if (col == 0 && image == images[RegionImage[row][2]]) lx = x1 - x0 - 1 - lx;
  // In a region 16 pixels high, row 0 reads as row 15.
  if (row == 2 && image == images[RegionImage[0][col]]) ly = y1 - y0 - 1 - ly;
  // Stretches the image over its whole region, centre to centre: 16 columns over 8 pixels give sx
  // 2, and pixel 0 reads at 0.5.
  const Flt sx = Flt(image->size().x) / Flt(x1 - x0), sy = Flt(image->size().y) / Flt(y1 - y0);
  return Saturated(image->colorFLinear((Flt(lx) + 0.5f) * sx - 0.5f, (Flt(ly) + 0.5f) * sy - 0.5f, true, false));
}

void PanelImageGen::prepareEnvironment(Int section) { environment[section] = readable(params.sections[section].environment); }
}  // namespace XN
