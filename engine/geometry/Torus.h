#pragma once
// The torus (a ring): R is the main radius, from pos to the centre line of the tube, r the tube
// radius, pos the centre and up the unit axis of the ring. Plain values that own nothing; any
// thread, except drawing (RevolutionDraw.cpp of the graphics folder: main thread only, through
// VtxInd).
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Color;
class Str;
struct Matrix3;
struct Matrix;

struct Torus {
  Flt R, r;
  Vec pos, up;

  Torus() = default;
  constexpr Torus(Flt R, Flt r, const Vec &pos, const Vec &up) : R(R), r(r), pos(pos), up(up) {}

  // pos times m (with m's position for a Matrix), up by m's axes only and normalised; both radii
  // times the largest axis length of m.
  Torus &operator*=(const Matrix3 &m);
  Torus &operator*=(const Matrix &m);
  Torus &operator*=(Flt f);  // both radii and pos; up kept
  Torus &operator/=(Flt f);  // times the reciprocal
  // The text form, each number with three decimals (see geometry/Shape.h): "MainRadius: " R ", TubeRadius: " r
  // ", Pos: " pos ", Up: " up.
  Str asText() const;

  // main_resolution steps around the ring and tube_resolution around the tube (negative: 12,
  // below 3: 3), in the frame of Matrix3::setUp(up). Filled: one quad per cell; outline: per
  // cell its stretch of the tube circle and of the ring.
  void draw(const Color &color, Bool fill, Int main_resolution, Int tube_resolution) const;
};

Torus operator*(Torus t, const Matrix3 &m);
Torus operator*(Torus t, const Matrix &m);
inline Torus operator*(Torus t, Flt f) { return t *= f; }
inline Torus operator/(Torus t, Flt f) { return t /= f; }
inline Torus operator+(Torus t, const Vec &move) {
  t.pos += move;
  return t;
}
inline Torus operator-(Torus t, const Vec &move) {
  t.pos -= move;
  return t;
}

static_assert(RawValueLayout<Torus, 32>);
}  // namespace XN
