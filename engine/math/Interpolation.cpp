/*
 * Evaluates the scalar Hermite curve, tangents weighted by corner angle, and the inverse blend of
 * vectors. The two tangent forms differ in how they measure the angle, then share one weight
 * function. The inverse blends for all vector types go through one template.
 */
#include "math/Interpolation.h"

#include <array>
#include <cmath>

#include "math/Angles.h"
#include "math/IndexSelect.h"

namespace XN {
Flt Hermite(Flt p0, Flt p1, Flt s, Flt t0, Flt t1) {
  Flt s2 = s * s, s3 = s2 * s, d = p0 - p1;
  // At s = 1 the tangent terms cancel and p0 - d remains, which is p1.
  return (d * 2 + t0 + t1) * s3 - s2 * (d * 3 + t0 * 2 + t1) + s * t0 + p0;
}

namespace {
Flt CornerWeight(Flt angle) {
  // A right angle gives u = 0.5 and a weight of about 0.579.
  Flt u = angle * 0.31830987f;  // 1/pi: u in [0, 1]
  return 0.5f + 0.31753802f * (u * u);
}
}  // namespace

Vec2 TangentWeighted(const Vec2 &to_prev, const Vec2 &to_next) {
  // Wrapping must come before the sign is dropped: directions at 170 and -170 degrees are 20
  // apart, not 340.
  Flt angle = std::fabs(WrapAngle(Angle(to_next) - Angle(to_prev)));
  return (to_next - to_prev) * CornerWeight(angle);
}
Vec TangentWeighted(const Vec &to_prev, const Vec &to_next) {
  return (to_next - to_prev) * CornerWeight(AngleBetween(to_prev, to_next));
}

namespace {
template <RealVector V> VecComp<V> LerpRAlong(const V &from, const V &to, const V &v) {
  using C = VecComp<V>;
  constexpr Int n = VecCount<V>;
  // Copies the components to an array so that the axis can be chosen by a run-time index.
  auto components = [](const V &x) {
    std::array<C, n> out;
    Int i = 0;
    VecTraits<V>::each([&](C c) { out[i++] = c; }, x);
    return out;
  };
  std::array<C, n> f = components(from), t = components(to), p = components(v), d;
  for (Int i = 0; i < n; i++) d[i] = std::fabs(t[i] - f[i]);
  Int axis;
  if constexpr (n == 2)
    axis = MaxI(d[0], d[1]);
  else if constexpr (n == 3)
    axis = MaxI(d[0], d[1], d[2]);
  else
    axis = MaxI(d[0], d[1], d[2], d[3]);
  C range = t[axis] - f[axis];
  // The widest axis has zero range only when all components match, so this test avoids 0/0. The
  // result is not clamped: from (0, 0) to (2, 8), the point (1, 10) is measured on y and gives
  // 1.25.
  return range == 0 ? C(0) : (p[axis] - f[axis]) / range;
}
}  // namespace

Flt LerpR(const Vec2 &from, const Vec2 &to, const Vec2 &v) { return LerpRAlong(from, to, v); }
Flt LerpR(const Vec &from, const Vec &to, const Vec &v) { return LerpRAlong(from, to, v); }
Flt LerpR(const Vec4 &from, const Vec4 &to, const Vec4 &v) { return LerpRAlong(from, to, v); }
Dbl LerpR(const VecD2 &from, const VecD2 &to, const VecD2 &v) { return LerpRAlong(from, to, v); }
Dbl LerpR(const VecD &from, const VecD &to, const VecD &v) { return LerpRAlong(from, to, v); }
Dbl LerpR(const VecD4 &from, const VecD4 &to, const VecD4 &v) { return LerpRAlong(from, to, v); }
}  // namespace XN
