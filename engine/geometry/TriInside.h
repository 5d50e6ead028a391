#pragma once
// Whether points lie inside triangles. Inside is inclusive: corners and edges count. The 2-D
// tests accept either winding. The 3-D tests are prism tests: they ask whether the point lies
// within the three planes through the edges along the normal, not whether it lies on the
// triangle's plane (callers pass points on it). The Eps forms accept the triangle grown by EPS
// (EPSD for the double forms) on every side, with its corners cut EPS beyond each corner along
// the bisector. A NaN gives false. Pure functions; any thread.
#include "geometry/Tri.h"

namespace XN {
Bool Cuts(const Vec2 &point, const Tri2 &tri);
Bool Cuts(const VecD2 &point, const TriD2 &tri);
Bool Cuts(const Vec &point, const Tri &tri);
Bool Cuts(const VecD &point, const TriD &tri);
Bool CutsEps(const Vec2 &point, const Tri2 &tri);
Bool CutsEps(const VecD2 &point, const TriD2 &tri);
Bool CutsEps(const Vec &point, const Tri &tri);
Bool CutsEps(const VecD &point, const TriD &tri);

// The point is on or behind each of three planes (positions and normals of three each).
Bool InsidePlanes(const Vec &point, const Vec *plane_pos, const Vec *plane_normal);
}  // namespace XN
