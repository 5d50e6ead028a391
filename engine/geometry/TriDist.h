#pragma once
// Distances to triangles. The nearest-feature code (written when the pointer is not null): 1, 2,
// 3 the corners p0, p1, p2; 5, 6, 7 the inside of the edges p0-p1, p1-p2, p2-p0; 9 the inside
// of the triangle. Pure functions; any thread.
#include "math/Edge.h"
#include "geometry/Tri.h"

namespace XN {
// Among the edges the point lies beyond (outside their lines, or in 3-D their planes along the
// normal), the nearest one decides; beyond none the distance is 0 in 2-D and the distance to
// the plane in 3-D, with code 9.
Flt Dist(const Vec2 &point, const Tri2 &tri, Int *code = nullptr);
Flt Dist(const Vec &point, const Tri &tri, Int *code = nullptr);
// 0 when the segment meets the triangle, else the least of its distances to the triangle's
// edges and of its ends to the triangle.
Flt Dist(const Edge &edge, const Tri &tri);
// The least distance of either triangle's edges to the other triangle.
Flt Dist(const Tri &a, const Tri &b);
}  // namespace XN
