#pragma once
// What the triangle and quad tests share: a face of count corners p (3 or 4; in 2-D or in 3-D
// with the unit normal n) measured against the lines, or planes along the normal, through its
// edges. Edge i runs from p[i] to p[i + 1] (the last back to p[0]); its outward direction is
// Perp(p[i] - p[i + 1]) in 2-D and Cross(n, p[i] - p[i + 1]) in 3-D. 2-D faces may wind either
// way: those whose first corner turns counter-clockwise (Cross(p1 - p0, p_last - p0) >= 0,
// degenerate ones included) have their 2-D distances negated, so inside is always the side of
// values <= 0. Templates for the float and double vectors of 2 and 3 components; any thread.
#include "geometry/EdgeDist.h"
#include "math/Angles.h"
#include "math/Constants.h"
#include "math/VecGeometry.h"

namespace XN {
template <typename V> constexpr VecComp<V> FaceTolerance = std::same_as<VecComp<V>, Flt> ? VecComp<V>(EPS) : VecComp<V>(EPSD);

template <typename V> V EdgeOut(const V &d, const V &n) {
  if constexpr (VecCount<V> == 2)
    return Perp(d);
  else
    return Cross(n, d);
}

// Every corner lies farther than EPS from the line through its two neighbours (a NaN gives
// false): the face has no degenerate corner triangle.
template <typename V> Bool FaceCornersApart(const V *p, Int count) {
  for (Int i = 0; i < count; i++) {
    const V &next = p[(i + 1) % count], &prev = p[(i + count - 1) % count];
    if (!(DistPointLine(p[i], next, NormalizedCopy(prev - next)) > EPS)) return false;
  }
  return true;
}
// Every corner lies within the tolerance of the plane through pos with the unit normal.
template <typename V> Bool FaceNearPlane(const V *p, Int count, const V &pos, const V &normal) {
  for (Int i = 0; i < count; i++)
    if (!(std::fabs(DistPointPlane(p[i], pos, normal)) <= FaceTolerance<V>)) return false;
  return true;
}

template <typename V, Int count> struct FaceEdges {
  const V *p;
  V n;                  // 3-D only
  VecComp<V> flip = 1;  // -1 for counter-clockwise 2-D faces

  FaceEdges(const V *p, const V &n) : p(p), n(n) {
    if constexpr (VecCount<V> == 2)
      if (Cross(p[1] - p[0], p[count - 1] - p[0]) >= 0) flip = -1;
  }

  // The winding-corrected signed distance of point beyond edge i, measured from corner ref (the
  // callers' choice of the edge's corners).
  VecComp<V> beyond(const V &point, Int i, Int ref) const {
    VecComp<V> d = Dot(point - p[ref], EdgeOut(p[i] - p[(i + 1) % count], n));
    if constexpr (VecCount<V> == 2) d *= flip;
    return d;
  }
  // Not beyond any edge; ref[i] is the corner edge i is measured from.
  Bool inside(const V &point, const Int *ref) const {
    for (Int i = 0; i < count - 1; i++)
      if (beyond(point, i, ref[i]) > 0) return false;
    return beyond(point, count - 1, ref[count - 1]) <= 0;
  }
  // Within the tolerance beyond no edge (with unit edge directions, measured from their first
  // corners) and beyond no corner along its outward bisector; a NaN is outside.
  Bool insideEps(const V &point) const {
    constexpr VecComp<V> tol = FaceTolerance<V>;
    V e[count];
    for (Int i = 0; i < count; i++) e[i] = NormalizedCopy(p[i] - p[(i + 1) % count]);
    // Written as what inside needs, so a NaN gives false as in the exact test.
    for (Int i = 0; i < count; i++)
      if (!(DistPointPlane(point, p[i], EdgeOut(e[i], n)) * flip <= tol)) return false;
    for (Int i = 0; i < count; i++)
      if (!(DistPointPlane(point, p[i], NormalizedCopy(e[i] - e[(i + count - 1) % count])) <= tol)) return false;
    return true;
  }
  // The distance to the nearest of the edges the point lies beyond (the later of equal ones
  // loses), with the code of its nearest feature: corner i is i + 1, the inside of edge i is
  // 5 + i. Beyond no edge: 0 in 2-D and the distance to the plane in 3-D, with code 9.
  VecComp<V> dist(const V &point, const Int *ref, Int *code) const {
    VecComp<V> best = 0;
    Int best_code = 9;
    for (Int i = 0; i < count; i++) {
      if (!(beyond(point, i, ref[i]) > 0)) continue;
      Int j = (i + 1) % count, edge_code;
      VecComp<V> d = DistPointEdge(point, p[i], p[j], &edge_code);
      if (best_code == 9 || d < best) {
        best = d;
        best_code = edge_code == 1 ? i + 1 : edge_code == 2 ? j + 1 : 5 + i;
      }
    }
    if constexpr (VecCount<V> == 3)
      if (best_code == 9) best = std::fabs(DistPointPlane(point, p[0], n));
    if (code) *code = best_code;
    return best;
  }
};
}  // namespace XN
