#pragma once
// Integer rectangle of two corners, edges included. A rectangle whose max is below its min on an
// axis is empty.
#include "math/RawValue.h"
#include "math/Vec2.h"

namespace XN {
struct RectI {
  VecI2 min, max;
};

static_assert(RawValueLayout<RectI, 16>);
}  // namespace XN
