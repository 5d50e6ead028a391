/*
 * Defines four-component value types that hold just their components. Each arithmetic type passes
 * itself to VecOps as a template argument, and its VecTraits specialisation lists its members in
 * x, y, z, w order for generic code. VecH4 has traits but no VecOps base. The assertions at the
 * end pin the sizes.
 */
#pragma once
// Four-component vectors: float (also a float colour r, g, b, a in 0..1), integer, double, byte
// and half. Their arithmetic and member operations are those of math/VecOps.h.
#include "base/Types.h"
#include "math/Half.h"
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/VecOps.h"

namespace XN {
struct Vec4 : VecOps<Vec4, Flt> {
  Flt x, y, z, w;

  // A plain declaration leaves the components unset; value-initialising with Vec4() or Vec4{}
  // gives zeros.
  Vec4() = default;
  constexpr Vec4(Flt x, Flt y, Flt z, Flt w) : x(x), y(y), z(z), w(w) {}
  constexpr Vec4(const Vec &xyz, Flt w) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}
};

struct VecI4 : VecOps<VecI4, Int> {
  Int x, y, z, w;

  VecI4() = default;
  constexpr VecI4(Int x, Int y, Int z, Int w) : x(x), y(y), z(z), w(w) {}
};

struct VecD4 : VecOps<VecD4, Dbl> {
  Dbl x, y, z, w;

  VecD4() = default;
  constexpr VecD4(Dbl x, Dbl y, Dbl z, Dbl w) : x(x), y(y), z(z), w(w) {}
};

struct VecB4 : VecOps<VecB4, Byte> {
  Byte x, y, z, w;

  VecB4() = default;
  constexpr VecB4(Byte x, Byte y, Byte z, Byte w) : x(x), y(y), z(z), w(w) {}
};

struct VecH4 {
  Half x, y, z, w;

  VecH4() = default;
  constexpr VecH4(Half x, Half y, Half z, Half w) : x(x), y(y), z(z), w(w) {}
};

template <> struct VecTraits<Vec4> : VecLayout<Flt, &Vec4::x, &Vec4::y, &Vec4::z, &Vec4::w> {};
template <> struct VecTraits<VecI4> : VecLayout<Int, &VecI4::x, &VecI4::y, &VecI4::z, &VecI4::w> {};
template <> struct VecTraits<VecD4> : VecLayout<Dbl, &VecD4::x, &VecD4::y, &VecD4::z, &VecD4::w> {};
template <> struct VecTraits<VecB4> : VecLayout<Byte, &VecB4::x, &VecB4::y, &VecB4::z, &VecB4::w> {};
template <> struct VecTraits<VecH4> : VecLayout<Half, &VecH4::x, &VecH4::y, &VecH4::z, &VecH4::w> {};

// Four components of 4 bytes without padding: NormalizeXYZ loads each Vec4 as one row of four
// floats and depends on this.
static_assert(RawValueLayout<Vec4, 16>);
static_assert(RawValueLayout<VecI4, 16>);
static_assert(RawValueLayout<VecD4, 32>);
// An alignment of 1 lets a VecB4 sit at any byte offset in a larger struct without padding before
// it.
static_assert(RawValueLayout<VecB4, 4> && alignof(VecB4) == 1);
static_assert(RawValueLayout<VecH4, 8>);
}  // namespace XN
