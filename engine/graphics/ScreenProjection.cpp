#include "graphics/ScreenProjection.h"

#include "math/Vec2.h"

namespace XN {
namespace {
const ScreenProjector *Projector = nullptr;
}  // namespace

void UseScreenProjector(const ScreenProjector *projector) { Projector = projector; }

Bool PosToScreen(const Vec &pos, Vec2 &screen) {
  if (Projector) return Projector->posToScreen(pos, screen);
  screen = Vec2(0, 0);
  return false;
}
}  // namespace XN
