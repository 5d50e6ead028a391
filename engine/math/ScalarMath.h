#pragma once
// The engine's wrappers of the C math functions in float and double forms. They fix the edges
// the C functions leave open: square roots of negative numbers give 0, arc sine and arc cosine
// clamp their argument, the cotangent of 0 is 0, cube roots keep the sign.
#include <bit>
#include <cmath>
#include <concepts>
#include <type_traits>

#include "base/Types.h"
#include "math/Constants.h"

namespace XN {
template <typename T> concept RealScalar = std::same_as<T, Flt> || std::same_as<T, Dbl>;

// The square root, 0 for x <= 0 (so a squared length that rounding left slightly below 0 gives
// 0, not NaN); a NaN stays NaN. The Int form converts to Flt first.
template <RealScalar T> T SqrtS(T x) { return x <= 0 ? T(0) : std::sqrt(x); }
inline Flt SqrtS(Int x) { return SqrtS(Flt(x)); }

// 1 for x > 0, -1 for x < 0, 0 otherwise (a NaN included).
template <RealScalar T> constexpr Int Sign(T x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

template <RealScalar T> T Sin(T x) { return std::sin(x); }
template <RealScalar T> T Cos(T x) { return std::cos(x); }
template <RealScalar T> T Tan(T x) { return std::tan(x); }
template <RealScalar T> T Atan(T x) { return std::atan(x); }
// Sine and cosine of one angle, sine first.
template <RealScalar T> void SinCos(T &sin, T &cos, std::type_identity_t<T> angle) {
  sin = std::sin(angle);
  cos = std::cos(angle);
}
// 1 / Tan(x), and 0 where the tangent is exactly 0.
template <RealScalar T> T Ctg(T x) {
  T t = std::tan(x);
  return t == 0 ? T(0) : 1 / t;
}
// pi/2 from 1 up, -pi/2 from -1 down; a NaN reaches the C function.
template <RealScalar T> T Asin(T x) { return x >= 1 ? T(PID_2) : x <= -1 ? T(-PID_2) : std::asin(x); }
// 0 from 1 up, pi from -1 down; a NaN reaches the C function.
template <RealScalar T> T Acos(T x) { return x >= 1 ? T(0) : x <= -1 ? T(PID) : std::acos(x); }

inline Flt Pow(Flt base, Flt exponent) { return std::pow(base, exponent); }
inline Dbl Pow(Dbl base, Dbl exponent) { return std::pow(base, exponent); }
// Pow(|x|, 1/3) with the sign of x; the exponent is the nearest value of the type.
template <RealScalar T> T Cbrt(T x) {
  constexpr T third = T(1) / 3;
  return x >= 0 ? std::pow(x, third) : -std::pow(-x, third);
}
inline Flt Cbrt(Int x) { return Cbrt(Flt(x)); }

template <RealScalar T> T Ln(T x) { return std::log(x); }
template <RealScalar T> T Log2(T x) { return Ln(x) * (std::same_as<T, Flt> ? T(1.442695f) : T(1.4426950408889634)); }
inline Flt Log(Flt x, Flt base) { return Ln(x) / Ln(base); }
inline Dbl Log(Dbl x, Dbl base) { return Ln(x) / Ln(base); }

// Classification by bit pattern: an all-ones exponent is an infinity with a zero mantissa and a
// NaN with any other.
template <RealScalar T> struct RealBits {
  using U = std::conditional_t<std::same_as<T, Flt>, UInt, ULong>;
  static constexpr U exponent = std::same_as<T, Flt> ? U(0x7F800000u) : U(0x7FF0000000000000ull);
  static constexpr U mantissa = std::same_as<T, Flt> ? U(0x007FFFFFu) : U(0x000FFFFFFFFFFFFFull);
};
template <RealScalar T> constexpr Bool IsNanOrInf(const T &x) {
  using B = RealBits<T>;
  return (std::bit_cast<typename B::U>(x) & B::exponent) == B::exponent;
}
template <RealScalar T> constexpr Bool IsInf(const T &x) {
  return IsNanOrInf(x) && !(std::bit_cast<typename RealBits<T>::U>(x) & RealBits<T>::mantissa);
}
template <RealScalar T> constexpr Bool IsNaN(const T &x) {
  return IsNanOrInf(x) && (std::bit_cast<typename RealBits<T>::U>(x) & RealBits<T>::mantissa);
}
}  // namespace XN
