#pragma once
// Two-component vectors: float, integer, double and half.
#include "base/Types.h"
#include "math/Half.h"
#include "math/RawValue.h"

namespace XN {
struct VecD2;

struct Vec2 {
  Flt x, y;

  Vec2() = default;
  constexpr Vec2(Flt x, Flt y) : x(x), y(y) {}
  explicit constexpr Vec2(const VecD2 &v);  // each component rounded to the nearest Flt
};

struct VecI2 {
  Int x, y;

  VecI2() = default;
  constexpr VecI2(Int x, Int y) : x(x), y(y) {}
};

struct VecD2 {
  Dbl x, y;

  VecD2() = default;
  constexpr VecD2(Dbl x, Dbl y) : x(x), y(y) {}
  constexpr VecD2(const Vec2 &v) : x(v.x), y(v.y) {}  // exact
};

struct VecH2 {
  Half x, y;

  VecH2() = default;
  constexpr VecH2(Half x, Half y) : x(x), y(y) {}
};

constexpr Vec2::Vec2(const VecD2 &v) : x(Flt(v.x)), y(Flt(v.y)) {}

static_assert(RawValueLayout<Vec2, 8>);
static_assert(RawValueLayout<VecI2, 8>);
static_assert(RawValueLayout<VecD2, 16>);
static_assert(RawValueLayout<VecH2, 4>);
}  // namespace XN
