#pragma once
// Four-component vectors: float (also a float colour r, g, b, a in 0..1), integer, double, byte
// and half.
#include "base/Types.h"
#include "math/Half.h"
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Vec4 {
  Flt x, y, z, w;

  Vec4() = default;
  constexpr Vec4(Flt x, Flt y, Flt z, Flt w) : x(x), y(y), z(z), w(w) {}
  constexpr Vec4(const Vec &xyz, Flt w) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}
};

struct VecI4 {
  Int x, y, z, w;

  VecI4() = default;
  constexpr VecI4(Int x, Int y, Int z, Int w) : x(x), y(y), z(z), w(w) {}
};

struct VecD4 {
  Dbl x, y, z, w;

  VecD4() = default;
  constexpr VecD4(Dbl x, Dbl y, Dbl z, Dbl w) : x(x), y(y), z(z), w(w) {}
};

struct VecB4 {
  Byte x, y, z, w;

  VecB4() = default;
  constexpr VecB4(Byte x, Byte y, Byte z, Byte w) : x(x), y(y), z(z), w(w) {}
};

struct VecH4 {
  Half x, y, z, w;

  VecH4() = default;
  constexpr VecH4(Half x, Half y, Half z, Half w) : x(x), y(y), z(z), w(w) {}
};

static_assert(RawValueLayout<Vec4, 16>);
static_assert(RawValueLayout<VecI4, 16>);
static_assert(RawValueLayout<VecD4, 32>);
static_assert(RawValueLayout<VecB4, 4> && alignof(VecB4) == 1);
static_assert(RawValueLayout<VecH4, 8>);
}  // namespace XN
