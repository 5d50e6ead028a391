/*
 * Sweeps capsules by handing simpler shapes to the ball, circle and plane sweeps. A point or ball
 * against a capsule becomes a fatter ball against its inner segment. A capsule against a segment
 * is first solved as a circle in the plane across the axis, then by one cap's ball when that gives
 * no contact on the cylinder. The triangle form tries the face and runs the segment form on the
 * edges only if the face is missed.
 */
#include "geometry/CapsuleSweep.h"

#include <cmath>
#include <utility>

#include "geometry/BallSweep.h"
#include "geometry/CircleSweep.h"
#include "geometry/EdgeDist.h"
#include "geometry/PlaneSweep.h"
#include "geometry/TriCuts.h"
#include "math/Matrix.h"
#include "math/VecCompare.h"

namespace XN {
namespace {
Edge CapsuleAxis(const Capsule &capsule) { return Edge{{capsule.segmentStart(), capsule.segmentEnd()}}; }
}  // namespace

Bool Sweep(const Vec &point, const Vec &move, const Capsule &capsule, Flt *hit_frac, Vec *hit_normal) {
  return Sweep(Ball(capsule.r, point), move, CapsuleAxis(capsule), hit_frac, hit_normal);
}
Bool Sweep(const Ball &ball, const Vec &move, const Capsule &capsule, Flt *hit_frac, Vec *hit_normal) {
  return Sweep(Ball(ball.r + capsule.r, ball.pos), move, CapsuleAxis(capsule), hit_frac, hit_normal);
}

Bool Sweep(const Capsule &capsule, const Vec &move, const Edge &edge, Flt *hit_frac, Vec *hit_normal) {
  // Half the cylinder's length. Heights below are measured along up from capsule.pos, so at the
  // start the cylinder spans -s to s.
  const Flt s = capsule.h * 0.5f - capsule.r;
  Matrix frame;
  frame.setPosDir(capsule.pos, capsule.up);
  const Matrix3 &axes = frame;
  // Across the axis the cylinder is the circle of radius r at the origin.
  Edge2 outline{{frame.convert(edge.p[0], true), frame.convert(edge.p[1], true)}};
  Flt height[2] = {DistPointPlane(edge.p[0], capsule.pos, capsule.up), DistPointPlane(edge.p[1], capsule.pos, capsule.up)};
  const Vec2 move2 = axes.convert(move, true);
  Vec2 &a = outline.p[0], &b = outline.p[1];
  if (Dot(Perp(b - a), move2) > 0) {  // the move must run against the outline's one-sided face
    std::swap(a, b);
    // The heights must follow their ends, or the interpolation below would pair a point with the
    // wrong height.
    std::swap(height[0], height[1]);
  }
  Flt frac;
  Vec2 normal;
  Bool top;
  if (Sweep(Circle(capsule.r, Vec2(0, 0)), move2, outline, &frac, &normal)) {
    const Flt travel = Dot(capsule.up, move) * frac;  // along the axis, until the contact
    Bool on_cylinder;
    if (Equal(a, b)) {  // the segment runs along the axis
      const Flt lo = height[0] < height[1] ? height[0] : height[1], hi = height[0] < height[1] ? height[1] : height[0];
      // At contact the cylinder covers travel - s to travel + s. With s 2 and travel 1 that is -1
      // to 3, so a segment starting at height 4 is left to the top cap.
      top = travel + s < lo;
      on_cylinder = !top && !(travel - s > hi);
    } else {
      Vec2 contact = move2 * frac - normal * capsule.r;
      Flt w = Dot(contact - a, b - a) / Dot(b - a, b - a);
      w = w < 0 ? 0 : w > 1 ? 1 : w;
      // The contact's height along the segment: w 0.25 between heights 0 and 4 gives 1. With
      // travel 3 that lies 2 below the moved centre, so s must be at least 2.
      Flt at = height[0] + (height[1] - height[0]) * w;
      on_cylinder = !(std::fabs(at - travel) > s);
      top = travel < at;
    }
    if (on_cylinder) {
      if (hit_frac) *hit_frac = frac;
      if (hit_normal) *hit_normal = axes.convert(normal);
      return true;
    }
  } else {
    top = DistPointEdge(capsule.pos - capsule.up * s, edge.p[0], edge.p[1]) > DistPointEdge(capsule.pos + capsule.up * s, edge.p[0], edge.p[1]);
  }
  // Only this one cap is swept; its result, hit or miss, is final.
  const Ball cap(capsule.r, top ? capsule.pos + capsule.up * s : capsule.pos - capsule.up * s);
  return Sweep(cap, move, edge, hit_frac, hit_normal);
}

Bool Sweep(const Capsule &capsule, const Vec &move, const Plane &plane, Flt *hit_frac, Vec *hit_pos) {
  if (!(Dot(plane.normal, move) < 0)) return false;
  return Sweep(capsule.nearest(plane.normal), move, plane, hit_frac, hit_pos, false);
}

Bool Sweep(const Capsule &capsule, const Vec &move, const Tri &tri, Flt *hit_frac, Vec *hit_normal) {
  if (!(Dot(tri.n, move) < 0)) return false;
  Flt frac;
  if (Sweep(capsule.nearest(tri.n), move, tri, &frac, nullptr, false)) {
    if (hit_frac) *hit_frac = frac;
    if (hit_normal) *hit_normal = tri.n;
    return true;
  }
  Bool hit = false;
  Flt best_frac = 0;
  Vec best_normal;
  for (const Edge &edge : {Edge{{tri.p[2], tri.p[0]}}, Edge{{tri.p[1], tri.p[2]}}, Edge{{tri.p[0], tri.p[1]}}}) {
    // Held in locals so that a later, farther edge cannot overwrite the caller's outputs.
    Flt edge_frac;
    Vec edge_normal;
    if (Sweep(capsule, move, edge, &edge_frac, &edge_normal) && (!hit || edge_frac < best_frac)) {
      hit = true;
      best_frac = edge_frac;
      best_normal = edge_normal;
    }
  }
  if (!hit) return false;
  if (hit_frac) *hit_frac = best_frac;
  if (hit_normal) *hit_normal = best_normal;
  return true;
}
}  // namespace XN
