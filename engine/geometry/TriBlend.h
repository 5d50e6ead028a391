#pragma once
// Barycentric weights of points in triangles and tetrahedra. Pure functions; any thread.
#include "geometry/Tri.h"
#include "math/Vec4.h"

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
// The weights of the corners t0 to t3 (the last 1 minus the others), from the determinants of
// the corners relative to t3; a flat tetrahedron (determinant 0) leaves the first three
// undivided.
Vec4 TetraBlend(const Vec &point, const Vec &t0, const Vec &t1, const Vec &t2, const Vec &t3);
}  // namespace XN
