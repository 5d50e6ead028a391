#pragma once
// Conversion between 32-bit floats and 16-bit halves by bit manipulation.
#include <bit>

#include "base/Types.h"
#include "math/Half.h"

namespace XN {
// Exponent 0 gives a zero with the half's sign (subnormal halves become zero); exponent 31
// gives an infinity or NaN with the mantissa shifted up; others move the exponent from bias 15
// to bias 127.
constexpr Flt F32From16(const Half &h) {
  UInt sign = UInt(h.data & 0x8000u) << 16, exponent = (h.data >> 10) & 31u, mantissa = UInt(h.data & 0x3FFu) << 13;
  UInt bits = exponent == 0 ? sign : exponent == 31 ? sign | 0x7F800000u | mantissa : sign | ((exponent + 112) << 23) | mantissa;
  return std::bit_cast<Flt>(bits);
}

// Magnitudes below 2^-14 give a zero with the float's sign; from 65536 up (and infinities and
// NaN) the exponent is all ones with the float's top ten mantissa bits; the mantissa is
// truncated, not rounded (65535 gives 65504).
constexpr Half F16From32(Flt f) {
  UInt bits = std::bit_cast<UInt>(f);
  UInt sign = (bits >> 16) & 0x8000u, exponent = (bits >> 23) & 0xFFu, mantissa = (bits >> 13) & 0x3FFu;
  UInt half = exponent <= 112 ? sign : exponent >= 143 ? sign | 0x7C00u | mantissa : sign | ((exponent - 112) << 10) | mantissa;
  return Half{UShort(half)};
}
}  // namespace XN
