#pragma once
// Sliding a movement along the planes that block it, as a character controller does against the
// walls it touches. normal points to num unit plane normals (null is allowed when num is 0); a
// plane blocks the move when Dot(normal, move) < 0. Moves that no plane blocks, and num <= 0,
// leave the move unchanged. A slid move keeps a clearance of EPS along the normal it slid on.
// Planes whose normals agree to a dot product of 0.9998 or more count as one. Pure functions;
// any thread.
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
// The plane that blocks the move most (the most negative dot product; the later of equal ones)
// takes the move's component into it, less EPS. When another, not nearly parallel, plane then
// still blocks the result, the move becomes (0, 0).
void SlideMove(Vec2 &move, const Vec2 *normal, Int num);
// Each blocking plane i offers the move slid along it, or, where a second plane j blocks that,
// the original move projected on the crease line CrossN(normal_i, normal_j) unless a third plane
// blocks the crease. The longest offer wins (the first of equal ones); with blocking planes but
// no offer the move becomes (0, 0, 0).
void SlideMove(Vec &move, const Vec *normal, Int num);
}  // namespace XN
