#include "graphics/MulAddSigned.h"

#include "graphics/ShaderParam.h"
#include "math/Vec2.h"

namespace XN {
void SetMulAddSigned(Bool signed_normals) {
  if (ShaderParam *p = FindShaderParam("VtxNrmMulAdd")) p->set(signed_normals ? Vec2(2, -1) : Vec2(1, 0));
}
}  // namespace XN
