// "Position": depth for shadow maps: the caster's depth along the shadow view (view-space z)
// into the colour of the shadow cube. TEST_BLEND_LIGHT marks the alpha-tested materials blended
// with light, which test at a lower alpha.
#include "MeshShading.h"

#ifdef PS_Position
void main() {
#if TESTED
#if TEST_BLEND_LIGHT
  float a = TESTED >= 2 ? texture(Nrm, uv * Material.texScale).b : texture(Col, uv * Material.texScale).a;
  if (a * Material.color.a < 0.25) discard;
#else
  alphaTest(TESTED);
#endif
#endif
  outColor = vec4(viewPos.z);
}
#endif
