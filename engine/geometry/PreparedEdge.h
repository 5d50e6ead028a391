#pragma once
// Segments prepared for repeated tests: the end points with the segment's length and unit
// direction from p[0] to p[1], and in 2-D its normal Perp(dir) = (dir.y, -dir.x), which points
// to the right of the direction of travel (x right, y up). Plain values without gaps that own
// nothing; set fills every field. A segment of zero length gets length 0 and a zero direction
// and normal. Any thread.
#include "math/Edge.h"

namespace XN {
struct PreparedEdge2 : Edge2 {
  Flt length;
  Vec2 dir, normal;

  // p = a, b. With a normal: normal as given, dir = (-normal.y, normal.x) and length =
  // Dot(b - a, dir), signed. Without (null): dir = b - a normalised, length its old length,
  // normal = Perp(dir).
  PreparedEdge2 &set(const Vec2 &a, const Vec2 &b, const Vec2 *normal = nullptr);
};
struct PreparedEdgeD2 : EdgeD2 {
  Dbl length;
  VecD2 dir, normal;

  PreparedEdgeD2 &set(const VecD2 &a, const VecD2 &b, const VecD2 *normal = nullptr);
};
struct PreparedEdge : Edge {
  Flt length;
  Vec dir;

  PreparedEdge &set(const Vec &a, const Vec &b);  // dir = b - a normalised, length its old length
};
struct PreparedEdgeD : EdgeD {
  Dbl length;
  VecD dir;

  PreparedEdgeD &set(const VecD &a, const VecD &b);
};

static_assert(RawValueLayout<PreparedEdge2, 36>);
static_assert(RawValueLayout<PreparedEdgeD2, 72>);
static_assert(RawValueLayout<PreparedEdge, 40>);
static_assert(RawValueLayout<PreparedEdgeD, 80>);
}  // namespace XN
