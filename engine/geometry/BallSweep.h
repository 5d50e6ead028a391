#pragma once
// 3-D sweeps of points and balls: the moving body travels in a straight line by a move vector
// against a fixed ball, point or segment. A sweep reports whether, and how early along the move,
// the moving body first touches the fixed one: the hit fraction (0 at the start, 1 at the end of
// the move) and the unit normal at the contact, pointing from the fixed body towards the moving
// one. A contact up to 0.0002 behind the start still counts and is reported at 0; a body starting
// deeper in (a point inside the ball, overlapping balls) does not hit. The outputs that are not
// null are written only on a hit.
//
// Every form exists in float and in double precision (the double forms with the same 0.0002, the
// Flt constant widened). A move of zero length never hits (there is no first contact to find),
// and nothing reaches a point with a ball of radius 0 (its contact normal is undefined). Pure
// functions; any thread.
#include "geometry/Ball.h"
#include "math/Edge.h"

namespace XN {
// The point against the ball.
Bool Sweep(const Vec &point, const Vec &move, const Ball &ball, Flt *hit_frac, Vec *hit_normal);
Bool Sweep(const VecD &point, const VecD &move, const BallD &ball, Dbl *hit_frac, VecD *hit_normal);

// The ball against a fixed point: the contact centre lies r from the point, the normal runs from
// the point to it.
Bool Sweep(const Ball &ball, const Vec &move, const Vec &point, Flt *hit_frac, Vec *hit_normal);
Bool Sweep(const BallD &ball, const VecD &move, const VecD &point, Dbl *hit_frac, VecD *hit_normal);

// Ball a against ball b: the first time the centres are r_a + r_b apart; the normal runs from
// b's centre to a's.
Bool Sweep(const Ball &a, const Vec &move, const Ball &b, Flt *hit_frac, Vec *hit_normal);
Bool Sweep(const BallD &a, const VecD &move, const BallD &b, Dbl *hit_frac, VecD *hit_normal);

// The ball against the segment: its side (a normal perpendicular to the segment) where the centre
// at contact lies between the ends' planes across it, else the end point beyond which it lies;
// a ball moving along the segment's line, or passing it, meets the nearer end. A segment of zero
// length is its point p[0].
Bool Sweep(const Ball &ball, const Vec &move, const Edge &edge, Flt *hit_frac, Vec *hit_normal);
Bool Sweep(const BallD &ball, const VecD &move, const EdgeD &edge, Dbl *hit_frac, VecD *hit_normal);
}  // namespace XN
