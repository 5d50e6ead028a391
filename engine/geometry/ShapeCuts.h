#pragma once
// Overlap and distance of two tagged shapes, and of a point and a shape: one table of the
// supported pairs of kinds picks the pair operation of the member types, and both orders of the
// operands run the same operation (the operands put into its own order). Unsupported pairs give
// false and 0 (so an unsupported distance cannot be told from touching shapes: callers that need
// to know check the kinds first); so do none and codes of 14 or more. Distances with a plane are
// signed, all others 0 or more. Pure functions; any thread.
#include "geometry/Shape.h"

namespace XN {
// The point lies in the shape: the point row of the overlap table (its x and y alone against a
// rectangle or circle).
Bool Cuts(const Vec &point, const Shape &shape);
// Against a rectangle or circle; false for every other kind.
Bool Cuts(const Vec2 &point, const Shape &shape);
Bool Cuts(const Shape &a, const Shape &b);
Flt Dist(const Shape &a, const Shape &b);

// A point on the plane or behind it (the side its normal points away from) counts as inside.
inline Bool Cuts(const Vec &point, const Plane &plane) { return DistPointPlane(point, plane.pos, plane.normal) <= 0; }
Flt Dist(const Vec &point, const Edge &edge);  // DistPointEdge
Flt Dist(const Capsule &capsule, const Plane &plane);  // signed, as Dist(Capsule, Vec, Vec)
}  // namespace XN
