#pragma once
// Where lines meet a ball's surface. Pure functions; any thread.
#include "geometry/Ball.h"
#include "math/Edge.h"

namespace XN {
// The infinite line through line_pos along the unit line_dir against the sphere: 0 points when
// the line passes further than r from the centre; 1 for a tangent line, and for a ball of radius
// 0 on the line (the touching point into first); else 2, the point first along line_dir into
// first and the other into second. Outputs that are null are skipped.
Int Cuts(const Vec &line_pos, const Vec &line_dir, const Ball &ball, Vec *first, Vec *second);
// Where the segment crosses the sphere's surface, ends included: 2 points (first along the
// segment into first), 1 (into first; also for a segment from inside to outside) or 0.
Int Cuts(const Edge &edge, const Ball &ball, Vec *first, Vec *second);
}  // namespace XN
