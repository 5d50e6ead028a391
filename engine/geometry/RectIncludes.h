#pragma once
// Point-in-rectangle, overlap and distance tests of rectangles. Edges count as inside, touching
// rectangles overlap; a distance is the gap, 0 inside or when overlapping.
#include "geometry/Rect.h"
#include "math/ScalarMath.h"

namespace XN {
// min.x <= point.x <= max.x and min.y <= point.y <= max.y (edges included); always false for an
// empty rectangle.
constexpr Bool RectIIncludes(const VecI2 &point, const RectI &rect) {
  return point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y && point.y <= rect.max.y;
}
constexpr Bool RectIncludes(const Vec2 &point, const Rect &rect) {
  return point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y && point.y <= rect.max.y;
}
constexpr Bool RectsOverlap(const Rect &a, const Rect &b) {
  return a.max.x >= b.min.x && b.max.x >= a.min.x && a.max.y >= b.min.y && b.max.y >= a.min.y;
}
constexpr Bool RectIsOverlap(const RectI &a, const RectI &b) {
  return a.max.x >= b.min.x && b.max.x >= a.min.x && a.max.y >= b.min.y && b.max.y >= a.min.y;
}
// inner lies inside outer; equal edges count as inside.
constexpr Bool RectInside(const Rect &inner, const Rect &outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
}
constexpr Bool RectIInside(const RectI &inner, const RectI &outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
}
// The squared gap to the nearest side, or to the nearest corner beyond two sides; 0 inside.
constexpr Flt Dist2PointRect(const Vec2 &point, const Rect &rect) {
  Flt x = point.x < rect.min.x ? rect.min.x - point.x : point.x > rect.max.x ? point.x - rect.max.x : 0;
  Flt y = point.y < rect.min.y ? rect.min.y - point.y : point.y > rect.max.y ? point.y - rect.max.y : 0;
  return x * x + y * y;
}
// The gaps on x and y (0 where the ranges meet) combined as a length.
inline Flt DistPointRect(const Vec2 &point, const Rect &rect) { return SqrtS(Dist2PointRect(point, rect)); }
inline Flt DistRectRect(const Rect &a, const Rect &b) {
  Flt x = a.max.x < b.min.x ? b.min.x - a.max.x : b.max.x < a.min.x ? a.min.x - b.max.x : 0;
  Flt y = a.max.y < b.min.y ? b.min.y - a.max.y : b.max.y < a.min.y ? a.min.y - b.max.y : 0;
  return SqrtS(x * x + y * y);
}
}  // namespace XN
