// PanelImage::create: the panel image drawn from a parameter record at the working resolution in
// two row passes (heights and distances; colours), reduced once, given its outer shadows and its
// slice data (PanelImageGen.h).
#include <algorithm>
#include <cmath>

#include "gui/PanelImageGen.h"
#include "image/ImageMode.h"
#include "image/ImageResizeRows.h"
#include "image/ImageType.h"
#include "math/ColorBlend.h"
#include "math/Constants.h"
#include "math/Rounding.h"
#include "math/Saturate.h"
#include "math/VecOps.h"
#include "thread/ThreadPool.h"

namespace XN {
namespace {
constexpr Long MaxWorkingSide = 16384;  // the engine's image side limit
constexpr Int MaxShadowRadius = 255;    // the widest blur

Flt Sqr(Flt x) { return x * x; }
Flt Root(Flt x) { return std::sqrt(std::max(x, 0.0f)); }
Vec4 LerpColor(const Vec4 &a, const Vec4 &b, Flt t) { return a + (b - a) * t; }
Vec Reflect(const Vec &v, const Vec &n) { return n * (2 * Dot(n, v)) - v; }
Vec4 Over(const Vec4 &c, const Color &top, Flt opacity) {
  Vec4 t = top.asVec4();
  return Blend(c, Vec4(t.x, t.y, t.z, t.w * opacity));
}

// The height profile of a section at t (0..1 across it).
Flt SectionHeight(const PanelImageParams::Section &sec, Bool inner, Flt t) {
  const Flt r = sec.rise, start = sec.start_height, end = sec.end_height;
  if (t < r) {
    Flt t1 = t / r, p = (Root(1 - Sqr(1 - t1)) - t1) * sec.roundness + t1;
    return inner ? start + (end - start) * p : start * p;
  }
  if (inner) return end;
  Flt t2 = r < 1 ? std::clamp((t - r) / (1 - r), 0.0f, 1.0f) : 1;
  return start + (end - start) * (((1 - Root(1 - Sqr(t2))) - t2) * sec.roundness + t2);
}

// The bulge coordinate c stretched near rounded corners: along an axis whose pixel lies within
// the corner radius of a closed side across it (the near one tested first), on the half of the
// picture whose side along it is closed.
Flt Stretched(Flt c, Flt near_d, Flt far_d, Bool near_closed, Bool far_closed, Bool side_closed, Flt half, Flt radius, Flt other) {
  Flt d = near_closed && near_d < radius ? near_d : far_closed && far_d < radius ? far_d : -1;
  if (d < 0 || !side_closed || !(radius > 0)) return c;
  Flt inset = (1 - Root(1 - Sqr(1 - d / radius))) * radius;
  return c * (1 + (half / (half - inset) - 1) * Sqr(other));
}

Flt Bulge(const PanelImageGen &g, Flt height, const Vec2 &bulge, const PanelSectionArea &area, Int x, Int y) {
  const PanelShape &sh = g.shape;
  const Vec2 uv = area.uv(x, y);
  const Flt hw = Flt(g.w) * 0.5f, hh = Flt(g.h) * 0.5f;
  if (bulge.x > PanelTolerance) {
    Flt c = Stretched(2 * uv.x - 1, Flt(y), Flt(g.h - 1 - y), sh.closed[2], sh.closed[3], Flt(x) < hw ? sh.closed[0] : sh.closed[1], hw,
                      sh.radius, bulge.y);
    height *= Root(1 - Sqr(bulge.x * c));
  }
  if (bulge.y > PanelTolerance) {
    Flt c = Stretched(2 * uv.y - 1, Flt(x), Flt(g.w - 1 - x), sh.closed[0], sh.closed[1], Flt(y) < hh ? sh.closed[2] : sh.closed[3], hh,
                      sh.radius, bulge.x);
    height *= Root(1 - Sqr(bulge.y * c));
  }
  return height;
}

// First pass, one row: heights and what the second pass needs of each pixel.
void HeightRow(Int y, Ptr user, Int) {
  const PanelImageGen &g = *static_cast<const PanelImageGen *>(user);
  const PanelImageParams &p = g.params;
  const Flt band_width = p.sections[1].width;
  Flt *heights = reinterpret_cast<Flt *>(g.height.data() + size_t(y) * g.height.pitch());
  PanelPixel *pixels = reinterpret_cast<PanelPixel *>(g.distance.data() + size_t(y) * g.distance.pitch());
  for (Int x = 0; x < g.w; x++) {
    const PanelShape::Distances d = g.shape.at(x, y);
    if (d.overall < 0) {
      heights[x] = 0;
      pixels[x] = PanelPixel{d.overall, 0, d.band, 0};
      continue;
    }
    Flt q = p.bevel_size == 0 ? 1 : std::clamp(d.edge_input / p.bevel_size, 0.0f, 1.0f);
    Flt edge = ((Root(1 - Sqr(1 - q)) - q) * p.bevel_roundness + q) * p.bevel_height;
    const Int sec = d.band < band_width ? 1 : 0;
    const PanelImageParams::Section &section = p.sections[sec];
    const Flt input = sec ? d.edge_input : d.band_input - band_width;
    const Flt t = section.width == 0 ? 1 : std::clamp(input / section.width, 0.0f, 1.0f);
    Flt height = SectionHeight(section, sec == 0, t) * edge;
    height = Bulge(g, height, section.bulge, g.areas[sec], x, y);
    height = Bulge(g, height, p.bulge, g.areas[1], x, y);
    const Vec2 none(0, 0);
    if (const PanelLayer &l = g.bump_texture[sec]; l.image) {
      Vec4 v = l.sample(Flt(x), Flt(y), none);
      height = PanelLayerApply(height, std::max({v.x, v.y, v.z}), l.strength * v.w, l.mode);
    }
    if (const PanelLayer &l = g.bump_noise[sec]; l.image) height = PanelLayerApply(height, l.sample(Flt(x), Flt(y), none).x, l.strength, l.mode);
    heights[x] = height;
    pixels[x] = PanelPixel{d.overall, input, d.band, t};
  }
}

// The colour of a cube environment seen along direction r (image rows down): the face of its
// largest component, six faces side by side (faces 1, 4, 0, 5, 3, 2) unless the picture is
// narrower than 3.5 heights, which is one face.
Vec4 EnvironmentColor(const Image &env, const Vec &r) {
  const Flt x = r.x, y = -r.y, z = r.z, ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
  Int face;
  Flt u, v;
  if (ax >= ay && ax >= az)
    face = x >= 0 ? 0 : 1, u = (x >= 0 ? -z : z) / ax, v = -y / ax;
  else if (ay >= az)
    face = y >= 0 ? 2 : 3, u = x / ay, v = (y >= 0 ? z : -z) / ay;
  else
    face = z >= 0 ? 4 : 5, u = (z >= 0 ? x : -x) / az, v = -y / az;
  if (!(ax + ay + az > 0)) return Vec4(0, 0, 0, 0);
  u = (u + 1) * 0.5f, v = (v + 1) * 0.5f;
  const Flt iw = Flt(env.size().x), ih = Flt(env.size().y);
  if (iw / ih >= 3.5f) {
    constexpr Int column[6] = {2, 0, 5, 4, 1, 3};  // the strip's column of each face
    const Flt face_w = iw / 6;
    return env.colorFLinear((Flt(column[face]) + u) * face_w - 0.5f, v * ih - 0.5f, true, false);
  }
  return env.colorFLinear(u * iw - 0.5f, v * ih - 0.5f, true, false);
}

// The normal of pixel x from the heights of its row and of the rows above and below, each
// neighbour wrapping around the picture: normalise(s (left - right), s (above - below), 2), as
// Image::bumpToNormal makes it from float heights.
Vec HeightNormal(const Flt *above, const Flt *row, const Flt *below, Int x, Int w, Flt s) {
  Vec n(s * (row[(x - 1 + w) % w] - row[(x + 1) % w]), s * (above[x] - below[x]), 2.0f);
  n.normalize();
  return n;
}

const Flt *HeightRowOf(const PanelImageGen &g, Int y) { return reinterpret_cast<const Flt *>(g.heights->data() + size_t(y) * g.heights->pitch()); }

// Second pass, one row: the colours, lit by the normals of the finished heights.
void ColorRow(Int y, Ptr user, Int) {
  const PanelImageGen &g = *static_cast<const PanelImageGen *>(user);
  const PanelImageParams &p = g.params;
  const Flt *above = HeightRowOf(g, (y - 1 + g.h) % g.h), *heights = HeightRowOf(g, y), *below = HeightRowOf(g, (y + 1) % g.h);
  const PanelPixel *pixels = reinterpret_cast<const PanelPixel *>(g.distance.data() + size_t(y) * g.distance.pitch());
  Color *out = reinterpret_cast<Color *>(g.output.data() + size_t(y) * g.output.pitch());
  const Vec4 base = p.base_color.asVec4(), top = base * p.top_color.asVec4(), bottom = base * p.bottom_color.asVec4();
  const Vec4 left = p.left_color.asVec4(), right = p.right_color.asVec4();
  for (Int x = 0; x < g.w; x++) {
    const PanelPixel &px = pixels[x];
    if (px.overall < 0) {
      out[x] = Color(0, 0, 0, 0);
      continue;
    }
    const Int sec = px.band < p.sections[1].width ? 1 : 0;
    const PanelImageParams::Section &section = p.sections[sec];
    const PanelSectionArea &area = g.areas[sec];
    const Vec2 uv = g.areas[1].uv(x, y), suv = area.uv(x, y);
    Vec4 c = LerpColor(top, bottom, uv.y) * LerpColor(left, right, uv.x) * LerpColor(area.top_color, area.bottom_color, suv.y) *
             LerpColor(area.left_color, area.right_color, suv.x) * LerpColor(area.band_start, area.band_end, px.t);
    const Vec n = HeightNormal(above, heights, below, x, g.w, g.s);
    Vec2 refract(n.x, n.y);
    refract.setLength(1 - Root(1 - Dot(refract, refract)));
    if (const PanelLayer &l = g.color_texture[sec]; l.image) {
      Vec4 v = l.sample(Flt(x), Flt(y), refract);
      c = PanelLayerApply(c, v, l.strength * (l.mode >= 1 && l.mode <= 4 ? v.w : 1), l.mode);
    }
    if (const PanelLayer &l = g.color_noise[sec]; l.image) c = PanelLayerApply(c, l.sample(Flt(x), Flt(y), refract), l.strength, l.mode);
    c *= g.decoration(x, y);
    // Lighting.
    Flt bright = p.ambient, spec = 0;
    for (Int i = 0; i < 2; i++) {
      const PanelImageParams::Light &light = p.lights[i];
      if (!light.enabled) continue;
      Flt d = Dot(n, g.lights[i]);
      bright += d > 0 ? light.diffuse * d : -light.back * d;
      if (d > light.band_threshold) bright += light.band;
      Flt s1 = Saturate(Reflect(g.lights[i], n).z), s2 = Saturate(Reflect(g.back_lights[i], n).z);
      spec += light.back_specular * std::pow(s2, light.power) + light.specular * std::pow(s1, light.power) +
              (s1 > light.specular_band_threshold ? light.specular_band : 0);
    }
    bright = std::max(bright, 0.0f);
    c.x *= bright, c.y *= bright, c.z *= bright;
    if (const Image *env = g.environment[sec]) {
      Vec4 e = EnvironmentColor(*env, Reflect(Vec(0, 0, 1), n));
      c = AdditiveBlend(c, Vec4(Saturate(e.x), Saturate(e.y), Saturate(e.z), section.reflection));
    }
    if (p.inner_shadow_color.a && px.overall < p.inner_shadow_size) c = Over(c, p.inner_shadow_color, 1 - px.overall / p.inner_shadow_size);
    if (Flt shine = Saturate(section.specular * spec); shine > 0) c = Blend(c, Vec4(1, 1, 1, shine));
    const Flt lw = p.line_width;
    if (px.line < lw)
      c = Over(c, section.outer_line_color, 1);
    else if (px.line < 2 * lw)
      c = Over(c, section.inner_line_color, 1);
    else if (sec == 1 && p.sections[1].width - px.band < lw)
      c = Over(c, section.band_line_color, 1);
    out[x] = Color(c);
  }
}

void RunRows(PanelImageGen &g, IndexFunc row, ThreadPool *threads) {
  if (threads)
    threads->process(g.h, row, &g);
  else
    for (Int y = 0; y < g.h; y++) row(y, &g, 0);
}

// The light's vector: (0, 0, 1) tilted by |direction| x 90 degrees towards the direction's angle
// (rows down, so its y is negated).
Vec LightVector(const Vec2 &direction) {
  Flt tilt = std::clamp(std::sqrt(Dot(direction, direction)), 0.0f, 1.0f) * PI_2, a = std::atan2(direction.y, direction.x);
  return Vec(std::sin(tilt) * std::cos(a), -std::sin(tilt) * std::sin(a), std::cos(tilt));
}

void SetUpAreas(PanelImageGen &g) {
  const PanelImageParams &p = g.params;
  const PanelImageParams::Section &band = p.sections[1];
  const Flt inset = band.width * 0.5f * g.s, top = std::max(band.width + band.offset, 0.0f) * 0.5f * g.s;
  const Flt last_x = Flt(g.w - 1), last_y = Flt(g.h - 1);
  g.areas[1].left = 0, g.areas[1].top = 0, g.areas[1].right = last_x, g.areas[1].bottom = last_y;
  g.areas[0].left = inset, g.areas[0].top = top, g.areas[0].right = last_x - inset, g.areas[0].bottom = last_y - inset;
  for (Int i = 0; i < 2; i++) {
    const PanelImageParams::Section &sec = p.sections[i];
    PanelSectionArea &a = g.areas[i];
    const Vec4 color = sec.color.asVec4();
    a.band_start = sec.band_start_color.asVec4() * color, a.band_end = sec.band_end_color.asVec4() * color;
    a.top_color = sec.top_color.asVec4(), a.bottom_color = sec.bottom_color.asVec4();
    a.left_color = sec.left_color.asVec4(), a.right_color = sec.right_color.asVec4();
  }
}

// The radius of an outer shadow in final pixels: round(size x 0.5 x resolution), at most half
// the resolution (and the widest blur); 0 for none.
Int ShadowRadius(Flt size, Int resolution) {
  Flt r = std::min(size * 0.5f * Flt(resolution), Flt(std::min(resolution / 2, MaxShadowRadius)));
  return r > 0 ? RoundInt(r) : 0;
}
}  // namespace

Bool PanelImage::create(const PanelImageParams &params, Image *bump, Int supersample, Int filter, ThreadPool *threads) {
  if (bump) bump->del();
  const Int ss = std::clamp(supersample, 1, 16);
  // Each factor is checked before the product, which then fits 64 bits.
  auto side = [&](Int units) {
    if (params.resolution < 1 || params.resolution > MaxWorkingSide || units < 1 || units > MaxWorkingSide) return MaxWorkingSide + 1;
    return Long(units) * params.resolution * ss;
  };
  const Long side_x = side(params.size[0]), side_y = side(params.size[1]);
  if (side_x > MaxWorkingSide || side_y > MaxWorkingSide) {
    del();
    return false;
  }
  PanelImageGen g(params, ss, Int(side_x), Int(side_y));
  if (!g.output.createTry(g.w, g.h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1) || !g.height.createTry(g.w, g.h, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1) ||
      !g.distance.createTry(g.w, g.h, 1, IMAGE_F32_4, IMAGE_MODE_MEMORY, 1)) {
    del();
    return false;
  }
  for (Int i = 0; i < 2; i++) {
    g.lights[i] = LightVector(params.lights[i].direction);
    g.back_lights[i] = -g.lights[i];
  }
  g.shape.setUp(params, g.w, g.h, g.s);
  SetUpAreas(g);
  for (Int i = 0; i < 2; i++) {
    g.prepareLayer(g.bump_texture[i], params.sections[i].bump_texture, params.sections[i].bump_texture_layer, true);
    g.prepareEnvironment(i);
  }
  g.prepareRegions();
  for (Int i = 0; i < 2; i++) g.prepareNoise(g.bump_noise[i], params.sections[i].bump_noise_layer);

  RunRows(g, HeightRow, threads);

  // The caller's bump image takes the heights; the colour pass reads them where they are.
  g.heights = &g.height;
  if (bump) {
    Swap(*bump, g.height);
    g.heights = bump;
  }
  for (Int i = 0; i < 2; i++) {
    g.prepareLayer(g.color_texture[i], params.sections[i].color_texture, params.sections[i].color_texture_layer, false);
    g.prepareNoise(g.color_noise[i], params.sections[i].color_noise_layer);
  }

  RunRows(g, ColorRow, threads);

  // The reduction, then the outer shadows, both made from the reduced picture.
  const Int fw = g.w / ss, fh = g.h / ss;
  ResizeOnThreads(g.output, fw, fh, filter, true, true, threads);
  const Int glow = params.glow_color.a ? ShadowRadius(params.glow_size, params.resolution) : 0;
  const Int drop = params.shadow_opacity > PanelTolerance ? ShadowRadius(params.shadow_size, params.resolution) : 0;
  Image glow_mask, drop_mask;
  if (glow) glow_mask.createShadow(g.output, glow, 1, params.glow_softness, 0);
  if (drop) drop_mask.createShadow(g.output, drop, params.shadow_opacity, params.shadow_softness, 0);
  if (glow) g.output.applyMask(glow_mask, params.glow_color, VecI2(-glow, -glow), 0, true);
  if (drop) g.output.applyMask(drop_mask, Color(0, 0, 0, 255), VecI2(glow - drop, glow - drop), 0, true);

  Swap(static_cast<Image &>(*this), g.output);
  g.slices(*this);
  const Vec2 old_size{Flt(fw), Flt(fh)}, new_size{Flt(size().x), Flt(size().y)};
  Vec2 reach(0, 0);
  if (new_size != old_size) {
    const Vec2 k = old_size / new_size;
    auto move = [&](Flt &v, Flt scale) { v = (v - 0.5f) * scale + 0.5f; };
    for (Vec2 &u : column_u) move(u.x, k.x), move(u.y, k.x);
    move(row_v.x, k.y), move(row_v.y, k.y);
    move(content[0], k.x), move(content[1], k.y), move(content[2], k.x), move(content[3], k.y);
    reach = (new_size / old_size - Vec2(1, 1)) * Vec2(Flt(params.size[0]), Flt(params.size[1]));
  }
  extension = (reach + params.extension) * 0.5f;
  extend_x_relative = params.relative_x, extend_y_relative = params.relative_y;
  const Flt sc = std::max(params.screen_scale, 0.0f);
  if (!extend_x_relative) extension.x *= sc;
  if (!extend_y_relative) extension.y *= sc;
  extend = extension.x != 0 || extension.y != 0;
  return true;
}
}  // namespace XN
