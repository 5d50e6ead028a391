// MeshBase::optimize: triangles in vertex-cache order, then the vertices renumbered by first use.
#include "memory/Memt.h"
#include "memory/Remap.h"
#include "mesh/CacheOrderFaces.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
void OptimizeFaceOrder(MeshBase &m) {
  m.quadToTri(2);
  m.exclude(MESH_ADJACENCY);
  // The largest count let through, 1431655765, has 4294967295 corners, which still fits 32
  // unsigned bits. Corners are checked before adjacency is built from them.
  if (!m.triVertices || m.triCount <= 0 || m.triCount >= 1431655766 || !CornersInside(&m.triVertices[0].x, Long(m.triCount) * 3, m.vertexCount)) return;
  m.setAdjacencies(true, false);
  if (!m.triAdjFaces) return;
  Memt<UInt> remap;
  remap.setNum(m.triCount);
  if (!CacheOrderFaces(reinterpret_cast<const UInt *>(m.triVertices), UInt(m.triCount), reinterpret_cast<const UInt *>(m.triAdjFaces), nullptr, remap.data(), 12, 7))
    return;
  MeshBase ordered;
  ordered.triCount = m.triCount;
  ordered.include(TRI_VERTICES);
  // remap is read from new place to old triangle, the opposite direction to renumber in
  // OptimizeVertexOrder.
  for (Int n = 0; n < m.triCount; n++) ordered.triVertices[n] = m.triVertices[remap[n]];
  SwapMeshGroup(m, ordered, MeshElementGroup::TRI);
}

// Numbers vertices as the triangles, then the quads, first name them: corners 5,2,7 and 2,7,1 give
// 5->0, 2->1, 7->2, 1->3.
void OptimizeVertexOrder(MeshBase &m) {
  Memt<Int> renumber;
  renumber.setNum(m.vertexCount);
  for (Int &n : renumber) n = -1;
  Int next = 0;
  auto use = [&](const Int *corners, Long count) {
    for (Long i = 0; i < count; i++) {
      // A corner outside the vertices ends the whole step while only the local table has been
      // written, so the mesh stays as it was.
      if (UInt(corners[i]) >= UInt(m.vertexCount)) return false;
      if (renumber[corners[i]] < 0) renumber[corners[i]] = next++;
    }
    return true;
  };
  if (m.triVertices && !use(&m.triVertices[0].x, Long(m.triCount) * 3)) return;
  if (m.quadVertices && !use(&m.quadVertices[0].x, Long(m.quadCount) * 4)) return;
  Bool moves = false;
  for (Int v = 0; v < m.vertexCount; v++) {
    // Vertices no face names, including those used by edges alone, follow in their old order. This
    // makes renumber a full permutation, so no vertex is lost and no two share a place.
    if (renumber[v] < 0) renumber[v] = next++;
    moves |= renumber[v] != v;
  }
  if (!moves) return;
  MeshBase moved;
  moved.vertexCount = m.vertexCount;
  moved.include(m.flag() & VERTEX_ALL);
  for (Int v = 0; v < m.vertexCount; v++) m.copyVtx(v, moved, renumber[v]);
  SwapMeshGroup(m, moved, MeshElementGroup::VERTEX);
  // The duplicate map stores vertex indices as its values, so it is renumbered like the corner
  // arrays.
  if (m.duplicate) RemapIndexes(renumber, m.duplicate, m.vertexCount);
  if (m.edgeVertices) RemapIndexes(renumber, &m.edgeVertices[0].x, m.edgeCount * 2);
  if (m.triVertices) RemapIndexes(renumber, &m.triVertices[0].x, m.triCount * 3);
  if (m.quadVertices) RemapIndexes(renumber, &m.quadVertices[0].x, m.quadCount * 4);
}
}  // namespace

// Faces go first because the vertex numbering follows the triangle order.
MeshBase &MeshBase::optimize(Bool faces, Bool vertexes) {
  if (faces) OptimizeFaceOrder(*this);
  if (vertexes && vertexCount > 0) OptimizeVertexOrder(*this);
  return *this;
}
}  // namespace XN
