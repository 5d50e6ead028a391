#pragma once
// Three-component vectors: float, integer, double, byte and half. Their arithmetic and member
// operations are those of math/VecOps.h.
#include "base/Types.h"
#include "math/Half.h"
#include "math/RawValue.h"
#include "math/VecOps.h"

namespace XN {
struct Color;
struct VecD;

struct Vec : VecOps<Vec, Flt> {
  Flt x, y, z;

  Vec() = default;
  constexpr Vec(Flt x, Flt y, Flt z) : x(x), y(y), z(z) {}
  explicit constexpr Vec(const VecD &v);  // each component rounded to the nearest Flt

  // Debug drawing (PointDraw.cpp): a square of half-size r around the screen projection of this
  // point; nothing when the point is not in front of the camera's near plane. drawScaled
  // divides r by the point's depth in view space, so far points get smaller squares.
  void draw(const Color &color, Flt r) const;
  void drawScaled(const Color &color, Flt r) const;
};

struct VecI : VecOps<VecI, Int> {
  Int x, y, z;

  VecI() = default;
  constexpr VecI(Int x, Int y, Int z) : x(x), y(y), z(z) {}
};

struct VecD : VecOps<VecD, Dbl> {
  Dbl x, y, z;

  VecD() = default;
  constexpr VecD(Dbl x, Dbl y, Dbl z) : x(x), y(y), z(z) {}
  constexpr VecD(const Vec &v) : x(v.x), y(v.y), z(v.z) {}  // exact

  // As Vec::draw and Vec::drawScaled of this point converted to Flt.
  void draw(const Color &color, Flt r) const;
  void drawScaled(const Color &color, Flt r) const;
};

struct VecB : VecOps<VecB, Byte> {
  Byte x, y, z;

  VecB() = default;
  constexpr VecB(Byte x, Byte y, Byte z) : x(x), y(y), z(z) {}
};

struct VecH {
  Half x, y, z;

  VecH() = default;
  constexpr VecH(Half x, Half y, Half z) : x(x), y(y), z(z) {}
};

constexpr Vec::Vec(const VecD &v) : x(Flt(v.x)), y(Flt(v.y)), z(Flt(v.z)) {}

template <> struct VecTraits<Vec> : VecLayout<Flt, &Vec::x, &Vec::y, &Vec::z> {};
template <> struct VecTraits<VecI> : VecLayout<Int, &VecI::x, &VecI::y, &VecI::z> {};
template <> struct VecTraits<VecD> : VecLayout<Dbl, &VecD::x, &VecD::y, &VecD::z> {};
template <> struct VecTraits<VecB> : VecLayout<Byte, &VecB::x, &VecB::y, &VecB::z> {};
template <> struct VecTraits<VecH> : VecLayout<Half, &VecH::x, &VecH::y, &VecH::z> {};

// (a.y*b.z - a.z*b.y, a.z*b.x - a.x*b.z, a.x*b.y - a.y*b.x)
template <typename V>
  requires std::same_as<V, Vec> || std::same_as<V, VecD>
constexpr V Cross(const V &a, const V &b) {
  return V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

static_assert(RawValueLayout<Vec, 12>);
static_assert(RawValueLayout<VecI, 12>);
static_assert(RawValueLayout<VecD, 24>);
static_assert(RawValueLayout<VecB, 3> && alignof(VecB) == 1);
static_assert(RawValueLayout<VecH, 6>);
}  // namespace XN
