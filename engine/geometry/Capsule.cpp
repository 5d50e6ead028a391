/*
 * Builds a capsule around a segment, divides it by frames and finds its extreme point.
 */
#include "geometry/Capsule.h"

namespace XN {
Capsule &Capsule::from(Flt radius, const Vec &from, const Vec &to) {
  aroundSegment(radius, from, to);
  h += 2 * radius;
  return *this;
}

Capsule &Capsule::operator/=(const Matrix3 &m) { return divAxis(m); }
Capsule &Capsule::operator/=(const Matrix &m) { return divAxis(m); }

Vec Capsule::nearest(const Vec &normal) const {
  Flt d = Dot(up, normal);
  Flt side = d > 0 ? 1.0f : d < 0 ? -1.0f : 0.0f;
  // normal must have unit length, or the step by r comes out scaled.
  return pos - normal * r - up * ((h * 0.5f - r) * side);
}
}  // namespace XN
