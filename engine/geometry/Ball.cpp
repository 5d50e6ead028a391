/*
 * Fits balls around other shapes and transforms them in place. Each fit replaces both fields,
 * whatever they held. A ball cannot stretch, so a matrix scales the radius by one number, its
 * largest axis scale, which keeps an unevenly scaled ball covered.
 */
#include "geometry/Ball.h"

#include <cmath>

#include "geometry/Box.h"
#include "geometry/Capsule.h"

namespace XN {
Ball &Ball::from(const Box &box) {
  pos = (box.min + box.max) * 0.5f;
  r = (box.max - box.min).length() * 0.5f;
  return *this;
}

Ball &Ball::from(const OBox &obox) {
  pos = obox.center();
  r = (obox.box.max - obox.box.min).length() * 0.5f;
  return *this;
}

Ball &Ball::from(const Capsule &capsule) {
  r = capsule.h * 0.5f;
  pos = capsule.pos;
  return *this;
}

Bool Ball::from(const Vec *point, Int points) {
  Box bounds;
  if (!bounds.from(point, points)) {
    *this = Ball(0, Vec(0, 0, 0));
    return false;
  }
  pos = (bounds.min + bounds.max) * 0.5f;
  Flt farthest = 0;
  for (Int i = 0; i < points; i++) {
    // Squares are compared and one root taken at the end. Points at 1 and -1 on x and y give
    // radius 1, where half the bounds' diagonal would give 1.41.
    Flt d = Dist2(point[i], pos);
    if (d > farthest) farthest = d;
  }
  r = std::sqrt(farthest);
  return true;
}

Ball &Ball::from(const Box &box, const Matrix &m) {
  pos = (box.min + box.max) * 0.5f * m;
  // Half the diagonal would fit exactly; 0.75 leaves room for a y or z scale up to 1.5 times that
  // of x.
  r = (box.max - box.min).length() * 0.75f * m.x.length();
  return *this;
}

Ball &Ball::operator*=(const Matrix3 &m) {
  pos *= m;
  r *= m.maxScale();
  return *this;
}
Ball &Ball::operator*=(const Matrix &m) {
  pos *= m;
  r *= m.maxScale();
  return *this;
}
Ball &Ball::operator/=(const Matrix3 &m) {
  pos.div(m, false);
  r /= m.maxScale();
  return *this;
}
Ball &Ball::operator/=(const Matrix &m) {
  pos.div(m, false);
  r /= m.maxScale();
  return *this;
}
Ball &Ball::operator*=(Flt scale) {
  r *= scale;
  pos *= scale;
  return *this;
}
Ball &Ball::operator/=(Flt scale) { return *this *= 1 / scale; }
}  // namespace XN
