// Random points of a ball's surface zone.
#include "geometry/Ball.h"
#include "math/Random.h"
#include "math/ScalarMath.h"

namespace XN {
Vec Random::pointOnBall(const Ball &ball, Flt y_min, Flt y_max) {
  Flt b = flt() * PI2;
  Flt y = y_min + flt() * (y_max - y_min);
  Flt s = SqrtS(1 - y * y), sin_b, cos_b;
  SinCos(sin_b, cos_b, b);
  return ball.pos + Vec(s * cos_b, y, s * sin_b) * ball.r;
}
}  // namespace XN
