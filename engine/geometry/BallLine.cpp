/*
 * Projects the ball's centre onto the line and steps half a chord back and forth from there. The
 * segment version runs the line version along its unit direction, then drops points beyond its
 * ends.
 */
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
  // By Pythagoras: radius 5 and distance 3 give k 0.6 and half a chord of 4.
  Flt half_chord = ball.r * SqrtS(1 - k * k);
  if (first) *first = nearest - line_dir * half_chord;
  if (second) *second = nearest + line_dir * half_chord;
  return 2;
}

Int Cuts(const Edge &edge, const Ball &ball, Vec *first, Vec *second) {
  const Vec &a = edge.p[0], &b = edge.p[1];
  Vec dir = b - a;
  dir.normalize();
  Vec p[2];
  Int hits = Cuts(a, dir, ball, &p[0], &p[1]);
  auto between = [&](const Vec &point) { return DistPointPlane(point, a, dir) >= 0 && DistPointPlane(point, b, dir) <= 0; };
  // The hit count is tested before the points, because a tangent fills only p[0] and a miss fills
  // neither.
  const Bool keep_second = hits == 2 && between(p[1]), keep_first = hits >= 1 && between(p[0]);
  if (keep_first && keep_second) {
    if (first) *first = p[0];
    if (second) *second = p[1];
    return 2;
  }
  if (!keep_first && !keep_second) return 0;
  if (first) *first = keep_first ? p[0] : p[1];
  return 1;
}
}  // namespace XN
