/*
 * Transforms cones, measures their surface and volume, and tests points against them. Both
 * measures sort the radii first, so it does not matter which end is wider, and treat a truncated
 * cone as a whole cone less its missing tip. The transforms for both matrix types share one
 * template that changes the cone in place.
 */
#include "geometry/Cone.h"

#include <algorithm>

#include "geometry/AxialOps.h"
#include "math/Constants.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
template <typename M> Cone &TransformCone(Cone &c, const M &m) {
  c.h *= TransformAxis(c.pos, c.up, m);
  Flt scale = static_cast<const Matrix3 &>(m).maxScale();
  c.r_low *= scale;
  c.r_high *= scale;
  return c;
}
}  // namespace

Cone &Cone::operator*=(const Matrix3 &m) { return TransformCone(*this, m); }
Cone &Cone::operator*=(const Matrix &m) { return TransformCone(*this, m); }
Cone &Cone::operator*=(Flt f) {
  r_low *= f;
  r_high *= f;
  h *= f;
  pos *= f;
  return *this;
}
Cone &Cone::operator/=(Flt f) { return *this *= 1 / f; }
Cone operator*(Cone c, const Matrix3 &m) { return c *= m; }
Cone operator*(Cone c, const Matrix &m) { return c *= m; }

Flt Cone::area() const {
  Flt lo = std::min(r_low, r_high), hi = std::max(r_low, r_high);
  if (lo == 0) return Flt(PID * hi * (std::sqrt(h * h + hi * hi) + hi));
  // Equal radii are handled before tip, whose divisor hi - lo would be 0.
  if (lo == hi) return Flt(PID2 * hi * (h + hi));
  // The whole cone's mantle and base, less the missing tip's mantle, plus the small disc.
  Flt tip = h * lo / (hi - lo), slant = std::sqrt((h + tip) * (h + tip) + hi * hi);
  // Radii 6 and 3 with height 4 give tip 4 and slant 10, so the area is pi * (6 * 16 + 3 * (3 -
  // 5)) = 90 pi.
  return Flt(PID * (hi * (slant + hi) + lo * (lo - std::sqrt(tip * tip + lo * lo))));
}

Flt Cone::volume() const {
  constexpr Dbl PID_3 = 1.0471975511965976;
  Flt lo = std::min(r_low, r_high), hi = std::max(r_low, r_high);
  if (lo == 0) return Flt(PID_3 * hi * hi * h);
  if (lo == hi) return Flt(PID * hi * hi * h);
  Flt tip = h * lo / (hi - lo);
  return Flt(((h + tip) * hi * hi - lo * lo * tip) * PID_3);
}

Bool Cuts(const Vec &point, const Cone &cone) {
  if (!(cone.h > 0)) return false;
  Flt a = DistPointPlane(point, cone.pos, cone.up);
  if (!(a >= 0 && a <= cone.h)) return false;
  // The radius changes linearly with height: from 4 to 2 over a height of 10, it is 3 at a = 5.
  Flt f = (cone.r_high - cone.r_low) * (a / cone.h) + cone.r_low;
  return Dist2(point, cone.pos + cone.up * a) <= f * f;
}
}  // namespace XN
