#pragma once
// Shaping curves for animation, image filtering and the expression calculator: easing curves
// that map [0, 1] onto [0, 1], falloff weights that are 1 at 0 and 0 from distance 1 on, a
// rational pinch and the scale-factor mappings.
#include "base/Types.h"
#include "math/Constants.h"
#include "math/ScalarMath.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
// x bent upwards for pinch above 1 and downwards below 1: x*pinch / ((pinch - 1)*x + 1). It
// keeps 0 and 1 and is the identity for pinch 1; it does not clamp.
inline Flt Pinch(Flt x, Flt pinch) { return x * pinch / ((pinch - 1) * x + 1); }

// The easing curves clamp first: x below 0 gives 0, above 1 gives 1 (a NaN reaches the formula).
// The symmetric ones apply a curve c on each half: c(x) for x <= 0.5, 1 - c(1 - x) above.
template <typename Curve> Flt EaseSymmetric(Flt x, Curve curve) {
  if (x < 0) return 0;
  if (x > 1) return 1;
  return x <= 0.5f ? curve(x) : 1 - curve(1 - x);
}
inline Flt SmoothSqr(Flt x) {
  return EaseSymmetric(x, [](Flt t) { return 2 * (t * t); });
}
inline Flt SmoothCube2(Flt x) {
  return EaseSymmetric(x, [](Flt t) { return 4 * (t * t * t); });
}
inline Flt SmoothPow(Flt x, Flt pow) {
  return EaseSymmetric(x, [pow](Flt t) { return Pow(2 * t, pow) * 0.5f; });
}
inline Flt SmoothPinch(Flt x, Flt pinch) {
  return EaseSymmetric(x, [pinch](Flt t) { return Pinch(2 * t, pinch) * 0.5f; });
}
template <typename Curve> Flt EaseClamped(Flt x, Curve curve) { return x < 0 ? 0 : x > 1 ? 1 : curve(x); }
// (3 - 2x)*x^2
inline Flt SmoothCube(Flt x) {
  return EaseClamped(x, [](Flt t) { return (3 - 2 * t) * (t * t); });
}
// (4/9)x^6 - (17/9)x^4 + (22/9)x^2: zero slope at both ends.
inline Flt SmoothSextic(Flt x) {
  return EaseClamped(x, [](Flt t) {
    Flt t2 = t * t;
    return t2 * 0.44444445f * t2 * t2 - t2 * 1.8888888f * t2 + t2 * 2.4444444f;
  });
}
// 0.5 - cos(x*pi)*0.5
inline Flt SmoothSin(Flt x) {
  return EaseClamped(x, [](Flt t) { return 0.5f - Cos(t * PI) * 0.5f; });
}

// 1 - x^2 where x^2 is below 1, else 0.
inline Flt BlendSqr(Flt x) {
  Flt x2 = x * x;
  return x2 < 1 ? 1 - x2 : 0;
}
// 1 - SmoothCube(|x|) where |x| is below 1, else 0.
inline Flt BlendSmoothCube(Flt x) {
  Flt a = std::fabs(x);
  return a < 1 ? 1 - (3 - 2 * a) * (x * x) : 0;
}
// 1 - (22/9)x^2 + (17/9)x^4 - (4/9)x^6 where x^2 is below 1, else 0.
inline Flt BlendSmoothSextic(Flt x) {
  Flt x2 = x * x;
  return x2 < 1 ? (1.8888888f - x2 * 0.44444445f) * x2 * x2 - x2 * 2.4444444f + 1 : 0;
}

// An additive offset as a multiplicative factor: 1 + x for x >= 0, 1/(1 - x) below (-1 gives
// 0.5, 1 gives 2). ScaleFactorR is its inverse: x - 1 for x >= 1, else 1 - 1/x (0 gives -Inf).
inline Flt ScaleFactor(Flt x) { return x >= 0 ? 1 + x : 1 / (1 - x); }
inline Flt ScaleFactorR(Flt x) { return x >= 1 ? x - 1 : 1 - 1 / x; }
template <typename V>
  requires std::same_as<VecComp<V>, Flt>
V ScaleFactor(const V &v) {
  return VecTraits<V>::map([](Flt c) { return ScaleFactor(c); }, v);
}
template <typename V>
  requires std::same_as<VecComp<V>, Flt>
V ScaleFactorR(const V &v) {
  return VecTraits<V>::map([](Flt c) { return ScaleFactorR(c); }, v);
}
}  // namespace XN
