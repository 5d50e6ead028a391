// MeshBase::reverse of a list of faces: the faces moved out with their own vertices, turned and
// welded back, so vertices shared with the kept faces split where their data now differ.
#include <algorithm>

#include "memory/Memt.h"
#include "mesh/MeshBase.h"

namespace XN {
MeshBase &MeshBase::reverse(const Memp<Int> &faces) {
  if (faces.elms() <= 0) return *this;
  Memt<Bool> tri_is, quad_is;
  tri_is.setNum(std::max(triCount, 0));
  quad_is.setNum(std::max(quadCount, 0));
  for (Bool &b : tri_is) b = false;
  for (Bool &b : quad_is) b = false;
  for (Int i = 0; i < faces.elms(); i++) {
    Int face = *faces[i], index = face & 0x7FFFFFFF;
    Memt<Bool> &is = face < 0 ? quad_is : tri_is;  // bit 31: a quad
    if (index < is.elms()) is[index] = true;
  }
  MeshBase turned;
  splitFaces(turned, Memp<Bool>(), tri_is, quad_is, ~UInt(MESH_ADJACENCY));
  if (turned.vertexCount || turned.edgeCount || turned.triCount || turned.quadCount) {
    turned.reverse();
    add(turned, 0xFFFFFFFF);
    weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true);
  }
  return *this;
}
}  // namespace XN
