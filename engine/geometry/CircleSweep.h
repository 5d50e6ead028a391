#pragma once
// 2-D sweeps: a point, a circle or a segment moving in a straight line by a move vector against a
// fixed point, circle or segment. A sweep reports whether, and how early along the move, the
// moving body first touches the fixed one: the hit fraction (0 at the start, 1 at the end of the
// move) and the unit normal at the contact, pointing from the fixed body towards the moving one.
// A contact up to 0.0002 behind the start still counts and is reported at 0; a body starting
// deeper in does not hit. The outputs that are not null are written only on a hit.
//
// Every form exists in float and in double precision (the double forms with the same 0.0002, the
// Flt constant widened). A move of zero length never hits (there is no first contact to find).
// Pure functions; any thread.
#include "geometry/Circle.h"
#include "math/Edge.h"

namespace XN {
// The point against the circle; a circle of radius 0 is never hit (its normal is undefined).
Bool Sweep(const Vec2 &point, const Vec2 &move, const Circle &circle, Flt *hit_frac, Vec2 *hit_normal);
Bool Sweep(const VecD2 &point, const VecD2 &move, const CircleD &circle, Dbl *hit_frac, VecD2 *hit_normal);

// The circle against a fixed point: the point moving by -move against the circle, the normal
// turned round.
Bool Sweep(const Circle &circle, const Vec2 &move, const Vec2 &point, Flt *hit_frac, Vec2 *hit_normal);
Bool Sweep(const CircleD &circle, const VecD2 &move, const VecD2 &point, Dbl *hit_frac, VecD2 *hit_normal);

// Circle a against circle b: the first time the centres are r_a + r_b apart.
Bool Sweep(const Circle &a, const Vec2 &move, const Circle &b, Flt *hit_frac, Vec2 *hit_normal);
Bool Sweep(const CircleD &a, const VecD2 &move, const CircleD &b, Dbl *hit_frac, VecD2 *hit_normal);

// The circle against the segment. The segment's side is one-sided: the circle meets it (normal
// PerpN(p[1] - p[0])) only when coming from the side that normal faces; otherwise, beyond the
// ends, or moving along the segment's line, it meets an end point (the near one when moving
// along the line). A segment of zero length is its point p[0].
Bool Sweep(const Circle &circle, const Vec2 &move, const Edge2 &edge, Flt *hit_frac, Vec2 *hit_normal);
Bool Sweep(const CircleD &circle, const VecD2 &move, const EdgeD2 &edge, Dbl *hit_frac, VecD2 *hit_normal);

// The segment moving against the circle, with the same one-sided rule: its side meets the circle
// only while moving towards the side PerpN(p[1] - p[0]) faces (normal -PerpN), else an end does.
Bool Sweep(const Edge2 &edge, const Vec2 &move, const Circle &circle, Flt *hit_frac, Vec2 *hit_normal);
Bool Sweep(const EdgeD2 &edge, const VecD2 &move, const CircleD &circle, Dbl *hit_frac, VecD2 *hit_normal);
}  // namespace XN
