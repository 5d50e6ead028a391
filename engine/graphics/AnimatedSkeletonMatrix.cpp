// AnimatedSkeleton::setMatrix and setFurVel, defined with the object matrices they write so the
// animation folder does not depend on graphics.
#include "animation/AnimatedSkeleton.h"
#include "graphics/ObjectMatrices.h"

namespace XN {
// Flattened: the slot writes of every bone are inlined into its loop.
[[gnu::flatten]] void AnimatedSkeleton::setMatrix() const {
  Int n = bones.elms() < 255 ? bones.elms() : 255;
  ObjMatrixSlots slots;
  if (DrawsVelocities()) {
    slots.setVel(0, root.matrix, root.vel);
    for (Int i = n - 1; i >= 0; i--) slots.setVel(Byte(i + 1), bones[i].matrix, bones[i].vel);
  } else {
    slots.set(0, root.matrix);
    for (Int i = n - 1; i >= 0; i--) slots.set(Byte(i + 1), bones[i].matrix);
  }
  SetMatrixCount(n + 1);
  ObjMatrix = root.matrix;
}

void AnimatedSkeleton::setFurVel() const {
  SetFurVel(0, root.matrix, root.furVel);
  for (Int i = (bones.elms() < 255 ? bones.elms() : 255) - 1; i >= 0; i--) SetFurVel(Byte(i + 1), bones[i].matrix, bones[i].furVel);
}
}  // namespace XN
