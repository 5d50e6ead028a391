// "Ambient": the material's own ambient light, added over the lit scene.
#include "MeshShading.h"

#ifdef PS_Ambient
void main() {
#if TESTED
  alphaTest(TESTED);
#endif
  outColor = vec4(Material.ambient, 0.0);
}
#endif
