// AnimatedSkeleton::setMatrix and setFurVel, defined with the object matrices they write so the
// animation folder does not depend on graphics.
#include "animation/AnimatedSkeleton.h"
#include "graphics/ObjectMatrices.h"

namespace XN {
void AnimatedSkeleton::setMatrix() const {
  Int n = bones.elms() < 255 ? bones.elms() : 255;
  if (DrawsVelocities()) {
    SetMatrixVel(0, root.matrix, root.vel);
    for (Int i = n - 1; i >= 0; i--) SetMatrixVel(Byte(i + 1), bones[i].matrix, bones[i].vel);
  } else {
    SetMatrix(0, root.matrix);
    for (Int i = n - 1; i >= 0; i--) SetMatrix(Byte(i + 1), bones[i].matrix);
  }
  SetMatrixCount(n + 1);
  ObjMatrix = root.matrix;
}

void AnimatedSkeleton::setFurVel() const {
  SetFurVel(0, root.matrix, root.furVel);
  for (Int i = (bones.elms() < 255 ? bones.elms() : 255) - 1; i >= 0; i--) SetFurVel(Byte(i + 1), bones[i].matrix, bones[i].furVel);
}
}  // namespace XN
