/*
 * Finds a point's view-space depth by computing only the z component of the transform.
 */
#include "graphics/ViewDepth.h"

#include "graphics/Camera.h"
#include "graphics/ObjectMatrices.h"

namespace XN {
Flt ViewDepth(const Vec &pos) {
  const Matrix &view = ViewMatrix;
  return Dot(pos * ObjMatrix, Vec(view.x.z, view.y.z, view.z.z)) + view.pos.z;
}
}  // namespace XN
