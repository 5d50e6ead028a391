/*
 * Tests a moving point against a plane by comparing its signed distance at the start and at the
 * end of the move. One template serves all four overloads, with the vector type choosing the
 * precision of the test.
 */
#include "geometry/PlaneSweep.h"

namespace XN {
namespace {
template <typename V, typename P>
Bool SweepPointPlane(const V &point, const V &move, const P &plane, VecComp<V> *hit_frac, V *hit_pos, Bool two_sided) {
  using T = VecComp<V>;
  constexpr T tolerance = T(0.0002f);
  T e = Dot(move, plane.normal);  // the change of signed distance over the whole move
  T d = T(Flt(DistPointPlane(point, plane.pos, plane.normal)));
  // The conditions are written as what a hit needs, so a NaN anywhere gives a miss.
  if (e < 0) {
    // With d = 1 and e = -4 the end distance is -3, a hit at t = 0.25. With d = -0.0001 and e = -1
    // the start is within tolerance and t is clamped to 0.
    if (!(d >= -tolerance && d + e <= 0)) return false;
  } else if (two_sided && e > 0) {
    if (!(d <= tolerance && d + e >= 0)) return false;
  } else {
    return false;
  }
  if (hit_frac || hit_pos) {
    // e is not zero here, and the end test already keeps t from passing 1, so only the lower bound
    // needs clamping.
    T t = -(d / e);
    if (t < 0) t = 0;
    if (hit_frac) *hit_frac = t;
    if (hit_pos) *hit_pos = point + move * t;
  }
  return true;
}
}  // namespace

Bool Sweep(const Vec2 &point, const Vec2 &move, const Plane2 &plane, Flt *hit_frac, Vec2 *hit_pos, Bool two_sided) {
  return SweepPointPlane(point, move, plane, hit_frac, hit_pos, two_sided);
}
Bool Sweep(const Vec &point, const Vec &move, const Plane &plane, Flt *hit_frac, Vec *hit_pos, Bool two_sided) {
  return SweepPointPlane(point, move, plane, hit_frac, hit_pos, two_sided);
}
Bool Sweep(const VecD2 &point, const VecD2 &move, const PlaneD2 &plane, Dbl *hit_frac, VecD2 *hit_pos, Bool two_sided) {
  return SweepPointPlane(point, move, plane, hit_frac, hit_pos, two_sided);
}
Bool Sweep(const VecD &point, const VecD &move, const PlaneD &plane, Dbl *hit_frac, VecD *hit_pos, Bool two_sided) {
  return SweepPointPlane(point, move, plane, hit_frac, hit_pos, two_sided);
}
}  // namespace XN
