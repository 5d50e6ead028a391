#pragma once
// A point moving by a move vector against a plane (a line in 2-D). A hit is a move that starts
// in front of the plane, or at most 0.0002 behind it, and ends on or behind it. One-sided
// sweeps hit only while moving against the normal; two-sided ones also while moving along it,
// with front and back exchanged. A move parallel to the plane, or with a NaN in it, never hits.
//
// On a hit the outputs that are not null receive the hit fraction t of the move, clamped below
// at 0 (a start within the tolerance behind the plane hits at 0), and the hit point
// point + move*t; on a miss nothing is written. The double forms compute the start's distance
// in double, round it to Flt, then test and divide in double with the same 0.0002 tolerance
// (the Flt constant widened). Pure functions; any thread.
#include "math/Plane.h"

namespace XN {
Bool Sweep(const Vec2 &point, const Vec2 &move, const Plane2 &plane, Flt *hit_frac, Vec2 *hit_pos, Bool two_sided);
Bool Sweep(const Vec &point, const Vec &move, const Plane &plane, Flt *hit_frac, Vec *hit_pos, Bool two_sided);
Bool Sweep(const VecD2 &point, const VecD2 &move, const PlaneD2 &plane, Dbl *hit_frac, VecD2 *hit_pos, Bool two_sided);
Bool Sweep(const VecD &point, const VecD &move, const PlaneD &plane, Dbl *hit_frac, VecD *hit_pos, Bool two_sided);
}  // namespace XN
