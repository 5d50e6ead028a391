#pragma once
// Sweeps with capsules: a point or ball moving against a capsule, and a capsule moving against a
// segment, a plane or a triangle. The hit fraction is the part of the move travelled at the first
// contact (0 at the start). The outputs that are not null are written only on a hit; a move of
// zero length never hits. Pure functions; any thread.
#include "geometry/Ball.h"
#include "geometry/Capsule.h"
#include "math/Edge.h"
#include "math/Plane.h"
#include "geometry/Tri.h"

namespace XN {
// A point (a ball of radius r) moving against the capsule's inner segment; the normal points from
// the capsule's surface out towards the point at contact.
Bool Sweep(const Vec &point, const Vec &move, const Capsule &capsule, Flt *hit_frac, Vec *hit_normal);
// A ball (of radius ball.r + r) moving against the capsule's inner segment.
Bool Sweep(const Ball &ball, const Vec &move, const Capsule &capsule, Flt *hit_frac, Vec *hit_normal);

// The capsule moving against the segment: the cylinder part is solved across the axis (a circle
// against the segment's outline there), with a normal perpendicular to the axis; a contact beyond
// the cylinder's ends, or none there, leaves it to the cap nearer the segment (a ball swept
// against the segment, with its normal).
Bool Sweep(const Capsule &capsule, const Vec &move, const Edge &edge, Flt *hit_frac, Vec *hit_normal);
// The capsule's deepest point towards the plane swept one-sided against it: no hit unless the
// move runs against the plane's normal; hit_pos is the contact point.
Bool Sweep(const Capsule &capsule, const Vec &move, const Plane &plane, Flt *hit_frac, Vec *hit_pos);
// The capsule moving against the triangle's front (no hit unless the move runs against its
// normal): the deepest point against the face (normal n), else the three edges in the order
// (p2, p0), (p1, p2), (p0, p1), the earliest contact winning and of equal ones the first.
Bool Sweep(const Capsule &capsule, const Vec &move, const Tri &tri, Flt *hit_frac, Vec *hit_normal);
}  // namespace XN
