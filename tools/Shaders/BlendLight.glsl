// "Blend Light": blended materials lit while they draw, by the ambient colour and the
// directional light; ALPHA keeps the texture's alpha, else the material's. SPLITS (1-6, 0 none)
// reads the directional light's shadow over that many cascades (ShadowTerms.h).
#include "MeshShading.h"
#include "LightTerms.h"
#include "ShadowTerms.h"

#ifdef PS_BlendLight
void main() {
  vec4 c = testedSurfaceColor();
#if !ALPHA
  c.a = Material.color.a;
#endif
  vec3 n = shadingNormal();
  vec3 sun = LightDirTerm(n);
#if SPLITS
  sun *= ShdOpaque(ShdSoftAt(viewPos, 1, SPLITS));
#endif
  vec3 light = AmbColor.rgb + Material.ambient + sun;
  outColor = vec4(reflected(c.rgb * light, n), c.a);
}
#endif
