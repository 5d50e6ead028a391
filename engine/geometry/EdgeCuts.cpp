/*
 * Clips segments by planes and finds where segments touch planes, points, other segments or a
 * moving point. Shared templates do the work for the float and double forms, and for 2-D and 3-D
 * where both exist. Most tests take signed distances of the ends and interpolate the crossing from
 * them. Segment contact looks for ends lying on the other segment first and only then for a
 * crossing away from the ends, which lets the crossing test ignore mere touching.
 */
#include "geometry/EdgeCuts.h"

#include "geometry/PlanePoint.h"
#include "geometry/PlaneSweep.h"
#include "math/Constants.h"
#include "math/VecCompare.h"

namespace XN {
namespace {
template <typename T> constexpr T Tolerance = std::same_as<T, Flt> ? T(EPS) : T(EPSD);

// 1 above tol, -1 below -tol, 0 between (and for a NaN); tol 0 gives Sign.
template <typename T> Int SignWithin(T x, T tol) { return x > tol ? 1 : x < -tol ? -1 : 0; }

// Positive distances are in front and get cut off. The crossing is computed only when the ends lie
// strictly on opposite sides, so d0 and d1 always differ there. With distances -1 and 3, p[1]
// moves back to the point a quarter of the way from p[0].
template <typename E, typename P> Bool ClipEdge(E &e, const P &plane, VecComp<decltype(P::pos)> tol) {
  auto d0 = DistPointPlane(e.p[0], plane.pos, plane.normal), d1 = DistPointPlane(e.p[1], plane.pos, plane.normal);
  Int s0 = SignWithin(d0, tol), s1 = SignWithin(d1, tol);
  if (s0 <= 0 && s1 <= 0) return true;
  if (s0 < 0) {
    e.p[1] = PointOnPlane(e.p[0], e.p[1], d0, d1);
    return true;
  }
  if (s0 >= 0 && s1 >= 0) return false;
  e.p[0] = PointOnPlane(e.p[0], e.p[1], d0, d1);
  return true;
}

template <typename V, typename P> Bool PointOnSegment(const V &point, const P &e, V *snapped) {
  using T = VecComp<V>;
  constexpr T tol = Tolerance<T>;
  T s = Dot(point - e.p[0], e.dir);
  if constexpr (VecCount<V> == 2) {
    // A zero-length segment has a zero normal, across which every point would lie: there only
    // the distance to its point decides.
    T across = e.normal == V(0, 0) ? Dist(point, e.p[0]) : std::fabs(Dot(point - e.p[0], e.normal));
    if (!(across <= tol)) return false;
  } else {
    // Taking the part along dir off the point leaves its offset across the line, so this distance
    // to p[0] is the distance to the line.
    if (!(Dist(point - e.dir * s, e.p[0]) <= tol)) return false;
  }
  if (!(s >= -tol && s <= e.length + tol)) return false;
  // The start is tested first, so on a segment shorter than the tolerance a point near both ends
  // snaps to p[0].
  if (snapped) *snapped = s <= tol ? e.p[0] : s >= e.length - tol ? e.p[1] : point;
  return true;
}

// The crossing of two segments away from their ends, written to x.
template <typename P, typename V> Bool ProperCrossing(const P &a, const P &b, V &x) {
  using T = VecComp<V>;
  if constexpr (VecCount<V> == 2) {
    T d0 = Dot(b.p[0] - a.p[0], a.normal), d1 = Dot(b.p[1] - a.p[0], a.normal);
    Int s0 = Sign(d0);
    // The ends of b must lie strictly on opposite sides of a's line. This already places x between
    // b's ends, leaving only its position along a to check.
    if (s0 == 0 || s0 != -Sign(d1)) return false;
    x = PointOnPlane(b.p[0], b.p[1], d0, d1);
  } else {
    V n = Cross(a.dir, b.dir);
    if (n.normalize() == 0) return false;
    if (std::fabs(Dot(b.p[0] - a.p[0], n)) > Tolerance<T>) return false;  // the lines pass each other
    // x is where a's line meets the plane that holds b's line and the common normal n. It lies on
    // a's line exactly and on b's within the tolerance just tested.
    x = PointOnPlaneRay(a.p[0], b.p[0], CrossN(n, b.dir), a.dir);
    // No side test was made in 3-D, so the position along b has to be checked here.
    T along_b = Dot(x - b.p[0], b.dir);
    if (!(along_b >= 0 && along_b <= b.length)) return false;
  }
  T along_a = Dot(x - a.p[0], a.dir);
  return along_a >= 0 && along_a <= a.length;
}

template <typename P, typename E> Int SegmentContact(const P &a, const P &b, E *contact) {
  using V = std::remove_cvref_t<decltype(a.p[0])>;
  V found[2], snapped;
  Int count = 0;
  for (const V &end : b.p)
    if (PointOnSegment(end, a, &snapped)) found[count++] = snapped;
  if (count == 0) {
    for (const V &end : a.p)
      if (PointOnSegment(end, b, &snapped)) found[count++] = snapped;
  } else if (count == 1) {
    for (const V &end : a.p)
      if (PointOnSegment(end, b, &snapped) && !Equal(snapped, found[0])) {
        // The Equal test keeps a shared end from counting twice. Along one line, a from 0 to 10
        // and b from 10 to 20 give the single point 10, while b from 5 to 15 gives 5 and then 10.
        // Stopping after one addition keeps count within the two slots of found.
        found[count++] = snapped;
        break;
      }
  }
  if (count) {
    if (contact) {
      contact->p[0] = found[0];
      if (count == 2) contact->p[1] = found[1];
      return count;
    }
    return 1;
  }
  V x;
  if (!ProperCrossing(a, b, x)) return 0;
  if (contact) contact->p[0] = x;
  return 1;
}

template <typename V, typename P> Bool SweepPointSegment(const V &point, const V &move, const P &e, VecComp<V> *hit_frac, V *hit_pos) {
  using Line = std::conditional_t<std::same_as<VecComp<V>, Flt>, Plane2, PlaneD2>;
  VecComp<V> frac;
  V hit;
  // The results go to locals because a hit on the line may still miss the segment, and the
  // caller's outputs must stay untouched then.
  if (!Sweep(point, move, Line{e.p[0], e.normal}, &frac, &hit, false)) return false;
  VecComp<V> along = Dot(hit - e.p[0], e.dir);
  if (!(along >= 0 && along <= e.length)) return false;
  if (hit_frac) *hit_frac = frac;
  if (hit_pos) *hit_pos = hit;
  return true;
}
}  // namespace

Bool Clip(Edge2 &edge, const Plane2 &plane) { return ClipEdge(edge, plane, 0.0f); }
Bool Clip(Edge &edge, const Plane &plane) { return ClipEdge(edge, plane, 0.0f); }
Bool Clip(EdgeD2 &edge, const PlaneD2 &plane) { return ClipEdge(edge, plane, 0.0); }
Bool Clip(EdgeD &edge, const PlaneD &plane) { return ClipEdge(edge, plane, 0.0); }
// An end up to EPS in front counts as on the plane, so a segment with its other end behind is kept
// whole and may stick out by that much.
Bool ClipEps(Edge2 &edge, const Plane2 &plane) { return ClipEdge(edge, plane, EPS); }
Bool ClipEps(Edge &edge, const Plane &plane) { return ClipEdge(edge, plane, EPS); }
Bool ClipEps(EdgeD2 &edge, const PlaneD2 &plane) { return ClipEdge(edge, plane, EPSD); }
Bool ClipEps(EdgeD &edge, const PlaneD &plane) { return ClipEdge(edge, plane, EPSD); }

Bool Cuts(const Edge &edge, const Plane &plane, Vec *contact) {
  Flt d0 = Dist(edge.p[0], plane), d1 = Dist(edge.p[1], plane);
  Vec at;
  // Equal signs include two zeros, a segment lying in the plane, which gives p[0]. A single end
  // exactly on the plane makes the signs differ and is found as the crossing below.
  if (Sign(d0) == Sign(d1)) {
    if (std::fabs(d0) <= EPS)
      at = edge.p[0];
    else if (std::fabs(d1) <= EPS)
      at = edge.p[1];
    else
      return false;
  } else {
    at = PointOnPlane(edge.p[0], edge.p[1], d0, d1);
  }
  if (contact) *contact = at;
  return true;
}

Bool Cuts(const Vec2 &point, const PreparedEdge2 &edge, Vec2 *snapped) { return PointOnSegment(point, edge, snapped); }
Bool Cuts(const Vec &point, const PreparedEdge &edge, Vec *snapped) { return PointOnSegment(point, edge, snapped); }
Bool Cuts(const VecD2 &point, const PreparedEdgeD2 &edge, VecD2 *snapped) { return PointOnSegment(point, edge, snapped); }
Bool Cuts(const VecD &point, const PreparedEdgeD &edge, VecD *snapped) { return PointOnSegment(point, edge, snapped); }

Int Cuts(const PreparedEdge2 &a, const PreparedEdge2 &b, Edge2 *contact) { return SegmentContact(a, b, contact); }
Int Cuts(const PreparedEdge &a, const PreparedEdge &b, Edge *contact) { return SegmentContact(a, b, contact); }
Int Cuts(const PreparedEdgeD2 &a, const PreparedEdgeD2 &b, EdgeD2 *contact) { return SegmentContact(a, b, contact); }
Int Cuts(const PreparedEdgeD &a, const PreparedEdgeD &b, EdgeD *contact) { return SegmentContact(a, b, contact); }

Bool Sweep(const Vec2 &point, const Vec2 &move, const PreparedEdge2 &edge, Flt *hit_frac, Vec2 *hit_pos) {
  return SweepPointSegment(point, move, edge, hit_frac, hit_pos);
}
Bool Sweep(const VecD2 &point, const VecD2 &move, const PreparedEdgeD2 &edge, Dbl *hit_frac, VecD2 *hit_pos) {
  return SweepPointSegment(point, move, edge, hit_frac, hit_pos);
}
}  // namespace XN
