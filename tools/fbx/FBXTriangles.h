#pragma once
// The triangles of a mesh as the asset import library reads it without its own triangulation
// (one face per FBX polygon): triangles as they are, quads split along the diagonal that keeps
// both halves facing the quad's way (the shorter one when both do), larger polygons by ear
// clipping (mesh/Triangulate.h). Faces of fewer than three corners, or naming a vertex the mesh
// lacks, are left out.
#include <vector>

#include "math/Vec.h"

struct aiMesh;

namespace XN {
void FBXTriangles(const aiMesh &mesh, std::vector<VecI> &triangles);
}  // namespace XN
