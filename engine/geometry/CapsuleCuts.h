#pragma once
// Capsules against points, balls, segments, other capsules, boxes, triangles and planes. Every
// test works on the capsule's inner segment S (Capsule::segmentStart to segmentEnd) and its
// radius: the other shape's distance to S, less the radii. The surface counts as inside and
// touching solids cut each other; a distance is the gap, 0 when touching or overlapping, and
// only the distance to a plane is signed. With h < 2r the inner segment runs backwards and is
// still used. Nothing here allocates. Pure functions; any thread.
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "math/Edge.h"
#include "geometry/Tri.h"

namespace XN {
// The point lies within r of the inner segment (exactly r counts).
Bool Cuts(const Vec &point, const Capsule &capsule);
Bool Cuts(const Ball &ball, const Capsule &capsule);
Bool Cuts(const Edge &edge, const Capsule &capsule);
Bool Cuts(const Capsule &a, const Capsule &b);
Bool Cuts(const Box &box, const Capsule &capsule);
// The capsule in the box's frame (its axes taken as unit; r and h stay), then the Box test.
Bool Cuts(const OBox &obox, const Capsule &capsule);
Bool Cuts(const Tri &tri, const Capsule &capsule);

Flt Dist(const Vec &point, const Capsule &capsule);
Flt Dist(const Ball &ball, const Capsule &capsule);
Flt Dist(const Edge &edge, const Capsule &capsule);
Flt Dist(const Capsule &a, const Capsule &b);
Flt Dist(const Box &box, const Capsule &capsule);
Flt Dist(const OBox &obox, const Capsule &capsule);
Flt Dist(const Tri &tri, const Capsule &capsule);
// The signed distance of the capsule's deepest point towards the plane (Capsule::nearest of the
// normal): negative when the capsule reaches behind the plane.
Flt Dist(const Capsule &capsule, const Vec &plane_pos, const Vec &plane_normal);
}  // namespace XN
