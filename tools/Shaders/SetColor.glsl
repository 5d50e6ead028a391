// "Set Color": the flat colour Color[0] over the mesh's shape (outlines, masks).
#include "MeshShading.h"

#ifdef PS_SetColor
void main() {
#if TESTED
  alphaTest(TESTED);
#endif
  outColor = Color[0];
}
#endif
