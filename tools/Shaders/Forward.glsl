// "Forward": one light pass of the forward renderer; each light kind's digits pick its term
// (LightTerms.h). The first pass of an object carries the ambient light (the display's and the
// material's own) and the reflection; the renderer draws every further light as an additive
// pass with "AmbColor" all 0, alpha included, so that those passes add the light alone. The
// shadowed kinds (LIGHT_*_SHD) read the light's shadow maps at the pixel (ShadowTerms.h), the
// directional one over LIGHT_DIR_SPLITS cascades.
#include "MeshShading.h"
#include "LightTerms.h"
#include "ShadowTerms.h"

#ifdef PS_Forward
// The light's shadow factor at the pixel: 1 for the kinds without shadow.
float forwardShadow() {
#if LIGHT_DIR_SHD
  return ShdOpaque(ShdSoftAt(viewPos, 1, LIGHT_DIR_SPLITS));
#elif LIGHT_POINT_SHD || LIGHT_SQR_SHD
  return ShdOpaque(ShdSoftAt(viewPos, 2, 0));
#elif LIGHT_CONE_SHD
  return ShdOpaque(ShdSoftAt(viewPos, 4, 0));
#else
  return 1.0;
#endif
}

void main() {
  vec4 c = testedSurfaceColor();
  vec3 n = shadingNormal();
  vec3 light = AmbColor.rgb + Material.ambient * AmbColor.a;
#if LIGHT_DIR
  light += LightDirTerm(n) * forwardShadow();
#elif LIGHT_POINT
  light += LightPointTerm(viewPos, n) * forwardShadow();
#elif LIGHT_SQR
  light += LightSqrTerm(viewPos, n) * forwardShadow();
#elif LIGHT_CONE
  light += LightConeTerm(n, LightConeLocal(viewPos)) * forwardShadow();
#endif
  vec3 lit = c.rgb * light;
  outColor = vec4(AmbColor.a > 0.0 ? reflected(lit, n) : lit, c.a);
}
#endif
