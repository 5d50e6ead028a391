#pragma once
// Segments and planes against triangles, clipping, and points swept against triangles. The
// tolerance is EPS (EPSD for the double forms). Pure functions; any thread.
#include "math/Edge.h"
#include "math/Plane.h"
#include "geometry/Tri.h"

namespace XN {
// The segment meets the triangle: its contact with the triangle's plane (geometry/EdgeCuts.h)
// lies within the triangle's prism.
Bool Cuts(const Edge &edge, const Tri &tri);

// Clips the segment to the triangle in place: 0 when nothing of it is inside, 1 when it only
// touches the triangle in one point (stored as p[0]), 2 when a piece lies inside (its ends
// moved onto the border where it crosses it). Each end is moved at most twice; a segment that
// would need more counts as outside.
Int Clip(Edge2 &edge, const Tri2 &tri);
Int Clip(EdgeD2 &edge, const TriD2 &tri);

// Where the plane cuts the triangle: 0 when all corners lie on one side, -1 when all lie on it
// (segment not written), 1 when one corner touches it with the others on one side (that corner
// in segment.p[0]), else 2 with the segment across the triangle: two corners on the plane, or
// the corner on it and then the crossings of the edges p0-p1, p1-p2 and p2-p0 in this order.
// The Eps forms count corners within the tolerance of the plane as on it.
Int Cuts(const Tri &tri, const Plane &plane, Edge &segment);
Int Cuts(const TriD &tri, const PlaneD &plane, EdgeD &segment);
Int CutsEps(const Tri &tri, const Plane &plane, Edge &segment);
Int CutsEps(const TriD &tri, const PlaneD &plane, EdgeD &segment);

// The point moving by move against the triangle: the plane sweep of geometry/PlaneSweep.h
// against its plane (through p0 with n), whose hit must lie in the triangle's prism (SweepEps:
// within the tolerance). The hit fraction is written whenever the plane is hit, also when the
// hit point then lies outside; the hit point only on a hit.
Bool Sweep(const Vec &point, const Vec &move, const Tri &tri, Flt *hit_frac, Vec *hit_pos, Bool two_sided);
Bool SweepEps(const Vec &point, const Vec &move, const Tri &tri, Flt *hit_frac, Vec *hit_pos, Bool two_sided);
}  // namespace XN
