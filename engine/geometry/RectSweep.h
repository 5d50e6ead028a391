#pragma once
// The first point at which a point moving along a straight path meets a rectangle. Plain
// function on values; any thread.
#include "base/Types.h"

namespace XN {
struct Rect;
struct Vec2;

// A point inside rect (borders included) hits at once: fraction 0 at the point itself.
// Otherwise the side in the way along x is tried (the left one for a point left of it that moves
// right at least up to it, else the right one likewise), and, when it gave no hit, the one along
// y (the bottom one for a point below it moving up, else the top one): the fraction is the
// distance to the side over the move along that axis, and the hit counts when the other
// coordinate reached lies within the rectangle. hit_point is that point on the side. False for
// no hit, outputs untouched. Either output may be null.
Bool SweepPointRect(const Vec2 &point, const Vec2 &move, const Rect &rect, Flt *hit_frac, Vec2 *hit_point);
}  // namespace XN
