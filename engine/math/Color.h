#pragma once
// The 8-bit colour with alpha. In memory the bytes lie r, g, b, a, so read as a little-endian
// 32-bit word red is the lowest byte.
#include "base/Types.h"
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
class Str;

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

  // Text forms (ColorText.cpp). asText: the decimal r, g, b and a joined by ", "
  // ("255, 128, 0, 255"); asHex: eight upper-case hexadecimal digits r, g, b, a ("FF8000FF").
  Str asText() const;
  Str asHex() const;
  // Reads r, g, b, a from successive pairs of hexadecimal digits (either case) up to the first
  // character that is no digit; a pair cut short keeps its first digit as the high half and
  // every byte not read becomes 0. True only for exactly eight digits ('FF80' gives
  // (255, 128, 0, 0) and false).
  Bool fromHex(const Str &text);

  constexpr Bool operator==(const Color &) const = default;  // all four channels

  static constexpr Flt byteToUnit = 1.0f / 255;
};

// The channels in field order, for the component-wise comparison of VecCompare.h.
template <> struct VecTraits<Color> : VecLayout<Byte, &Color::r, &Color::g, &Color::b, &Color::a> {};

static_assert(RawValueLayout<Color, 4> && alignof(Color) == 1);
}  // namespace XN
