// "Forward": one light pass of the forward renderer; each light kind's digits pick its term
// (LightTerms.h). The first pass of an object carries the ambient light (the display's and the
// material's own) and the reflection; the renderer draws every further light as an additive
// pass with "AmbColor" all 0, alpha included, so that those passes add the light alone. The
// shadowed kinds are placeholders until the shadow maps exist (their manifest entries say so).
#include "MeshShading.h"
#include "LightTerms.h"

#ifdef PS_Forward
void main() {
  vec4 c = testedSurfaceColor();
  vec3 n = shadingNormal();
  vec3 light = AmbColor.rgb + Material.ambient * AmbColor.a;
#if LIGHT_DIR
  light += LightDirTerm(n);
#elif LIGHT_POINT
  light += LightPointTerm(viewPos, n);
#elif LIGHT_SQR
  light += LightSqrTerm(viewPos, n);
#elif LIGHT_CONE
  light += LightConeTerm(n, LightConeLocal(viewPos));
#endif
  vec3 lit = c.rgb * light;
  outColor = vec4(AmbColor.a > 0.0 ? reflected(lit, n) : lit, c.a);
}
#endif
