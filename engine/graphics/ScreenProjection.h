#pragma once
// Projection of 3-D points to screen coordinates. The renderer installs its projector with its
// camera set-up; without one (a program or test with no renderer) no point is on screen.
#include "base/Types.h"

namespace XN {
struct Vec;
struct Vec2;

class ScreenProjector {
 public:
  virtual ~ScreenProjector() = default;
  // Takes pos through the current object matrix and the view matrix (ObjMatrix and
  // D.viewMatrix), projects it (a perspective divide by the view-space depth, or the
  // orthographic scale in the orthographic view modes) and offsets it to screen coordinates,
  // which it always writes. True when the view-space depth is greater than the near-plane
  // distance.
  virtual Bool posToScreen(const Vec &pos, Vec2 &screen) const = 0;
};

// Installs the projector PosToScreen uses (null removes it); the caller keeps it alive while it
// is installed.
void UseScreenProjector(const ScreenProjector *projector);

// The installed projector's posToScreen; without one screen becomes (0, 0) and the result is
// false.
Bool PosToScreen(const Vec &pos, Vec2 &screen);
}  // namespace XN
