#pragma once
// Point-in-rectangle test of integer rectangles.
#include "geometry/Rect.h"

namespace XN {
// min.x <= point.x <= max.x and min.y <= point.y <= max.y (edges included); always false for an
// empty rectangle.
constexpr Bool RectIIncludes(const VecI2 &point, const RectI &rect) {
  return point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y && point.y <= rect.max.y;
}
}  // namespace XN
