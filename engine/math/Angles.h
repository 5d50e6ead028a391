#pragma once
// Angles in radians: the direction angle of a vector, wrapping into (-pi, pi], turns between
// directions and angles between vectors.
#include <cmath>

#include "base/Types.h"
#include "math/Constants.h"
#include "math/Rounding.h"
#include "math/ScalarMath.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
template <typename V> concept PlanarRealVector = RealVector<V> && VecCount<V> == 2;
template <typename V> concept SpatialRealVector = RealVector<V> && VecCount<V> == 3;

// atan2(v.y, v.x), always computed in double and returned in the vector's type.
template <PlanarRealVector V> VecComp<V> Angle(const V &v) { return VecComp<V>(std::atan2(Dbl(v.y), Dbl(v.x))); }
// The angle of v measured from the axis x towards the axis y (unit and perpendicular).
inline Flt Angle(const Vec &v, const Vec &x, const Vec &y) { return Angle(Vec2(Dot(v, x), Dot(v, y))); }

// A fast piecewise-linear direction angle: with s = |x| + |y| and r = x/s, (1 - r)*pi/2 for
// y >= 0, else (r + 1)*pi/2 - pi; 0 for the zero vector. Exact at multiples of pi/4, monotonic,
// in [-pi, pi].
Flt AngleApprox(const Vec2 &v);
Flt AngleApprox(const Vec &v, const Vec &x, const Vec &y);

// The angle wrapped into (-pi, pi] up to rounding: the fraction of angle/(2*pi) above its floor,
// times 2*pi, less 2*pi when above pi (compared and subtracted in double). The Flt nearest pi
// lies above pi and wraps to about -3.1415925. Angles beyond 2^31 turns are outside the domain.
template <RealScalar T> T WrapAngle(T angle) {
  T turns = angle * T(1 / PID2);
  Dbl r = (turns - T(Floor(turns))) * T(PID2);
  if (r > PID) r -= PID2;
  return T(r);
}

// The turn from one direction to the other in (-pi, pi], positive counter-clockwise.
template <PlanarRealVector V> VecComp<V> SignedAngle(const V &from, const V &to) { return WrapAngle(Angle(to) - Angle(from)); }
// from + WrapAngle(to - from)*step: along the shorter arc; the result is not wrapped again.
inline Flt LerpAngle(Flt from, Flt to, Flt step) { return from + WrapAngle(to - from) * step; }

template <RealVector V> V NormalizedCopy(V v) {
  v.normalize();
  return v;
}
// The cosine of the angle between: the dot product of the normalised vectors (not clamped).
template <RealVector V> VecComp<V> CosBetween(const V &a, const V &b) { return Dot(NormalizedCopy(a), NormalizedCopy(b)); }
inline Flt CosAngle(const Vec &a, const Vec &b) { return CosBetween(a, b); }  // the mesh code's name
// The sine of the angle between, from the cross product of the normalised vectors: signed in
// 2-D (positive when b lies counter-clockwise of a), its length in 3-D (never negative).
template <RealVector V> VecComp<V> SinBetween(const V &a, const V &b) {
  if constexpr (VecCount<V> == 2)
    return Cross(NormalizedCopy(a), NormalizedCopy(b));
  else
    return Cross(NormalizedCopy(a), NormalizedCopy(b)).length();
}
// The unsigned angle in [0, pi]: Acos of the dot product of the normalised vectors. A zero
// vector stays zero when normalised, so it gives pi/2.
template <SpatialRealVector V> VecComp<V> AngleBetween(const V &a, const V &b) { return Acos(CosBetween(a, b)); }
// The same angle, negated when Dot(Cross(a, b), axis) is below 0.
template <SpatialRealVector V> VecComp<V> AngleBetween(const V &a, const V &b, const V &axis) {
  VecComp<V> angle = AngleBetween(a, b);
  return Dot(Cross(a, b), axis) < 0 ? -angle : angle;
}
}  // namespace XN
