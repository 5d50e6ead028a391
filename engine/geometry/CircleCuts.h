#pragma once
// Circles against points, rectangles and circles, and where a circle meets a line or another
// circle. The rim counts as inside and touching shapes cut each other; a distance is the gap, 0
// when they touch or overlap. Outputs that are null are not written. Pure functions; any thread.
#include "geometry/Circle.h"
#include "geometry/Rect.h"

namespace XN {
Bool Cuts(const Vec2 &point, const Circle &circle);
Bool Cuts(const Circle &a, const Circle &b);
// The squared distance from the centre to the rectangle (0 inside it) against r*r: a circle whose
// centre lies inside the rectangle cuts it whatever its radius.
Bool Cuts(const Rect &rect, const Circle &circle);
Flt Dist(const Vec2 &point, const Circle &circle);
Flt Dist(const Circle &a, const Circle &b);
Flt Dist(const Rect &rect, const Circle &circle);

// Where the line through line_pos with the unit normal line_normal meets the circle: 2 points
// (first and second, p(n) = Perp(line_normal) pointing from second to first; half_chord half their
// distance), also for a line through the centre; 1 for a tangent line (first the touching point,
// half_chord 0, second not written); 0 when the line passes further than r from the centre.
Int Cuts(const Vec2 &line_pos, const Vec2 &line_normal, const Circle &circle, Vec2 *first, Vec2 *second, Flt *half_chord);
// Where two circles meet: -1 for the same circle (equal centres and radii: every point shared);
// 0 for different circles at one centre, one inside the other without touching, or circles
// apart; 1 for touching circles (first the touching point; second and half_chord not written);
// else 2, the points where circle a meets the line through both crossings, as the line test
// above gives them.
Int Cuts(const Circle &a, const Circle &b, Vec2 *first, Vec2 *second, Flt *half_chord);
}  // namespace XN
