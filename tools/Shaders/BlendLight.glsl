// "Blend Light": blended materials lit while they draw, by the ambient colour and the
// directional light; ALPHA keeps the texture's alpha, else the material's. The shadowed split
// counts are placeholders until the shadow maps exist (their manifest entries say so).
#include "MeshShading.h"
#include "LightTerms.h"

#ifdef PS_BlendLight
void main() {
  vec4 c = testedSurfaceColor();
#if !ALPHA
  c.a = Material.color.a;
#endif
  vec3 n = shadingNormal();
  vec3 light = AmbColor.rgb + Material.ambient + LightDirTerm(n);
  outColor = vec4(reflected(c.rgb * light, n), c.a);
}
#endif
