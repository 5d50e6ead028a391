#pragma once
// Distances of points, segments, boxes and planes to boxes. A distance is the gap, 0 inside, on
// the boundary or when touching; only the distance to a plane is signed. The OBox forms bring
// their argument into the box's local frame (its matrix axes taken as unit) and use the Box form.
// Nothing here allocates. Pure functions; any thread.
#include "geometry/Box.h"
#include "math/Edge.h"
#include "math/Plane.h"

namespace XN {
// The squared distance: per axis the part of the point beyond the box's range, squared, summed.
Flt Dist2(const Vec &point, const Box &box);
Flt Dist2(const Vec &point, const OBox &obox);
// The distance: the plain difference when the point lies beyond one face only (no square root,
// so 3 beyond a face is exactly 3), else the distance to the nearest edge or corner.
Flt Dist(const Vec &point, const Box &box);
Flt Dist(const Vec &point, const OBox &obox);
// Per axis the gap between the ranges (0 where they overlap), combined as a length.
Flt Dist(const Box &a, const Box &b);
// The segment's distance: it is cut into the pieces below, inside and above each axis' range
// (at most 27), each folded onto the box's centre, and the nearest piece decides.
Flt Dist(const Edge &edge, const Box &box);
Flt Dist(const Edge &edge, const OBox &obox);
// The signed distance of the box's lowest corner along the plane's normal: positive when the
// whole box lies in front of the plane, minus the depth of the deepest corner otherwise.
Flt Dist(const Box &box, const Plane &plane);
Flt Dist(const OBox &obox, const Plane &plane);
}  // namespace XN
