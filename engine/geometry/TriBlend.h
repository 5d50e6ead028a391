#pragma once
// Barycentric weights of points in triangles and tetrahedra. Pure functions; any thread.
#include <type_traits>

#include "geometry/PlanePoint.h"
#include "geometry/Tri.h"
#include "math/PolyRoots.h"
#include "math/Vec4.h"
#include "math/VecArrays.h"

namespace XN {
// The weights (w0, w1, w2) of the corners with point = w0*p0 + w1*p1 + w2*p2, from
// point - p2 = w0*(p0 - p2) + w1*(p1 - p2) solved by Solve2x2. When that gives no single
// solution (a degenerate triangle, or the point at p2) the weights are (0, 0, 1).
Vec TriBlend(const Vec2 &point, const Tri2 &tri);
VecD TriBlend(const VecD2 &point, const TriD2 &tri);
// The same in 3-D: unless point_on_plane the point is first projected onto the triangle's plane;
// the weights are solved in the two axes in which the triangle's bounds are largest (x and y
// unless z is not the smallest extent, then x and z unless y is, else y and z).
Vec TriBlend(const Vec &point, const Tri &tri, Bool point_on_plane);
VecD TriBlend(const VecD &point, const TriD &tri, Bool point_on_plane);
// The mesh code's name for the 3-D form.
inline Vec BarycentricWeights(const Vec &point, const Tri &tri, Bool in_plane) { return TriBlend(point, tri, in_plane); }

// The weights from the two kept coordinates (x, y) of a = p0 - p2, b = p1 - p2 and d = point - p2.
template <typename V2, typename W> W TriBlendSolve(const V2 &a, const V2 &b, const V2 &d) {
  VecComp<W> w0, w1;
  if (Solve2x2(a.x, a.y, b.x, b.y, d.x, d.y, w0, w1) != 1) return W(0, 0, 1);
  return W(w0, w1, 1 - w0 - w1);
}
// The 3-D form for corners p and normal n (as a Tri holds them), inline for loops that make
// no Tri.
template <typename V> [[gnu::always_inline]] inline V TriBlendCorners(const V &point, const V (&p)[3], const V &n, Bool point_on_plane) {
  using V2 = std::conditional_t<std::is_same_v<V, Vec>, Vec2, VecD2>;
  V q = point_on_plane ? point : PointOnPlane(point, p[0], n);
  V min, max;
  MinMax(p, 3, min, max);
  V size = max - min, a = p[0] - p[2], b = p[1] - p[2], d = q - p[2];
  auto keep = [&](auto first, auto second) { return TriBlendSolve<V2, V>(V2(a.*first, a.*second), V2(b.*first, b.*second), V2(d.*first, d.*second)); };
  if (size.x >= size.z && size.z <= size.y) return keep(&V::x, &V::y);
  if (size.x >= size.y && size.z >= size.y) return keep(&V::x, &V::z);
  return keep(&V::y, &V::z);
}
// The weights of the corners t0 to t3 (the last 1 minus the others), from the determinants of
// the corners relative to t3; a flat tetrahedron (determinant 0) leaves the first three
// undivided.
Vec4 TetraBlend(const Vec &point, const Vec &t0, const Vec &t1, const Vec &t2, const Vec &t3);
}  // namespace XN
