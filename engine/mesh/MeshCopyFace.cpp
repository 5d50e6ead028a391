// MeshBase::copyFace: the sub-mesh of selected elements and exactly the vertices they use.
#include <algorithm>

#include "memory/Memory.h"
#include "memory/Memt.h"
#include "memory/Remap.h"
#include "memory/Selection.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// Marks in used the vertices of every selected element (indices outside the record are skipped).
void MarkFaceVertices(Memt<Bool> &used, const Int *corners, Int per_element, Int elements, const Memp<Bool> &is) {
  // An absent index array marks nothing. Otherwise the array is read as flat Ints: triangle 2 has
  // its corners at 6, 7 and 8.
  if (!corners) return;
  for (Int e = 0; e < elements; e++)
    if (IsSelected(is, e))
      for (Int k = 0; k < per_element; k++)
        if (Int v = corners[Long(e) * per_element + k]; UInt(v) < UInt(used.elms())) used[v] = true;
}
}  // namespace

MeshBase &MeshBase::copyFace(MeshBase &dest, const Memp<Bool> &edge_is, const Memp<Bool> &tri_is, const Memp<Bool> &quad_is, UInt flag_and) const {
  Memt<Bool> used;
  used.setNum(vertexCount);
  // Marking only ever sets true, so all entries must start as false.
  ZeroN(used.data(), used.elms());
  MarkFaceVertices(used, reinterpret_cast<const Int *>(edgeVertices), 2, edgeCount, edge_is);
  MarkFaceVertices(used, reinterpret_cast<const Int *>(triVertices), 3, triCount, tri_is);
  MarkFaceVertices(used, reinterpret_cast<const Int *>(quadVertices), 4, quadCount, quad_is);

  MeshBase temp;
  // Only arrays both asked for and present are made. Adjacency is left out because it names faces
  // and edges by their old numbers.
  temp.create(CountSelected(used), CountSelected(edge_is), CountSelected(tri_is), CountSelected(quad_is), flag_and & flag() & ~UInt(MESH_ADJACENCY));
  temp.copyVtxs(*this, used).copyEdges(*this, edge_is).copyTris(*this, tri_is).copyQuads(*this, quad_is);

  Memt<Int> remap;
  SetRemap(remap, used, std::max(vertexCount, 0));
  // The copied elements still hold old vertex numbers. With vertices 1, 3 and 4 used, the remap
  // gives 0, 1 and 2, so triangle (1, 3, 4) becomes (0, 1, 2).
  RemapIndexes(remap, reinterpret_cast<Int *>(temp.edgeVertices), temp.edgeCount * 2);
  RemapIndexes(remap, reinterpret_cast<Int *>(temp.triVertices), temp.triCount * 3);
  RemapIndexes(remap, reinterpret_cast<Int *>(temp.quadVertices), temp.quadCount * 4);
  // The result is built aside and swapped in last, so dest may be this mesh itself.
  Swap(dest, temp);
  return dest;
}
}  // namespace XN
