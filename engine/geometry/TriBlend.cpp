#include "geometry/TriBlend.h"

#include "geometry/PlanePoint.h"
#include "math/Matrix.h"
#include "math/PolyRoots.h"
#include "math/VecArrays.h"

namespace XN {
namespace {
// The weights from the two kept coordinates (x, y) of a = p0 - p2, b = p1 - p2 and d = point - p2.
template <typename V, typename W> W SolveWeights(const V &a, const V &b, const V &d) {
  VecComp<W> w0, w1;
  if (Solve2x2(a.x, a.y, b.x, b.y, d.x, d.y, w0, w1) != 1) return W(0, 0, 1);
  return W(w0, w1, 1 - w0 - w1);
}

template <typename V, typename T> auto Blend3D(const V &point, const T &tri, Bool point_on_plane) {
  using V2 = std::conditional_t<std::same_as<V, Vec>, Vec2, VecD2>;
  V q = point_on_plane ? point : PointOnPlane(point, tri.p[0], tri.n);
  V min, max;
  MinMax(tri.p, 3, min, max);
  V size = max - min, a = tri.p[0] - tri.p[2], b = tri.p[1] - tri.p[2], d = q - tri.p[2];
  auto keep = [&](auto first, auto second) {
    return SolveWeights<V2, V>(V2(a.*first, a.*second), V2(b.*first, b.*second), V2(d.*first, d.*second));
  };
  if (size.x >= size.z && size.z <= size.y) return keep(&V::x, &V::y);
  if (size.x >= size.y && size.z >= size.y) return keep(&V::x, &V::z);
  return keep(&V::y, &V::z);
}
}  // namespace

Vec TriBlend(const Vec2 &point, const Tri2 &tri) {
  return SolveWeights<Vec2, Vec>(tri.p[0] - tri.p[2], tri.p[1] - tri.p[2], point - tri.p[2]);
}
VecD TriBlend(const VecD2 &point, const TriD2 &tri) {
  return SolveWeights<VecD2, VecD>(tri.p[0] - tri.p[2], tri.p[1] - tri.p[2], point - tri.p[2]);
}
Vec TriBlend(const Vec &point, const Tri &tri, Bool point_on_plane) { return Blend3D(point, tri, point_on_plane); }
VecD TriBlend(const VecD &point, const TriD &tri, Bool point_on_plane) { return Blend3D(point, tri, point_on_plane); }

Vec4 TetraBlend(const Vec &point, const Vec &t0, const Vec &t1, const Vec &t2, const Vec &t3) {
  Vec a = point - t3, b = t0 - t3, c = t1 - t3, d = t2 - t3;
  Flt det = Matrix3(b, c, d).det(), x = Matrix3(a, c, d).det(), y = Matrix3(b, a, d).det(), z = Matrix3(b, c, a).det();
  if (det != 0) {
    Flt inverse = 1 / det;
    x *= inverse;
    y *= inverse;
    z *= inverse;
  }
  return Vec4(x, y, z, 1 - x - y - z);
}
}  // namespace XN
