#pragma once
// The 8-bit colour with alpha. In memory the bytes lie r, g, b, a, so read as a little-endian
// 32-bit word red is the lowest byte.
#include "base/Types.h"
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
struct Color {
  Byte r, g, b, a;

  Color() = default;
  constexpr Color(Byte r, Byte g, Byte b, Byte a) : r(r), g(g), b(b), a(a) {}
  // Each channel from x, y, z (and w): saturated to 0..1 (a NaN stays NaN), multiplied by 255,
  // rounded half away from zero; a NaN ends as 0. From a Vec the alpha is 255.
  explicit Color(const Vec4 &v);
  explicit Color(const Vec &v);

  // Each channel times the Flt nearest to 1/255. Converting the result back gives this colour.
  constexpr Vec4 asVec4() const { return Vec4(r * byteToUnit, g * byteToUnit, b * byteToUnit, a * byteToUnit); }
  constexpr Vec asVec() const { return Vec(r * byteToUnit, g * byteToUnit, b * byteToUnit); }

  static constexpr Flt byteToUnit = 1.0f / 255;
};

// The channels in field order, for the component-wise comparison of VecCompare.h.
template <> struct VecTraits<Color> : VecLayout<Byte, &Color::r, &Color::g, &Color::b, &Color::a> {};

static_assert(RawValueLayout<Color, 4> && alignof(Color) == 1);
}  // namespace XN
