/*
 * Finds when a moving point, circle or segment first touches a fixed one in the plane, with one
 * set of templates for float and double. Two contacts are solved directly: a point against a
 * circle, and circle against circle through a quadratic. The other pairs reduce to the first by
 * relative motion. Segment sweeps test the circle's nearest point against the segment's line and,
 * without a contact between the ends, hand one end to the point tests.
 */
#include "geometry/CircleSweep.h"

#include <type_traits>

#include "geometry/PlaneSweep.h"
#include "math/PolyRoots.h"
#include "math/ScalarMath.h"
#include "math/VecGeometry.h"

namespace XN {
namespace {
template <typename V> using CircleOf = std::conditional_t<std::is_same_v<V, Vec2>, Circle, CircleD>;
template <typename V> using LineOf = std::conditional_t<std::is_same_v<V, Vec2>, Plane2, PlaneD2>;
template <typename V> constexpr VecComp<V> CircleSweepTolerance = VecComp<V>(2e-4f);

template <typename V> Bool SweepPointCircle(const V &point, const V &move, const CircleOf<V> &circle, VecComp<V> *hit_frac, V *hit_normal) {
  using T = VecComp<V>;
  V dir = move;
  T len = dir.normalize();
  // Without a move or a radius the contact below is undefined (a zero normal, or a division by 0).
  if (len == 0 || circle.r == 0) return false;
  V side = Perp(dir);
  T b = DistPointPlane(circle.pos, point, side) / circle.r;
  // b is the centre's signed offset from the path in radii, so beyond 1 either way the path
  // misses. The negated comparison turns a NaN away as well.
  if (!(std::fabs(b) <= 1)) return false;
  // For a point at (0, 0) moving by (10, 0) and a circle at (5, 3) of radius 5, b is 0.6 in size
  // and the root 0.8, so the contact is (1, 0), t is 1 and the fraction 0.1.
  V normal = side * -b - dir * SqrtS(1 - b * b);  // unit, facing against the move
  T t = DistPointPlane(circle.pos + normal * circle.r, point, dir);
  if (t < -CircleSweepTolerance<V> || t > len) return false;
  if (hit_frac) *hit_frac = t > 0 ? t / len : 0;
  if (hit_normal) *hit_normal = normal;
  return true;
}

template <typename V> Bool SweepCirclePoint(const CircleOf<V> &circle, const V &move, const V &point, VecComp<V> *hit_frac, V *hit_normal) {
  if (!SweepPointCircle<V>(point, -move, circle, hit_frac, hit_normal)) return false;
  if (hit_normal) hit_normal->negate();
  return true;
}

template <typename V> Bool SweepCircleCircle(const CircleOf<V> &a, const V &move, const CircleOf<V> &b, VecComp<V> *hit_frac, V *hit_normal) {
  using T = VecComp<V>;
  V dir = move;
  T len = dir.normalize();
  if (len == 0) return false;
  T reach = a.r + b.r;
  // dir is a unit vector, so the leading coefficient is 1 and t is a distance. Radii 1 and 2,
  // centres 10 apart and a head-on move of 20 give t*t - 20t + 91 = 0 with roots 7 and 13, hence
  // the fraction 0.35.
  T t, t1;
  // |a.pos + dir*t - b.pos| = reach; the smaller root is the first contact.
  if (SolveQuadratic(T(1), 2 * Dot(dir, a.pos - b.pos), Dist2(b.pos, a.pos) - reach * reach, t, t1) <= 0) return false;
  if (t < -CircleSweepTolerance<V> || t > len) return false;
  if (hit_frac) *hit_frac = t > 0 ? t / len : 0;
  if (hit_normal) {
    *hit_normal = a.pos + dir * t - b.pos;
    hit_normal->normalize();
  }
  return true;
}

// Whether a point on the segment's line lies before p[0] (-1), beyond p[1] (1) or between the
// ends (0), measured along p[1] - p[0].
template <typename V> Int SideOfEnds(const V &at, const V (&p)[2]) {
  V e = p[1] - p[0];
  if (DistPointPlane(at, p[0], e) < 0) return -1;
  if (DistPointPlane(at, p[1], e) > 0) return 1;
  return 0;
}

template <typename V> Bool SweepCircleEdge(const CircleOf<V> &circle, const V &move, const V (&p)[2], VecComp<V> *hit_frac, V *hit_normal) {
  using T = VecComp<V>;
  V e = p[1] - p[0];
  V side = PerpN(e);
  const V *end;
  if (Dot(move, side) != 0) {
    T frac;
    V hit;
    // When the circle comes from the side the normal faces, its rim point towards the line touches
    // first, so sweeping that single point stands for the whole circle.
    if (Sweep(circle.pos - side * circle.r, move, LineOf<V>{p[0], side}, &frac, &hit, false)) {
      Int beyond = SideOfEnds(hit, p);
      if (beyond == 0) {
        if (hit_frac) *hit_frac = frac;
        if (hit_normal) *hit_normal = side;
        return true;
      }
      // beyond is -1 or 1 here, which picks index 0 or 1. The line was touched past that end, so
      // the circle reaches that end before the rest of the segment.
      end = &p[beyond > 0];
    } else {
      end = &p[Dist2(p[1], circle.pos) < Dist2(p[0], circle.pos)];
    }
  } else {
    end = &p[Dot(move, e) < 0];  // moving along the line: the end ahead
  }
  return SweepCirclePoint<V>(circle, move, *end, hit_frac, hit_normal);
}

template <typename V> Bool SweepEdgeCircle(const V (&p)[2], const V &move, const CircleOf<V> &circle, VecComp<V> *hit_frac, V *hit_normal) {
  using T = VecComp<V>;
  V e = p[1] - p[0];
  V side = PerpN(e);
  const V *end;
  if (Dot(move, side) != 0) {
    // The circle's point nearest to the line moves against the segment by -move.
    V near = circle.pos - side * circle.r;
    T frac;
    if (Sweep(near, -move, LineOf<V>{p[0], side}, &frac, static_cast<V *>(nullptr), false)) {
      // The segment is held still while the circle moves by -move, so the contact can be compared
      // with the ends where they were at the start.
      Int beyond = SideOfEnds(near - move * frac, p);
      if (beyond == 0) {
        if (hit_frac) *hit_frac = frac;
        if (hit_normal) *hit_normal = -side;
        return true;
      }
      end = &p[beyond > 0];
    } else {
      end = &p[Dist2(p[1], circle.pos) < Dist2(p[0], circle.pos)];
    }
  } else {
    // Here the segment moves, so p[1] leads when move runs along p[1] - p[0], the reverse of the
    // choice for a moving circle.
    end = &p[Dot(move, e) > 0];  // moving along the line: the end ahead
  }
  return SweepPointCircle<V>(*end, move, circle, hit_frac, hit_normal);
}
}  // namespace

Bool Sweep(const Vec2 &point, const Vec2 &move, const Circle &circle, Flt *hit_frac, Vec2 *hit_normal) {
  return SweepPointCircle<Vec2>(point, move, circle, hit_frac, hit_normal);
}
Bool Sweep(const VecD2 &point, const VecD2 &move, const CircleD &circle, Dbl *hit_frac, VecD2 *hit_normal) {
  return SweepPointCircle<VecD2>(point, move, circle, hit_frac, hit_normal);
}
Bool Sweep(const Circle &circle, const Vec2 &move, const Vec2 &point, Flt *hit_frac, Vec2 *hit_normal) {
  return SweepCirclePoint<Vec2>(circle, move, point, hit_frac, hit_normal);
}
Bool Sweep(const CircleD &circle, const VecD2 &move, const VecD2 &point, Dbl *hit_frac, VecD2 *hit_normal) {
  return SweepCirclePoint<VecD2>(circle, move, point, hit_frac, hit_normal);
}
Bool Sweep(const Circle &a, const Vec2 &move, const Circle &b, Flt *hit_frac, Vec2 *hit_normal) {
  return SweepCircleCircle<Vec2>(a, move, b, hit_frac, hit_normal);
}
Bool Sweep(const CircleD &a, const VecD2 &move, const CircleD &b, Dbl *hit_frac, VecD2 *hit_normal) {
  return SweepCircleCircle<VecD2>(a, move, b, hit_frac, hit_normal);
}
Bool Sweep(const Circle &circle, const Vec2 &move, const Edge2 &edge, Flt *hit_frac, Vec2 *hit_normal) {
  return SweepCircleEdge<Vec2>(circle, move, edge.p, hit_frac, hit_normal);
}
Bool Sweep(const CircleD &circle, const VecD2 &move, const EdgeD2 &edge, Dbl *hit_frac, VecD2 *hit_normal) {
  return SweepCircleEdge<VecD2>(circle, move, edge.p, hit_frac, hit_normal);
}
// The order of the ends matters: swapping them turns PerpN round and with it the side that can be
// hit.
Bool Sweep(const Edge2 &edge, const Vec2 &move, const Circle &circle, Flt *hit_frac, Vec2 *hit_normal) {
  return SweepEdgeCircle<Vec2>(edge.p, move, circle, hit_frac, hit_normal);
}
Bool Sweep(const EdgeD2 &edge, const VecD2 &move, const CircleD &circle, Dbl *hit_frac, VecD2 *hit_normal) {
  return SweepEdgeCircle<VecD2>(edge.p, move, circle, hit_frac, hit_normal);
}
}  // namespace XN
