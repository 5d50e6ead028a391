#pragma once
// Two-component vectors: float, integer, double and half. Their arithmetic and member
// operations are those of math/VecOps.h.
#include "base/Types.h"
#include "math/Half.h"
#include "math/RawValue.h"
#include "math/VecOps.h"

namespace XN {
struct Color;
struct VecD2;

struct Vec2 : VecOps<Vec2, Flt> {
  Flt x, y;

  Vec2() = default;
  constexpr Vec2(Flt x, Flt y) : x(x), y(y) {}
  explicit constexpr Vec2(const VecD2 &v);  // each component rounded to the nearest Flt

  // Debug drawing (PointDraw.cpp): a square of half-size r around this screen point.
  void draw(const Color &color, Flt r) const;
};

struct VecI2 : VecOps<VecI2, Int> {
  Int x, y;

  VecI2() = default;
  constexpr VecI2(Int x, Int y) : x(x), y(y) {}
};

struct VecD2 : VecOps<VecD2, Dbl> {
  Dbl x, y;

  VecD2() = default;
  constexpr VecD2(Dbl x, Dbl y) : x(x), y(y) {}
  constexpr VecD2(const Vec2 &v) : x(v.x), y(v.y) {}  // exact

  void draw(const Color &color, Flt r) const;  // as Vec2::draw of this point converted to Flt
};

struct VecH2 {
  Half x, y;

  VecH2() = default;
  constexpr VecH2(Half x, Half y) : x(x), y(y) {}
};

constexpr Vec2::Vec2(const VecD2 &v) : x(Flt(v.x)), y(Flt(v.y)) {}

template <> struct VecTraits<Vec2> : VecLayout<Flt, &Vec2::x, &Vec2::y> {};
template <> struct VecTraits<VecI2> : VecLayout<Int, &VecI2::x, &VecI2::y> {};
template <> struct VecTraits<VecD2> : VecLayout<Dbl, &VecD2::x, &VecD2::y> {};
template <> struct VecTraits<VecH2> : VecLayout<Half, &VecH2::x, &VecH2::y> {};

// The scalar cross product a.x*b.y - a.y*b.x: positive when b lies counter-clockwise of a.
template <typename V>
  requires std::same_as<V, Vec2> || std::same_as<V, VecD2>
constexpr VecComp<V> Cross(const V &a, const V &b) {
  return a.x * b.y - a.y * b.x;
}

static_assert(RawValueLayout<Vec2, 8>);
static_assert(RawValueLayout<VecI2, 8>);
static_assert(RawValueLayout<VecD2, 16>);
static_assert(RawValueLayout<VecH2, 4>);
}  // namespace XN
