// AnimatedSkeleton::setMatrix, defined with the object matrices it writes so the animation
// folder does not depend on graphics.
#include "animation/AnimatedSkeleton.h"
#include "graphics/ObjectMatrices.h"

namespace XN {
void AnimatedSkeleton::setMatrix() const {
  Int n = bones.elms() < 255 ? bones.elms() : 255;
  SetMatrix(0, root.matrix);
  for (Int i = n - 1; i >= 0; i--) SetMatrix(Byte(i + 1), bones[i].matrix);
  SetMatrixCount(n + 1);
  ObjMatrix = root.matrix;
}
}  // namespace XN
