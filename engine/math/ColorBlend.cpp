/*
 * Composites colours by weighting each side by its share of the combined opacity, skipping the
 * division where that opacity is zero.
 */
#include "math/ColorBlend.h"

namespace XN {
Color Blend(const Color &base, const Color &top) {
  UInt top_a = top.a, base_a = base.a;
  UInt d = top_a * 255 + (255 - top_a) * base_a;
  Color result(0, 0, 0, Byte(base_a + ((255 - base_a) * top_a + 128) / 255));
  if (d) {
    // The product stays below 2^32: 255*255*65535 + 32512.
    UInt w = ((255 - top_a) * base_a * 65535 + (d >> 1)) / d, v = 65535 - w;
    // White of alpha 128 over opaque black gives w = 32639 and v = 32896, so r, g and b become
    // 128.
    auto mix = [w, v](UInt b, UInt t) { return Byte((b * w + t * v + 32768) >> 16); };
    result.r = mix(base.r, top.r);
    result.g = mix(base.g, top.g);
    result.b = mix(base.b, top.b);
  }
  return result;
}

Vec4 Blend(const Vec4 &base, const Vec4 &top) {
  Flt c = (1 - top.w) * base.w, total = top.w + c;
  Vec rgb(0, 0, 0);
  if (total != 0) {
    c /= total;
    rgb = Vec(base.x, base.y, base.z) * c + Vec(top.x, top.y, top.z) * (1 - c);
  }
  return Vec4(rgb, (1 - base.w) * top.w + base.w);
}

Vec4 AdditiveBlend(const Vec4 &a, const Vec4 &b) {
  Flt w = a.w + (1 - a.w) * b.w;
  Vec rgb = Vec(a.x, a.y, a.z) * a.w + Vec(b.x, b.y, b.z) * b.w;
  // Two opaque colours give w = 1 and so the plain sum, which may exceed 1.
  if (w != 0) rgb /= w;
  return Vec4(rgb, w);
}
}  // namespace XN
