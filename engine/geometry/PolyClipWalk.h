#pragma once
// The clipping walks of geometry/PolyClip.h, written once for every vertex type. V has its
// position first, read by ClipPosition; Cross(out, a, b, t) fills out with the point between a
// and b at t. Included by the files that instantiate them.
#include <type_traits>

#include "geometry/PolyClip.h"

namespace XN {
template <typename V> const Vec &ClipPosition(const V &v) {
  if constexpr (std::is_same_v<V, Vec>)
    return v;
  else
    return v.position;
}

template <typename V> Flt ClipDist(const V &v, const Plane &plane) { return DistPointPlane(ClipPosition(v), plane.pos, plane.normal); }

// The walk both functions share: outputs cleared, then for a single vertex single(vertex, d),
// else edge(prev, dprev, cur, d) for every edge from the closing one on, each distance computed
// once.
template <typename V, typename Single, typename EdgeFn>
void PolyEdgeWalk(const Memp<V> &poly, const Plane &plane, Single single, EdgeFn edge) {
  Int n = poly.elms();
  if (n == 1) single(*poly[0], ClipDist(*poly[0], plane));
  if (n <= 1) return;
  const V *prev = poly[n - 1];
  Flt dprev = ClipDist(*prev, plane);
  for (Int i = 0; i < n; i++) {
    const V *cur = poly[i];
    Flt d = ClipDist(*cur, plane);
    edge(*prev, dprev, *cur, d);
    prev = cur;
    dprev = d;
  }
}

template <typename V, typename Cross> void ClipPolyWalk(const Memp<V> &poly, const Plane &plane, Memp<V> output, Cross cross) {
  output.clear();
  PolyEdgeWalk(
      poly, plane,
      [&](const V &v, Flt d) {
        if (d < 0) output.New() = v;
      },
      [&](const V &prev, Flt dprev, const V &cur, Flt d) {
        if (dprev < 0) output.New() = prev;
        if ((dprev < 0 && d >= 0) || (dprev >= 0 && d < 0)) cross(output.New(), prev, cur, dprev / (dprev - d));
      });
}

template <typename V, typename Cross>
void SplitPolyWalk(const Memp<V> &poly, const Plane &plane, Memp<V> front, Memp<V> back, Cross cross) {
  front.clear();
  back.clear();
  PolyEdgeWalk(
      poly, plane, [&](const V &v, Flt d) { (d < 0 ? back : front).New() = v; },
      [&](const V &prev, Flt dprev, const V &cur, Flt d) {
        if (dprev < 0) back.New() = prev;
        if (dprev > 0) front.New() = prev;
        Bool to_back = (dprev < 0 && d >= 0) || (dprev >= 0 && d < 0);
        Bool to_front = (dprev > 0 && d <= 0) || (dprev <= 0 && d > 0);
        if (to_back || to_front) {
          V crossing;
          cross(crossing, prev, cur, dprev / (dprev - d));
          if (to_back) back.New() = crossing;
          if (to_front) front.New() = crossing;
        }
      });
}
}  // namespace XN
