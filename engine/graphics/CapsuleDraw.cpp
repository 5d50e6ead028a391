// Debug drawing of capsules, a member of Capsule defined here so the geometry folder does not
// depend on the drawing layer.
#include "geometry/Ball.h"
#include "geometry/Capsule.h"
#include "geometry/Tube.h"
#include "graphics/DrawResolution.h"
#include "math/Constants.h"
#include "math/Vec2.h"

namespace XN {
void Capsule::draw(const Color &color, Bool fill, Int resolution) const {
  if (h <= 2 * r + EPS) {
    Ball(h * 0.5f, pos).draw(color, fill, VecI2(resolution, resolution));
    return;
  }
  const Int n = DrawResolution(resolution, 24, 3);
  Tube(r, h - 2 * r, pos, up).draw(color, fill, n);
  const Vec o = up * ((h - 2 * r) * 0.5f);
  Ball(r, pos + o).drawAngle(color, 0, PI_2, up, fill, VecI2(n, n / 3));
  Ball(r, pos - o).drawAngle(color, 0, -PI_2, up, fill, VecI2(n, n / 3));
}
}  // namespace XN
