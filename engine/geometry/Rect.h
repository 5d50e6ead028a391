#pragma once
// Rectangles of two corners, min then max, x to the right and y up. The integer RectI includes
// its edges; one whose max is below its min on an axis is empty.
#include "math/RawValue.h"
#include "math/Vec2.h"

namespace XN {
struct Rect {
  Vec2 min, max;
};

struct RectI {
  VecI2 min, max;
};

static_assert(RawValueLayout<Rect, 16>);
static_assert(RawValueLayout<RectI, 16>);
}  // namespace XN
