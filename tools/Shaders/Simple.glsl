// "Simple": the one pass of the simple renderer. The surface unlit (texture times material
// colour, vertex colour, light map, reflection); DEFAULT_FLAG 0 (the renderer's defaultShaderFlag
// off) fades it into the vertex fog.
#include "MeshShading.h"

#ifdef PS_Simple
void main() {
  vec4 c = testedSurfaceColor();
  c.rgb = reflected(c.rgb, normalize(nrm));
#if !DEFAULT_FLAG
  c.rgb = mix(c.rgb, VertexFogColor, clamp(length(viewPos) * VertexFogMulAdd.x + VertexFogMulAdd.y, 0.0, 1.0));
#endif
  outColor = c;
}
#endif
