// "Behind": the parts of a mesh hidden behind others, in Color[0] fading to Color[1] as the
// surface turns away from the camera.
#include "MeshShading.h"

#ifdef PS_Behind
void main() {
#if TESTED
  alphaTest(TESTED);
#endif
  float facing = abs(dot(normalize(nrm), normalize(viewPos)));
  outColor = mix(Color[1], Color[0], facing);
}
#endif
