#pragma once
// Cutting a mesh that was made for the most vertices and triangles it could need once it is
// filled: the arrays keep their first elements where they are (memory/ShrinkBlock.h).
#include "mesh/MeshBase.h"

namespace XN {
// Keeps the first vtxs vertices and tris triangles (neither above the present counts) of every
// vertex and triangle array; edges and quads stay.
void ShrinkMesh(MeshBase &mesh, Int vtxs, Int tris);
}  // namespace XN
