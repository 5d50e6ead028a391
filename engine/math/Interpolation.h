#pragma once
// Interpolation helpers for animation, image filtering, GUI motion and particles: the linear
// blend, four-point
// (Catmull-Rom) and cubic Hermite interpolation with their tangents, and the inverse
// interpolation of vectors. The forms over Flt, Vec2, Vec and Vec4 share one formula.
#include <concepts>

#include "base/Types.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
template <typename T> concept FltValue = std::same_as<T, Flt> || std::same_as<T, Vec2> || std::same_as<T, Vec> || std::same_as<T, Vec4>;

// The linear blend (b - a)*t + a: a at t = 0, b at t = 1.
inline Flt Lerp(Flt a, Flt b, Flt t) { return (b - a) * t + a; }

// The four weights of Lerp4 at s into x, y, z, w: with s2 = s*s and s3 = s2*s,
// w0 = s2 - (s3 + s)*0.5, w1 = s3*1.5 - s2*2.5 + 1, w3 = (s3 - s2)*0.5, w2 = 1 - w0 - w1 - w3.
// A resampler computes them once per output column or row and applies them to every channel,
// an animation once per key sample.
inline void Lerp4Weights(Vec4 &w, Flt s) {
  Flt s2 = s * s, s3 = s2 * s;
  w.x = s2 - (s3 + s) * 0.5f;
  w.y = s3 * 1.5f - s2 * 2.5f + 1;
  w.w = (s3 - s2) * 0.5f;
  w.z = 1 - w.x - w.y - w.w;
}
// Catmull-Rom interpolation between b (s = 0) and c (s = 1) with the neighbours a and d:
// a*w0 + b*w1 + c*w2 + d*w3.
template <FltValue T> T Lerp4(const T &a, const T &b, const T &c, const T &d, Flt s) {
  Vec4 w;
  Lerp4Weights(w, s);
  return a * w.x + b * w.y + c * w.z + d * w.w;
}

// The cubic Hermite curve from p0 (s = 0) to p1 (s = 1) leaving p0 along t0 and reaching p1
// along t1: (p0 - p1)*(2*s3 - 3*s2) + p0 + t0*(s3 - 2*s2 + s) + t1*(s3 - s2). The Flt form
// evaluates the same polynomial as ((p0 - p1)*2 + t0 + t1)*s3 - s2*((p0 - p1)*3 + t0*2 + t1)
// + s*t0 + p0.
Flt Hermite(Flt p0, Flt p1, Flt s, Flt t0, Flt t1);
template <FltValue T>
  requires(!std::same_as<T, Flt>)
T Hermite(const T &p0, const T &p1, Flt s, const T &t0, const T &t1) {
  Flt s2 = s * s, s3 = s2 * s;
  return (p0 - p1) * (2 * s3 - 3 * s2) + p0 + t0 * (s3 - 2 * s2 + s) + t1 * (s3 - s2);
}

// The central-difference tangent (next - prev)*0.5; the three-point forms ignore cur.
template <FltValue T> T Tangent(const T &prev, const T &next) { return (next - prev) * 0.5f; }
template <typename T>
  requires std::same_as<T, Flt> || std::same_as<T, Vec4>
T Tangent(const T &prev, const T &, const T &next) {
  return Tangent(prev, next);
}

// The tangent at a corner scaled by its angle: with a = prev - cur and b = next - cur (or given
// as to_prev and to_next) and u the corner angle over pi, (b - a)*(0.5 + 0.31753802*u^2). A
// straight continuation gives 0.81753802*(next - prev), a sharp reversal 0.5*(next - prev). The
// 2-D angle is |WrapAngle(Angle(b) - Angle(a))|, the 3-D one AngleBetween(a, b).
Vec2 TangentWeighted(const Vec2 &to_prev, const Vec2 &to_next);
Vec TangentWeighted(const Vec &to_prev, const Vec &to_next);
template <typename V>
  requires std::same_as<V, Vec2> || std::same_as<V, Vec>
V TangentWeighted(const V &prev, const V &cur, const V &next) {
  return TangentWeighted(prev - cur, next - cur);
}

// Where v lies between from (0) and to (1), measured on the axis along which from and to differ
// most (the first such axis on ties): (v[i] - from[i]) / (to[i] - from[i]). When from equals to
// there is no such axis and the result is 0.
Flt LerpR(const Vec2 &from, const Vec2 &to, const Vec2 &v);
Flt LerpR(const Vec &from, const Vec &to, const Vec &v);
Flt LerpR(const Vec4 &from, const Vec4 &to, const Vec4 &v);
Dbl LerpR(const VecD2 &from, const VecD2 &to, const VecD2 &v);
Dbl LerpR(const VecD &from, const VecD &to, const VecD &v);
Dbl LerpR(const VecD4 &from, const VecD4 &to, const VecD4 &v);
}  // namespace XN
