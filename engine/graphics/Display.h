#pragma once
// The global display object D. So far it holds the display lock, taken by every thread that
// calls the graphics device (caches and maps release it while they wait for their own lock), the
// current matrices of drawing, the current level-of-detail factor and the 3-D view's near distance
// and projection mode.
#include "math/Matrix.h"
#include "thread/SyncLock.h"

namespace XN {
class Display {
 public:
  SyncLock lock;  // the display lock
  // The matrix of the object being drawn (its local space to the world) and the view matrix
  // (the world to the camera's space, z the depth in front of the camera). Both start as the
  // identity.
  Matrix objectMatrix = identity, viewMatrix = identity;
  // The current level-of-detail factor, the one of the display's factors that the level-of-
  // detail selection made current for this kind of drawing; meshes scale their squared distances
  // by it. It starts at 1, the factor of the default view.
  Flt lodCurrent = 1;
  // The 3-D view: the near distance (a point nearer in view space lies behind the near plane)
  // and the field-of-view mode (0 to 2 perspective, 3 and above orthographic).
  struct View {
    Flt from = 0.05f;
    Int fovMode = 0;
  } view;

 private:
  static constexpr Matrix identity{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};
};
extern Display D;

// Called by every engine thread just before it ends; the device keeps no per-thread state
// that would need releasing, so it does nothing.
void ThreadEndGpuUse();
}  // namespace XN
