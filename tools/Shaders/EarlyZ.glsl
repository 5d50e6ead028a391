// "Early Z": depth only (the colour writes are off while it draws).
#include "MeshShading.h"

#ifdef PS_Depth
void main() { outColor = vec4(0.0); }
#endif
