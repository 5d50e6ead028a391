/*
 * Transforms and measures a square-based pyramid whose widths all come from scale times a height,
 * so changing h alone resizes the whole shape in proportion.
 */
#include "geometry/Pyramid.h"

#include <cmath>

#include "math/Matrix.h"

namespace XN {
namespace {
template <typename M> Pyramid &TransformPyramid(Pyramid &p, const M &m) {
  const Matrix3 &axes = m;
  Flt scale = axes.maxScale();
  p.mul(m, false);
  p.fix();
  // The direction vectors hold no size, so the matrix's scaling has to go into h; with unequal
  // axes the largest one counts.
  p.h *= scale;
  return p;
}
}  // namespace

Pyramid &Pyramid::operator*=(const Matrix3 &m) { return TransformPyramid(*this, m); }
Pyramid &Pyramid::operator*=(const Matrix &m) { return TransformPyramid(*this, m); }
Pyramid &Pyramid::operator*=(Flt f) {
  pos *= f;
  h *= f;
  return *this;
}
Pyramid &Pyramid::operator/=(Flt f) { return *this *= 1 / f; }
Pyramid operator*(Pyramid p, const Matrix3 &m) { return p *= m; }
Pyramid operator*(Pyramid p, const Matrix &m) { return p *= m; }

void Pyramid::toCorners(Vec (&corner)[5]) const {
  const Flt f = scale * h;
  const Vec right = Cross(perp, dir) * f, up = perp * f, c = pos + dir * h;
  corner[0] = pos;
  corner[1] = c - right + up;
  corner[2] = c + right + up;
  corner[3] = c + right - up;
  corner[4] = c - right - up;
}

Flt Pyramid::area() const {
  Flt b = scale * h * 2;
  // The root is the slant height of a side. With scale 0.75 and h 4, b is 6 and the slant height
  // 5, giving (5 * 2 + 6) * 6 = 96.
  return (std::sqrt((b * 0.5f) * (b * 0.5f) + h * h) * 2 + b) * b;
}

Flt Pyramid::volume() const {
  Flt b = scale * h * 2;
  return b * b * h * 0.33333334f;
}

Bool Cuts(const Vec &point, const Pyramid &pyramid) {
  Flt a = DistPointPlane(point, pyramid.pos, pyramid.dir);
  // Written as a negated range so that a NaN height is rejected too.
  if (!(a >= 0 && a <= pyramid.h)) return false;
  Flt reach = pyramid.scale * a;
  return reach >= std::fabs(DistPointPlane(point, pyramid.pos, Cross(pyramid.perp, pyramid.dir))) &&
         reach >= std::fabs(DistPointPlane(point, pyramid.pos, pyramid.perp));
}
}  // namespace XN
