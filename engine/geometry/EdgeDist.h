#pragma once
// Distances and nearest points between points, segments, infinite lines and planes. Line
// directions are unit vectors by contract (nothing here normalises them). No query fails: a
// segment of zero length acts as its first point, parallel lines fall back to the distance
// between the lines. Pure functions; any thread.
//
// Nearest-feature code of DistPointEdge (written only when the pointer is not null): 1 the
// nearest point is a (p[0]), 2 it is b (p[1]), 5 it lies inside the segment, the numbers of a
// polygon's first corner, second corner and first side.
#include <cmath>

#include "math/Edge.h"
#include "math/Plane.h"
#include "math/VecGeometry.h"

namespace XN {
// Distance from the point to segment a-b. With d = b - a: Dot(point - a, d) <= 0 gives code 1
// and the distance to a, else Dot(point - b, d) >= 0 code 2 and the distance to b, else code 5
// and the distance to the line.
// (Defined here, the building block of every face and capsule distance, so those inline it.)
template <RealVector V>
  requires(VecCount<V> == 2 || VecCount<V> == 3)
VecComp<V> DistPointEdge(const V &point, const V &a, const V &b, Int *code = nullptr);

// Distance from the point to the infinite line through line_pos along the unit line_dir.
template <RealVector V>
  requires(VecCount<V> == 2 || VecCount<V> == 3)
VecComp<V> DistPointLine(const V &point, const V &line_pos, const V &line_dir) {
  if constexpr (VecCount<V> == 2)
    return std::fabs(Dot(point - line_pos, Perp(line_dir)));
  else
    return Dist(point - line_dir * Dot(point - line_pos, line_dir), line_pos);
}

// Distance between two infinite lines: along their common normal, or for parallel lines from
// pos_a to line b.
Flt DistLineLine(const Vec &pos_a, const Vec &dir_a, const Vec &pos_b, const Vec &dir_b);

// Distance between two segments, 0 when they cross or touch.
Flt Dist(const Edge2 &a, const Edge2 &b);
Flt Dist(const Edge &a, const Edge &b);
// The smaller signed distance of the segment's ends to the plane: negative below it, also for
// a segment that crosses it.
Flt Dist(const Edge &edge, const Plane &plane);

// The nearest point of segment a-b to the point.
Vec2 NearestPointOnEdge(const Vec2 &point, const Vec2 &a, const Vec2 &b);
Vec NearestPointOnEdge(const Vec &point, const Vec &a, const Vec &b);
// line_pos + line_dir*Dot(point - line_pos, line_dir).
Vec NearestPointOnLine(const Vec &point, const Vec &line_pos, const Vec &line_dir);
// The nearest points of two infinite lines: out.p[0] on line a, out.p[1] on line b. False for
// parallel lines, with out not written.
Bool NearestPointsOnLines(const Vec &pos_a, const Vec &dir_a, const Vec &pos_b, const Vec &dir_b, Edge &out);
template <RealVector V>
  requires(VecCount<V> == 2 || VecCount<V> == 3)
VecComp<V> DistPointEdge(const V &point, const V &a, const V &b, Int *code) {
  V d = b - a;
  Int feature;
  VecComp<V> dist;
  if (Dot(point - a, d) <= 0) {
    feature = 1;
    dist = Dist(point, a);
  } else if (Dot(point - b, d) >= 0) {
    feature = 2;
    dist = Dist(point, b);
  } else {
    feature = 5;
    d.normalize();
    dist = DistPointLine(point, a, d);
  }
  if (code) *code = feature;
  return dist;
}
}  // namespace XN
