#include "geometry/CircleSweep.h"

#include "math/ScalarMath.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
constexpr Flt SweepBehindTolerance = 2e-4f;
}

Bool Sweep(const Vec2 &point, const Vec2 &move, const Circle &circle, Flt *hit_frac, Vec2 *hit_normal) {
  Vec2 dir = move;
  Flt len = dir.normalize();
  // Without a move or a radius the contact below is undefined (a zero normal, or a division by 0).
  if (len == 0 || circle.r == 0) return false;
  Vec2 side = Perp(dir);
  Flt b = DistPointPlane(circle.pos, point, side) / circle.r;
  if (!(std::fabs(b) <= 1)) return false;
  Vec2 normal = side * -b - dir * SqrtS(1 - b * b);  // unit, facing against the move
  Flt t = DistPointPlane(circle.pos + normal * circle.r, point, dir);
  if (t < -SweepBehindTolerance || t > len) return false;
  if (hit_frac) *hit_frac = t > 0 ? t / len : 0;
  if (hit_normal) *hit_normal = normal;
  return true;
}
}  // namespace XN
