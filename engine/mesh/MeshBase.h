#pragma once
// The geometry of a mesh part, so far in its least form: the vertex count and positions, then
// the triangles and quads as vertex indices. The arrays belong to whoever filled them (the mesh
// code that will own them is still to come); a count of 0 goes with a null array. Not shared
// between threads while it changes.
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
struct MeshBase {
  Int vtxs = 0;
  Vec *pos = nullptr;  // vtxs positions
  Int tris = 0;
  VecI *tri = nullptr;  // three vertex indices per triangle
  Int quads = 0;
  VecI4 *quad = nullptr;  // four vertex indices per quad
};
}  // namespace XN
