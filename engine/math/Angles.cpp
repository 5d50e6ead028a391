/*
 * Approximates direction angles with one division instead of trigonometry; the three-dimensional
 * form first projects v onto two axes.
 */
#include "math/Angles.h"

namespace XN {
Flt AngleApprox(const Vec2 &v) {
  Dbl x = v.x, y = v.y, s = std::fabs(x) + std::fabs(y);
  if (s == 0) return 0;
  Dbl r = x / s;
  return Flt(y >= 0 ? (1 - r) * PID_2 : (r + 1) * PID_2 - PID);
}

Flt AngleApprox(const Vec &v, const Vec &x, const Vec &y) { return AngleApprox(Vec2(Dot(v, x), Dot(v, y))); }
}  // namespace XN
