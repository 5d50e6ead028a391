#include "geometry/TubeCuts.h"

#include <utility>

#include "geometry/CircleSweep.h"
#include "geometry/EdgeDist.h"
#include "geometry/PlanePoint.h"
#include "geometry/PlaneSweep.h"
#include "math/Matrix.h"

namespace XN {
namespace {
// The point swept one-sided against the disc at height `height` along `normal` (the tube's up
// for the top disc, -up for the bottom one); the hit point must lie within r of its centre.
Bool SweepTubeDisc(const Vec &start, const Vec &move, const Tube &tube, const Vec &normal, Flt *hit_frac, Vec *hit_normal) {
  Plane disc{tube.pos + normal * (tube.h * 0.5f), normal};
  Flt frac;
  Vec hit;
  if (!Sweep(start, move, disc, &frac, &hit, false) || !(tube.r >= Dist(hit, disc.pos))) return false;
  if (hit_frac) *hit_frac = frac;
  if (hit_normal) *hit_normal = normal;
  return true;
}
}  // namespace

Bool Cuts(const Vec &point, const Tube &tube) {
  Flt a = DistPointPlane(point, tube.pos, tube.up);
  if (!(a >= tube.h * -0.5f && a <= tube.h * 0.5f)) return false;
  return tube.r >= DistPointLine(point, tube.pos, tube.up);
}

Bool Cuts(const Edge &edge, const Tube &tube) {
  Flt half = tube.h * 0.5f;
  Vec a = edge.p[0], b = edge.p[1];
  Flt d_a = DistPointPlane(a, tube.pos, tube.up), d_b = DistPointPlane(b, tube.pos, tube.up);
  if (d_a > d_b) {
    std::swap(a, b);
    std::swap(d_a, d_b);
  }
  if (d_a > half || d_b < -half) return false;
  if (d_a != d_b) {
    // Both crossings from the unclipped segment, whose end heights d_a and d_b are.
    Vec a0 = a;
    if (d_a < -half) a = PointOnPlane(a0, b, d_a + half, d_b + half);
    if (d_b > half) b = PointOnPlane(a0, b, d_a - half, d_b - half);
  }
  Edge axis{{tube.pos - tube.up * half, tube.pos + tube.up * half}};
  return tube.r >= Dist(Edge{{a, b}}, axis);
}

Bool Sweep(const Vec &start, const Vec &move, const Tube &tube, Flt *hit_frac, Vec *hit_normal) {
  if (SweepTubeDisc(start, move, tube, tube.up, hit_frac, hit_normal)) return true;
  if (SweepTubeDisc(start, move, tube, -tube.up, hit_frac, hit_normal)) return true;
  // The side: the circle of radius r in the cross-section across the axis.
  Matrix frame;
  frame.setPosDir(tube.pos, tube.up);
  const Matrix3 &axes = frame;
  Flt frac;
  Vec2 normal;
  if (!Sweep(frame.convert(start, true), axes.convert(move, true), Circle(tube.r, Vec2(0, 0)), &frac, &normal)) return false;
  if (std::fabs(DistPointPlane(start + move * frac, tube.pos, tube.up)) > tube.h * 0.5f) return false;
  if (hit_frac) *hit_frac = frac;
  if (hit_normal) *hit_normal = axes.convert(normal);
  return true;
}
}  // namespace XN
