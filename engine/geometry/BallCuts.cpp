/*
 * Reduces every pair to the distance between the ball's centre and the other solid: the tests
 * compare it with the radius, the distances take the radius off. An oriented box becomes a plain
 * one by moving the ball into its frame.
 */
#include "geometry/BallCuts.h"

#include <cmath>

#include "geometry/BoxDist.h"
#include "geometry/EdgeDist.h"
#include "geometry/PlanePoint.h"
#include "geometry/TriDist.h"

namespace XN {
namespace {
// The gap left after taking r off a distance; never negative.
Flt Gap(Flt dist, Flt r) {
  // Overlap makes the difference negative: a distance of 3 with r 5 gives 0.
  Flt d = dist - r;
  return d < 0 ? 0 : d;
}
Ball InBoxFrame(const OBox &obox, const Ball &ball) {
  Ball local = ball;
  // Only the centre is converted; r keeps its world length, which fits the box's frame only while
  // the axes have unit length.
  local.pos.div(obox.matrix, true);
  return local;
}
}  // namespace

Bool Cuts(const Vec &point, const Ball &ball) { return ball.r * ball.r >= Dist2(point, ball.pos); }
Bool Cuts(const Ball &a, const Ball &b) { return (a.r + b.r) * (a.r + b.r) >= Dist2(a.pos, b.pos); }
Bool Cuts(const Edge &edge, const Ball &ball) { return ball.r >= DistPointEdge(ball.pos, edge.p[0], edge.p[1]); }
Bool Cuts(const Tri &tri, const Ball &ball) { return ball.r >= Dist(ball.pos, tri); }
Bool Cuts(const Box &box, const Ball &ball) {
  const Vec &c = ball.pos;
  const Flt r = ball.r;
  if (c.x < box.min.x - r || c.x > box.max.x + r) return false;
  if (c.y < box.min.y - r || c.y > box.max.y + r) return false;
  if (c.z < box.min.z - r || c.z > box.max.z + r) return false;
  // With r 1 and a centre 0.8 past a corner on two axes, both axis checks pass, but 0.64 + 0.64
  // exceeds 1.
  return Dist2(c, box) <= r * r;
}
Bool Cuts(const OBox &obox, const Ball &ball) { return Cuts(obox.box, InBoxFrame(obox, ball)); }

Flt Dist(const Vec &point, const Ball &ball) { return Gap(Dist(point, ball.pos), ball.r); }
// Only the last subtraction is clamped: centres 10 apart with radii 2 and 3 leave 5.
Flt Dist(const Ball &a, const Ball &b) { return Gap(Dist(a.pos, b.pos) - a.r, b.r); }
Flt Dist(const Edge &edge, const Ball &ball) { return Gap(DistPointEdge(ball.pos, edge.p[0], edge.p[1]), ball.r); }
Flt Dist(const Tri &tri, const Ball &ball) { return Gap(Dist(ball.pos, tri), ball.r); }
Flt Dist(const Box &box, const Ball &ball) { return Gap(std::sqrt(Dist2(ball.pos, box)), ball.r); }
Flt Dist(const OBox &obox, const Ball &ball) { return Dist(obox.box, InBoxFrame(obox, ball)); }
Flt Dist(const Ball &ball, const Vec &plane_pos, const Vec &plane_normal) { return DistPointPlane(ball.pos, plane_pos, plane_normal) - ball.r; }
}  // namespace XN
