// "Deferred": the geometry pass of the deferred renderer. Target 0 the albedo (alpha: the glow),
// 1 the encoded view-space normal (alpha: the specular power), 2 the encoded view velocity.
#include "MeshShading.h"

#ifdef PS_Deferred
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outVelocity;
void main() {
  vec4 c = testedSurfaceColor();
  vec3 n = shadingNormal();
  c.rgb = reflected(c.rgb, n);
  outColor = vec4(c.rgb, Material.glow);
  outNormal = vec4(EncodeNormal(n), Material.specular);
  outVelocity = vec4(EncodeVelocity(viewVel), 0.0);
}
#endif
