#pragma once
// The ball (sphere): its radius r, then its centre pos. Nothing enforces r >= 0. A plain value
// that owns nothing. Any thread.
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Ball {
  Flt r;
  Vec pos;
};

static_assert(RawValueLayout<Ball, 16>);
}  // namespace XN
