// "Position": depth for shadow maps. TEST_BLEND_LIGHT marks the alpha-tested materials blended
// with light, which test at a lower alpha.
#include "MeshShading.h"

#ifdef PS_Position
void main() {
#if TESTED
#if TEST_BLEND_LIGHT
  float a = TESTED >= 2 ? texture(Nrm, uv * Material.texScale).a : texture(Col, uv * Material.texScale).a;
  if (a * Material.color.a < 0.25) discard;
#else
  alphaTest(TESTED);
#endif
#endif
  outColor = vec4(0.0);
}
#endif
