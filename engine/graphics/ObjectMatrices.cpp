#include "graphics/ObjectMatrices.h"

#include "graphics/ShaderParam.h"
#include "math/Matrix.h"

namespace XN {
Vec ObjVelocities[ObjMatrixCapacity];

void SetLocalVel(Byte slot, const Matrix &m, const Vec &vel) {
  Vec local = vel;
  local.div(static_cast<const Matrix3 &>(m), true);  // the axes only: a velocity has no position
  Flt scale = m.x.length();
  local = scale > 0 ? local / scale : Vec(0, 0, 0);
  ObjVelocities[slot] = local;
  if (ShaderParam *param = FindShaderParam("MatrixVel")) param->set(local, slot);
}
}  // namespace XN
