#pragma once
// The value of a key and the blends between keys that sampling and key reduction share: linear,
// the Catmull-Rom spline through four keys (with Lerp4's weights, computed once for both vectors
// of an orientation), and the repair of a blended orientation (unit and perpendicular again).
#include "animation/AnimKeys.h"
#include "math/Vec4.h"

namespace XN {
inline const Orient &KeyValue(const AnimKeys::Orn &k) { return k.orn; }
inline const Vec &KeyValue(const AnimKeys::Pos &k) { return k.pos; }
inline const Vec &KeyValue(const AnimKeys::Scale &k) { return k.scale; }

inline Vec KeyLinear(const Vec &a, const Vec &b, Flt frac) { return a + (b - a) * frac; }
inline Orient KeyLinear(const Orient &a, const Orient &b, Flt frac) { return Orient(KeyLinear(a.dir, b.dir, frac), KeyLinear(a.perp, b.perp, frac)); }
inline Vec KeySpline(const Vec &a, const Vec &b, const Vec &c, const Vec &d, const Vec4 &w) { return a * w.x + b * w.y + c * w.z + d * w.w; }
inline Orient KeySpline(const Orient &a, const Orient &b, const Orient &c, const Orient &d, const Vec4 &w) {
  return Orient(KeySpline(a.dir, b.dir, c.dir, d.dir, w), KeySpline(a.perp, b.perp, c.perp, d.perp, w));
}
inline void KeyRepair(Orient &o) { o.fix(); }
inline void KeyRepair(Vec &) {}
}  // namespace XN
