/*
 * Gives range-checked access to the vertices of a height field and builds a new field that joins
 * its neighbours. The colour image is created late, by the first non-white write, and a float
 * write turns an existing one into floats. create empties the images and palette, fills every
 * vertex, shapes the heights when smooth is set and last takes over the neighbours' border
 * materials, so later steps overwrite earlier ones. Index bytes mean something only within their
 * own palette, so a neighbour's byte goes through translate before it is stored.
 */
#include "game/Heightmap.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "game/HeightmapResolution.h"
#include "image/ImageColorFill.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

namespace XN {
namespace {
// Scales a weight so that sum maps to 255, and gives 0 for a zero sum. Each slot is rounded alone,
// so the bytes need not add up to 255: weights 1, 1, 2 with sum 4 give 63.75, 63.75 and 127.5,
// stored as 64, 64 and 128.
Byte WeightByte(Flt w, Flt sum) {
  if (!(sum != 0)) return 0;
  Flt v = std::round(w * 255 / sum);
  return Byte(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Every pixel of a new software image set to c as setColor sets it: the first row filled with
// the pixel's encoding, then copied into the others.
void HeightmapFill(Image &image, const Color &c) {
  // Counts only the pixels' own bytes, while the copies below step by pitch, which may be larger.
  const Long row = Long(image.size().x) * image.bytePP();
  if (!image.data() || !ImageColorFill(image.data(), row, image.hwType(), c)) return;
  for (Int y = 1; y < image.size().y; y++) std::memcpy(image.data() + Long(y) * image.pitch(), image.data(), size_t(row));
}

// material() returns a reference, so the null result needs an object that outlives the call.
const MaterialPtr NullMaterial;
const Color White(255, 255, 255, 255);
}  // namespace

void Heightmap::CreateWhite(Image &image, Int R, IMAGE_TYPE type) {
  image.create(R, R, 1, type, IMAGE_MODE_MEMORY, 1);
  for (Int y = 0; y < R; y++)
    for (Int x = 0; x < R; x++) image.setColorF(x, y, Vec4(1, 1, 1, 1));
}

Heightmap &Heightmap::del() {
  palette_.list.del();
  palette_.last = 0;
  material_weight_.del();
  material_index_.del();
  color_.del();
  height_.del();
  return *this;
}

Flt Heightmap::height(Int x, Int y) const { return Inside(height_, x, y) ? height_.pixelF32(x, y) : 0; }

void Heightmap::height(Int x, Int y, Flt h) {
  if (Inside(height_, x, y)) height_.setPixelF32(x, y, h);
}

Flt Heightmap::heightLinear(Flt x, Flt y) const { return height_.pixelFLinear(x, y, true); }

Color Heightmap::color(Int x, Int y) const { return Inside(color_, x, y) ? color_.color(x, y) : White; }

void Heightmap::color(Int x, Int y, const Color &c) {
  if (!Inside(height_, x, y)) return;
  if (!hasColor()) {
    // Alpha is not compared, so white with any alpha creates no image. Once an image exists, white
    // is written like any other colour.
    if (c.r == 255 && c.g == 255 && c.b == 255) return;
    CreateWhite(color_, resolution(), IMAGE_R8G8B8);
  }
  color_.setColor(x, y, c);
}

Vec Heightmap::colorF(Int x, Int y) const { return Inside(color_, x, y) ? Rgb(color_.colorF(x, y)) : Vec(1, 1, 1); }

void Heightmap::colorF(Int x, Int y, const Vec &c) {
  if (!Inside(height_, x, y)) return;
  if (!hasColor()) {
    if (c.x == 1 && c.y == 1 && c.z == 1) return;
    CreateWhite(color_, resolution(), IMAGE_F32_3);
  } else if (color_.type() != IMAGE_F32_3) {
    // Converts in place before the write, so the new value is kept as floats and not rounded to
    // bytes.
    color_.copy(color_, -1, -1, -1, IMAGE_F32_3);
  }
  color_.setColorF(x, y, Vec4(c, 1));
}

const MaterialPtr &Heightmap::material(Int index) const {
  // The unsigned cast turns a negative index into a huge one, so one comparison rejects both ends.
  return UInt(index) < UInt(palette_.list.elms()) ? palette_.list[index] : NullMaterial;
}

Bool Heightmap::getMaterialIndex(Int x, Int y, VecB &index, VecB &weights) const {
  Vec w;
  if (!getMaterialIndex(x, y, index, w)) {
    weights = VecB(0, 0, 0);
    return false;
  }
  // Only float weights are rescaled by their sum. Stored bytes are returned as they are, so 100,
  // 50, 0 stays 100, 50, 0.
  if (material_weight_.type() == IMAGE_F32_3) {
    Flt sum = w.x + w.y + w.z;
    weights = VecB(WeightByte(w.x, sum), WeightByte(w.y, sum), WeightByte(w.z, sum));
  } else {
    Color b = material_weight_.color(x, y);
    weights = VecB(b.r, b.g, b.b);
  }
  return true;
}

Bool Heightmap::getMaterialIndex(Int x, Int y, VecB &index, Vec &weights) const {
  if (!Inside(material_index_, x, y) || !Inside(material_weight_, x, y)) {
    index = VecB(0, 0, 0);
    weights = Vec(0, 0, 0);
    return false;
  }
  Color i = material_index_.color(x, y);
  index = VecB(i.r, i.g, i.b);
  weights = Rgb(material_weight_.colorF(x, y));  // bytes read as n x (1 / 255)
  return true;
}

void Heightmap::setIndexBytes(Int x, Int y, const VecB &index, const VecB &weights) {
  material_index_.setColor(x, y, Color(index.x, index.y, index.z, 255));
  material_weight_.setColor(x, y, Color(weights.x, weights.y, weights.z, 255));
}

void Heightmap::copyBorderMaterial(const Heightmap &src, Int sx, Int sy, Int x, Int y) {
  VecB index, weights;
  // The result may be ignored: outside src's grid both triples come back as zeros, and the border
  // vertex is then cleared to no material.
  src.getMaterialIndex(sx, sy, index, weights);
  // Every neighbour index byte names its own palette's entry; one beyond it names none.
  for (Byte *slot : {&index.x, &index.y, &index.z}) *slot = translate(src, *slot);
  setIndexBytes(x, y, index, weights);
}

void Heightmap::createImages(Int R) {
  height_.create(R, R, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  material_index_.create(R, R, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1);
  material_weight_.create(R, R, 1, IMAGE_R8G8B8, IMAGE_MODE_MEMORY, 1);
  color_.del();
  palette_.list.clear();
  palette_.last = 0;
}

Heightmap &Heightmap::create(Int resolution, Flt height, const MaterialPtr &material, Bool smooth, const Heightmap *l,
                             const Heightmap *r, const Heightmap *b, const Heightmap *f, const Heightmap *lb, const Heightmap *lf,
                             const Heightmap *rb, const Heightmap *rf) {
  if (resolution < 1) return del();
  // C is the last row and column, and also the number of cells per side: R = 129 gives C = 128.
  const Int R = HeightmapResolution(resolution), C = R - 1;
  createImages(R);
  // Must follow createImages, which empties the palette and would leave this index without its
  // entry. Index 0 stands for no material and so gets weight 0 below.
  const Byte m = paletteIndex(material);
  const VecB index(m, 0, 0), weights(m ? 255 : 0, 0, 0);
  HeightmapFill(material_index_, Color(index.x, index.y, index.z, 255));
  HeightmapFill(material_weight_, Color(weights.x, weights.y, weights.z, 255));
  for (Int y = 0; y < R; y++)
    for (Int x = 0; x < R; x++) height_.setPixelF32(x, y, height);
  if (!(l || r || b || f || lb || lf || rb || rf)) return *this;

  if (smooth) {
    for (Int i = 0; i <= C; i++) {
      if (l) this->height(0, i, l->height(C, i));
      if (r) this->height(C, i, r->height(0, i));
    }
    // These lines share their end vertices with the left and right ones, so b and f replace the
    // corner heights written above.
    for (Int i = 0; i <= C; i++) {
      if (b) this->height(i, 0, b->height(i, C));
      if (f) this->height(i, C, f->height(i, 0));
    }
    if (lb) this->height(0, 0, lb->height(C, C));
    if (lf) this->height(0, C, lf->height(C, 0));
    if (rb) this->height(C, 0, rb->height(0, C));
    if (rf) this->height(C, C, rf->height(0, 0));
    // A missing edge neighbour's line runs linearly between its two end vertices.
    auto line = [&](Int x0, Int y0, Int dx, Int dy) {
      // Both ends are read before the loop writes over them. C is a power of two, so 1 / C is
      // exact and the factor at i = C is exactly 1.
      Flt first = this->height(x0, y0), last = this->height(x0 + dx * C, y0 + dy * C);
      for (Int i = 0; i <= C; i++) this->height(x0 + dx * i, y0 + dy * i, first + i * (1.0f / C) * (last - first));
    };
    if (!l) line(0, 0, 0, 1);
    if (!r) line(C, 0, 0, 1);
    if (!b) line(0, 0, 1, 0);
    if (!f) line(0, C, 1, 0);
    // Starting at 1 and stopping before C keeps the divisors below from being zero. Only border
    // heights are read and only interior ones written, so the order of the vertices does not
    // matter.
    for (Int y = 1; y < C; y++)
      for (Int x = 1; x < C; x++) {
        // With C = 4, x = 1, y = 2 the weights are 1, 1/9, 1/4 and 1/4, so the left border
        // supplies about 62 percent of the height.
        Flt wl = 1.0f / Flt(x * x), wr = 1.0f / Flt((C - x) * (C - x)), wb = 1.0f / Flt(y * y), wf = 1.0f / Flt((C - y) * (C - y));
        Flt h = this->height(0, y) * wl + this->height(C, y) * wr + this->height(x, 0) * wb + this->height(x, C) * wf;
        this->height(x, y, h / (wl + wr + wb + wf));
      }
  }

  // One neighbour after the other, so palette entries are added in the neighbours' order.
  for (Int i = 0; l && i <= C; i++) copyBorderMaterial(*l, C, i, 0, i);
  for (Int i = 0; r && i <= C; i++) copyBorderMaterial(*r, 0, i, C, i);
  for (Int i = 0; b && i <= C; i++) copyBorderMaterial(*b, i, C, i, 0);
  for (Int i = 0; f && i <= C; i++) copyBorderMaterial(*f, i, 0, i, C);
  if (lb) copyBorderMaterial(*lb, C, C, 0, 0);
  if (rb) copyBorderMaterial(*rb, 0, C, C, 0);
  if (lf) copyBorderMaterial(*lf, C, 0, 0, C);
  if (rf) copyBorderMaterial(*rf, 0, 0, C, C);
  return *this;
}
}  // namespace XN
