#pragma once
// The 2-D disc: its radius r, then its centre pos. CircleD is the double-precision twin. Nothing
// enforces r >= 0. Plain values that own nothing; any thread.
//
// Sweeps of circles and points are in geometry/CircleSweep.h.
#include "math/RawValue.h"
#include "math/Vec2.h"

namespace XN {
struct Circle {
  Flt r;
  Vec2 pos;

  Circle() = default;
  constexpr Circle(Flt r, const Vec2 &pos) : r(r), pos(pos) {}
};

struct CircleD {
  Dbl r;
  VecD2 pos;
};

static_assert(RawValueLayout<Circle, 12>);
}  // namespace XN
