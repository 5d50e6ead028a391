/*
 * Sends the main shader its normal decoding; under (2, -1) a stored 0.25 becomes 0.25 * 2 - 1 =
 * -0.5.
 */
#include "graphics/MulAddSigned.h"

#include "graphics/CachedShaderParam.h"
#include "math/Vec2.h"

namespace XN {
namespace {
CachedShaderParam MulAddSignedParam("VtxNrmMulAdd");  // set per immediate draw
}

void SetMulAddSigned(Bool signed_normals) {
  if (ShaderParam *p = MulAddSignedParam()) p->set(signed_normals ? Vec2(2, -1) : Vec2(1, 0));
}
}  // namespace XN
