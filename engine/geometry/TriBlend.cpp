/*
 * Finds the weights of a point by solving for its offset from the last corner: triangles go to the
 * solver templates in the header, tetrahedra use Cramer's rule.
 */
#include "geometry/TriBlend.h"

#include "math/Matrix.h"

namespace XN {
Vec TriBlend(const Vec2 &point, const Tri2 &tri) {
  return TriBlendSolve<Vec2, Vec>(tri.p[0] - tri.p[2], tri.p[1] - tri.p[2], point - tri.p[2]);
}
VecD TriBlend(const VecD2 &point, const TriD2 &tri) {
  return TriBlendSolve<VecD2, VecD>(tri.p[0] - tri.p[2], tri.p[1] - tri.p[2], point - tri.p[2]);
}
Vec TriBlend(const Vec &point, const Tri &tri, Bool point_on_plane) { return TriBlendCorners(point, tri.p, tri.n, point_on_plane); }
VecD TriBlend(const VecD &point, const TriD &tri, Bool point_on_plane) { return TriBlendCorners(point, tri.p, tri.n, point_on_plane); }

Vec4 TetraBlend(const Vec &point, const Vec &t0, const Vec &t1, const Vec &t2, const Vec &t3) {
  Vec a = point - t3, b = t0 - t3, c = t1 - t3, d = t2 - t3;
  // Each numerator is det with b, c or d replaced by a. A point at t0 has a = b, so x = det, y = z
  // = 0 and the weights become (1, 0, 0, 0).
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
