/*
 * Tests points against triangles by viewing each triangle as a three-sided FaceEdges, with the
 * exact forms also passing the reference corners. InsidePlanes instead takes its three planes from
 * the caller.
 */
#include "geometry/TriInside.h"

#include "geometry/FaceEdges.h"

namespace XN {
namespace {
constexpr Int TriEdgeRef[3] = {1, 1, 2};  // the corners the inside test measures the edges from

template <typename T> FaceEdges<std::remove_cvref_t<decltype(T::p[0])>, 3> TriEdges(const T &t) {
  // The presence of n tells the 3-D types from the 2-D ones, so one helper serves both; the 2-D
  // types pass an empty value in its place.
  if constexpr (requires { t.n; })
    return {t.p, t.n};
  else
    return {t.p, {}};
}
}  // namespace

Bool Cuts(const Vec2 &point, const Tri2 &tri) { return TriEdges(tri).inside(point, TriEdgeRef); }
Bool Cuts(const VecD2 &point, const TriD2 &tri) { return TriEdges(tri).inside(point, TriEdgeRef); }
Bool Cuts(const Vec &point, const Tri &tri) { return TriEdges(tri).inside(point, TriEdgeRef); }
Bool Cuts(const VecD &point, const TriD &tri) { return TriEdges(tri).inside(point, TriEdgeRef); }
Bool CutsEps(const Vec2 &point, const Tri2 &tri) { return TriEdges(tri).insideEps(point); }
Bool CutsEps(const VecD2 &point, const TriD2 &tri) { return TriEdges(tri).insideEps(point); }
Bool CutsEps(const Vec &point, const Tri &tri) { return TriEdges(tri).insideEps(point); }
Bool CutsEps(const VecD &point, const TriD &tri) { return TriEdges(tri).insideEps(point); }

Bool InsidePlanes(const Vec &point, const Vec *plane_pos, const Vec *plane_normal) {
  // The comparison is negated so that a NaN distance is rejected too.
  for (Int i = 0; i < 3; i++)
    if (!(DistPointPlane(point, plane_pos[i], plane_normal[i]) <= 0)) return false;
  return true;
}
}  // namespace XN
