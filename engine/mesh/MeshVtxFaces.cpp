// MeshBase::vtxFaces: the faces around every vertex.
#include "memory/GroupIndex.h"
#include "mesh/MeshBase.h"

namespace XN {
Int MeshBase::mappedCorner(Int c) const {
  if (UInt(c) >= UInt(vertexCount)) return -1;
  if (duplicate) c = duplicate[c];
  // Checked again because the duplicate map's entry may itself lie outside the vertices.
  return UInt(c) < UInt(vertexCount) ? c : -1;
}

// The first walk counts faces per vertex and the second stores them with elms as the write
// position, so both must visit the same corners.
void MeshBase::vtxFaces(GroupIndex &out) const {
  out.create(vertexCount, 0);
  auto each = [&](auto visit) {
    for (Int t = 0; t < triCount && triVertices; t++)
      for (Int c : {triVertices[t].x, triVertices[t].y, triVertices[t].z})
        if (Int v = mappedCorner(c); v >= 0) visit(v, t);
    // Quads are told from triangles by the top bit: quad 2 is stored as 0x80000002.
    for (Int q = 0; q < quadCount && quadVertices; q++)
      for (Int c : {quadVertices[q].x, quadVertices[q].y, quadVertices[q].z, quadVertices[q].w})
        if (Int v = mappedCorner(c); v >= 0) visit(v, Int(UInt(q) | 0x80000000u));
  };
  each([&](Int v, Int) { out.group[v].elms++; });
  out.set();
  each([&](Int v, Int face) {
    IndexGroup &g = out.group[v];
    g.elm[g.elms++] = face;
  });
}
}  // namespace XN
