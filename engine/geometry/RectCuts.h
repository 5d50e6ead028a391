#pragma once
// Whether an edge or a moving point meets a rectangle, and fitting a rectangle of a given aspect
// ratio into another. Edges of the rectangle count as inside. Plain functions of values; any
// thread.
#include "geometry/Rect.h"

namespace XN {
struct Edge2;

// True when an end point lies in rect or the edge crosses one of its sides within the side's span.
Bool EdgeCutsRect(const Edge2 &edge, const Rect &rect);
// The segment from pos to pos + move: true when pos lies in rect (frac 0, hit pos) or the segment
// reaches a side facing it (the vertical sides tried first); frac is the fraction of move at the
// crossing and hit the point there. frac and hit (each optional) are written only on success.
Bool SegmentEntersRect(const Vec2 &pos, const Vec2 &move, const Rect &rect, Flt *frac, Vec2 *hit);

// out = in grown on one axis so that width / height = aspect, centred on in. mode 0 fits inside
// in (keeps the axis that limits), 1 fills it (keeps the other), 2 keeps the width, any other
// value the height. An axis flipped in in (max below min) stays flipped in out.
Rect &FitRect(Rect &out, Flt aspect, const Rect &in, Int mode);
}  // namespace XN
