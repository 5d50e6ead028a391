#pragma once
// Rounding of floats to integers. Floor and Ceil run per pixel and per vertex, so they round
// by the floating-point unit itself (adding and subtracting 2^23, or 2^52 for Dbl, with the
// sign of x) instead of calling the C library. Arguments outside the range of the result type
// are outside their domain.
#include <cmath>

#include "base/Types.h"
#include "math/ScalarMath.h"

namespace XN {
// x rounded to the nearest integer (ties to even) while |x| is below 2^23 (2^52 for Dbl);
// larger values are integers already and come back unchanged.
template <RealScalar T> T RoundByAddition(T x) {
  constexpr T big = std::same_as<T, Flt> ? T(8388608.0f) : T(4503599627370496.0);
  if (!(std::fabs(x) < big)) return x;
  T add = x < 0 ? -big : big;
  return (x + add) - add;
}

template <typename I, RealScalar T> I FloorTo(T x) {
  T r = RoundByAddition(x);
  if (r > x) r -= 1;
  return I(r);
}
template <typename I, RealScalar T> I CeilTo(T x) {
  T r = RoundByAddition(x);
  if (r < x) r += 1;
  return I(r);
}

template <RealScalar T> Int Floor(T x) { return FloorTo<Int>(x); }
template <RealScalar T> Int Ceil(T x) { return CeilTo<Int>(x); }
inline Long FloorL(Dbl x) { return FloorTo<Long>(x); }
inline Long CeilL(Dbl x) { return CeilTo<Long>(x); }

// The nearest integer, halves away from zero: x + 0.5 truncated for x >= 0, x - 0.5 below.
inline Int RoundInt(Flt x) { return x >= 0 ? Int(x + 0.5f) : Int(x - 0.5f); }

// x - floor(x): in [0, 1) for finite x.
inline Dbl Frac(Dbl x) { return x - std::floor(x); }
// The integer part of x, towards zero.
inline Dbl TruncD(Dbl x) {
  Dbl whole;
  std::modf(x, &whole);
  return whole;
}
}  // namespace XN
