// "Blend": blended materials without light: the surface colour (vertex colours, light map,
// reflection) with its alpha.
#include "MeshShading.h"

#ifdef PS_Blend
void main() {
  vec4 c = surfaceColor();
  outColor = vec4(reflected(c.rgb, normalize(nrm)), c.a);
}
#endif
