#pragma once
// The 2-D disc: its radius r, then its centre pos. CircleD is the double-precision twin. Nothing
// enforces r >= 0. Plain values that own nothing; any thread, except drawing (CircleDraw.cpp of
// the graphics folder: main thread only, through VtxInd).
//
// Tests, distances and crossings are in geometry/CircleCuts.h, sweeps of circles and points in
// geometry/CircleSweep.h.
#include "math/RawValue.h"
#include "math/Vec2.h"

namespace XN {
struct Color;
class Str;

struct Circle {
  Flt r;
  Vec2 pos;

  Circle() = default;
  constexpr Circle(Flt r, const Vec2 &pos) : r(r), pos(pos) {}
  // The text form, each number with three decimals (see geometry/Shape.h): "Radius: " r ", Pos: " pos.
  Str asText() const;

  // In 2-D screen coordinates, n steps around (negative: 96, below 3: 3): filled, a triangle from
  // the centre per step; else the rim's lines.
  void draw(const Color &color, Bool fill, Int resolution) const;
  // The ring sector between the radii r and r2 and the angles start and start + range: filled,
  // a quad per step; else both rims and the radial lines at both ends. An outline of a full turn
  // (|range| >= 2 pi) is the two circles' outlines, without radial lines.
  void drawSector(const Color &color, Flt r2, Flt start, Flt range, Bool fill, Int resolution) const;
};

inline Circle operator+(const Circle &c, const Vec2 &move) { return Circle(c.r, c.pos + move); }
inline Circle operator-(const Circle &c, const Vec2 &move) { return Circle(c.r, c.pos - move); }

struct CircleD {
  Dbl r;
  VecD2 pos;
};

static_assert(RawValueLayout<Circle, 12>);
}  // namespace XN
