/*
 * Computes the squared distance measure used for level of detail.
 */
#include "graphics/LodDist.h"

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "math/Matrix.h"
#include "math/VecGeometry.h"

namespace XN {
Flt GetLodDist2(const Vec &centre, const Matrix &matrix) {
  // An x axis of length 2 divides the factor by 4.
  Flt f = D.lodCurrent / Dot(matrix.x, matrix.x);
  if (D.view.fovMode > 2) return f;
  return f * Dist2(centre * matrix, ActiveCamera.matrix.pos);
}
}  // namespace XN
