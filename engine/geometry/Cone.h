#pragma once
// The cone, pointed or truncated: r_low is the radius of the disc at pos, r_high that of the
// disc at pos + up*h, h the height and up the unit axis. Either radius may be 0 (a pointed cone)
// or both equal (a cylinder). Nothing enforces positive radii or height. Plain values that own
// nothing; any thread, except drawing (RevolutionDraw.cpp of the graphics folder: main thread
// only, through VtxInd).
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Color;
class Str;
struct Matrix3;
struct Matrix;

struct Cone {
  Flt r_low, r_high, h;
  Vec pos, up;

  Cone() = default;
  constexpr Cone(Flt r_low, Flt r_high, Flt h, const Vec &pos, const Vec &up) : r_low(r_low), r_high(r_high), h(h), pos(pos), up(up) {}

  // pos times m (with m's position for a Matrix), up by m's axes only; up normalised and h
  // times its old length; both radii times the largest axis length of m.
  Cone &operator*=(const Matrix3 &m);
  Cone &operator*=(const Matrix &m);
  Cone &operator*=(Flt f);  // the radii, h and pos; up kept
  Cone &operator/=(Flt f);  // times the reciprocal
  // The text form, each number with three decimals (see geometry/Shape.h): "LowerRadius: " r_low
  // ", HigherRadius: " r_high ", Height: " h ", Pos: " pos ", Up: " up.
  Str asText() const;

  // The surface with both discs (pi taken in double precision); a pointed cone counts its base
  // once.
  Flt area() const;
  Flt volume() const;

  // The side with n segments around (negative: 24, below 3: 3), in the frame of
  // Matrix3::setUp(up). Filled: one quad per segment, the discs left open. Outline: per segment
  // the upper rim, the side line and the lower rim.
  void draw(const Color &color, Bool fill, Int resolution) const;
};

// False for a cone whose h is not above 0; else the point's height along up lies within 0..h and
// its distance from the axis is at most the radius there (the surface counts as inside).
Bool Cuts(const Vec &point, const Cone &cone);

Cone operator*(Cone c, const Matrix3 &m);
Cone operator*(Cone c, const Matrix &m);
inline Cone operator*(Cone c, Flt f) { return c *= f; }
inline Cone operator+(Cone c, const Vec &move) {
  c.pos += move;
  return c;
}

static_assert(RawValueLayout<Cone, 36>);
}  // namespace XN
