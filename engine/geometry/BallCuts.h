#pragma once
// Balls against points, balls, segments, triangles, boxes and planes. The surface counts as
// inside and touching solids cut each other. A distance between solids is the gap, 0 when they
// touch or overlap; only the distance to a plane is signed. Pure functions; any thread.
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "math/Edge.h"
#include "geometry/Tri.h"

namespace XN {
Bool Cuts(const Vec &point, const Ball &ball);
Bool Cuts(const Ball &a, const Ball &b);
Bool Cuts(const Edge &edge, const Ball &ball);
Bool Cuts(const Tri &tri, const Ball &ball);
// Rejected early axis by axis, then the squared gaps beyond the box's faces against r*r: a ball
// within r of the box on each axis alone but further than r from its corner does not cut it.
Bool Cuts(const Box &box, const Ball &ball);
Bool Cuts(const OBox &obox, const Ball &ball);  // in the box's frame (its axes taken as unit)

Flt Dist(const Vec &point, const Ball &ball);
Flt Dist(const Ball &a, const Ball &b);
Flt Dist(const Edge &edge, const Ball &ball);
Flt Dist(const Tri &tri, const Ball &ball);
Flt Dist(const Box &box, const Ball &ball);
Flt Dist(const OBox &obox, const Ball &ball);
// The signed distance of the ball's surface from the plane: negative when it reaches behind it.
Flt Dist(const Ball &ball, const Vec &plane_pos, const Vec &plane_normal);
}  // namespace XN
