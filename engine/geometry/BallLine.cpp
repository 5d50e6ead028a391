#include "geometry/BallLine.h"

#include "geometry/PlanePoint.h"

namespace XN {
Int Cuts(const Vec &line_pos, const Vec &line_dir, const Ball &ball, Vec *first, Vec *second) {
  Vec nearest = PointOnPlane(line_pos, ball.pos, line_dir);  // the centre's projection on the line
  Flt dist = Dist(nearest, ball.pos), k = dist / ball.r;
  if (k > 1) return 0;
  if (k == 1 || (dist == 0 && ball.r == 0)) {  // tangent (0/0 would give NaN points)
    if (first) *first = nearest;
    return 1;
  }
  if (!first && !second) return 2;
  Flt half_chord = ball.r * SqrtS(1 - k * k);
  if (first) *first = nearest - line_dir * half_chord;
  if (second) *second = nearest + line_dir * half_chord;
  return 2;
}
}  // namespace XN
