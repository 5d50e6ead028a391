#pragma once
// Moving 2-D points against circles. A sweep reports whether, and how early along the move, the
// point first touches the circle: the hit fraction (0 at the start, 1 at the end of the move)
// and the unit normal at the contact, pointing from the circle towards the point. A contact up to
// 0.0002 behind the start still counts and is reported at 0; a point starting deeper inside does
// not hit. The outputs that are not null are written only on a hit. Pure functions; any thread.
#include "geometry/Circle.h"

namespace XN {
// A move of zero length, and a circle of radius 0, never hit.
Bool Sweep(const Vec2 &point, const Vec2 &move, const Circle &circle, Flt *hit_frac, Vec2 *hit_normal);
}  // namespace XN
