#pragma once
// Segments against planes, points and other segments: clipping by a plane, plane contact,
// point-on-segment and segment-segment contact tests, and the sweep of a moving point against a
// segment. The point and segment tests take prepared segments (geometry/PreparedEdge.h). The
// float tests use the tolerance EPS, the double ones EPSD. Pure functions; any thread.
#include "math/Plane.h"
#include "geometry/PreparedEdge.h"

namespace XN {
// Keeps the part of the segment on the plane's back side, points on the plane included: true
// when there is one (the segment shortened in place at the crossing), false when the segment
// lies in front with at most one end on the plane (the segment is left unchanged). The Eps
// forms count ends within the tolerance of the plane as on it; the crossing point still comes
// from the exact distances.
Bool Clip(Edge2 &edge, const Plane2 &plane);
Bool Clip(Edge &edge, const Plane &plane);
Bool Clip(EdgeD2 &edge, const PlaneD2 &plane);
Bool Clip(EdgeD &edge, const PlaneD &plane);
Bool ClipEps(Edge2 &edge, const Plane2 &plane);
Bool ClipEps(Edge &edge, const Plane &plane);
Bool ClipEps(EdgeD2 &edge, const PlaneD2 &plane);
Bool ClipEps(EdgeD &edge, const PlaneD &plane);

// Whether the segment touches or crosses the plane. The contact (written when not null) is the
// crossing point; for a segment on one side (or lying in the plane) it is p[0] when that lies
// within EPS of the plane, else p[1] when that does, else there is no contact.
Bool Cuts(const Edge &edge, const Plane &plane, Vec *contact);

// Whether the point lies on the segment within the tolerance, across it and along it (from -tol
// to length + tol); a segment of zero length holds only the points within the tolerance of p[0]. The snapped point (written on a hit when not null) is p[0] within the
// tolerance of the start, else p[1] within it of the end, else the point itself.
Bool Cuts(const Vec2 &point, const PreparedEdge2 &edge, Vec2 *snapped);
Bool Cuts(const Vec &point, const PreparedEdge &edge, Vec *snapped);
Bool Cuts(const VecD2 &point, const PreparedEdgeD2 &edge, VecD2 *snapped);
Bool Cuts(const VecD &point, const PreparedEdgeD &edge, VecD *snapped);

// Contact of two segments: 0 for none. With a contact out: the ends of b lying on a (snapped),
// or else the ends of a lying on b, give the contact points, a single one completed by the first
// end of a on b that is not Equal to it; the result is their number, 1 or 2, in contact.p[0]
// and contact.p[1]. Without such ends a proper crossing (in 3-D, of lines that meet within the
// tolerance) gives 1 with the point in contact.p[0]. Where there is one point, contact.p[1] is
// not written. Without a contact out the result is 1 for any contact.
Int Cuts(const PreparedEdge2 &a, const PreparedEdge2 &b, Edge2 *contact);
Int Cuts(const PreparedEdge &a, const PreparedEdge &b, Edge *contact);
Int Cuts(const PreparedEdgeD2 &a, const PreparedEdgeD2 &b, EdgeD2 *contact);
Int Cuts(const PreparedEdgeD &a, const PreparedEdgeD &b, EdgeD *contact);

// A point moving by move against the front side of the segment (the side its normal points to):
// the one-sided plane sweep against the segment's line, with the hit point between the ends.
// On a hit the outputs that are not null get the fraction of the move and the hit point; on a
// miss nothing is written. A point moving along the normal never hits.
Bool Sweep(const Vec2 &point, const Vec2 &move, const PreparedEdge2 &edge, Flt *hit_frac, Vec2 *hit_pos);
Bool Sweep(const VecD2 &point, const VecD2 &move, const PreparedEdgeD2 &edge, Dbl *hit_frac, VecD2 *hit_pos);
}  // namespace XN
