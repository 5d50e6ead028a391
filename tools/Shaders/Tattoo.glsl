// "Tattoo": decals projected on the mesh: the base image at the mesh's first texture
// coordinates, its alpha blending it over.
#include "MeshShading.h"

#ifdef PS_Tattoo
void main() { outColor = texture(Col, uv) * Color[0]; }
#endif
