#pragma once
// The global display object D. So far it holds the display lock, taken by every thread that
// calls the graphics device (caches and maps release it while they wait for their own lock), and
// the current matrices of drawing.
#include "math/Matrix.h"
#include "memory/SyncLock.h"

namespace XN {
class Display {
 public:
  SyncLock lock;  // the display lock
  // The matrix of the object being drawn (its local space to the world) and the view matrix
  // (the world to the camera's space, z the depth in front of the camera). Both start as the
  // identity.
  Matrix objectMatrix = identity, viewMatrix = identity;

 private:
  static constexpr Matrix identity{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
};
extern Display D;

// Called by every engine thread just before it ends; the device keeps no per-thread state
// that would need releasing, so it does nothing.
void ThreadEndGpuUse();
}  // namespace XN
