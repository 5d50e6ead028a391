// PseudoAngle: ordering directions by angle without trigonometry.
#include "math/PseudoAngle.h"

#include <cmath>

namespace XN {
Flt PseudoAngle(Flt d, Flt e) {
  constexpr double pi = 3.14159265358979323846;
  Flt s = std::fabs(d) + std::fabs(e);
  if (s == 0) return 0;
  double r = double(d / s);
  return Flt(e >= 0 ? (1 - r) * (pi / 2) : (r + 1) * (pi / 2) - pi);
}
}  // namespace XN
