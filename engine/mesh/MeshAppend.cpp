// MeshBase elements appended one at a time, and the side tests of edges against faces.
#include <algorithm>

#include "memory/Memory.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// Grows every present array of the group by one zeroed element, and the group's index (or
// position) array, made zeroed when absent; then the count grows. Returns the new element's
// index.
Int AppendElement(MeshBase &mesh, MeshElementGroup group, UInt main_flag) {
  Int &count = MeshElementCount(mesh, group);
  Int n = std::max(count, 0);
  Long grown = Long(n) + 1;
  for (const MeshArray &a : MeshArrays) {
    if (a.group != group) continue;
    Ptr &data = a.in(mesh);
    if (!data && a.flag != main_flag) continue;
    Ptr p = data;
    ReallocZero(p, Int(CheckedBytes(grown, a.elm_size)), data ? Int(CheckedBytes(n, a.elm_size)) : 0);
    data = p;
  }
  count = Int(grown);
  return n;
}
}  // namespace

MeshBase &MeshBase::addVtx(const Vec &pos) {
  exclude(VERTEX_DUPLICATE);
  Int i = AppendElement(*this, MeshElementGroup::VERTEX, VERTEX_POSITION);  // first: the arrays move
  position[i] = pos;
  return *this;
}

MeshBase &MeshBase::addEdge(const VecI2 &edge) {
  exclude(MESH_ADJACENCY & ~UInt(VERTEX_DUPLICATE));
  Int i = AppendElement(*this, MeshElementGroup::EDGE, EDGE_VERTICES);
  edgeVertices[i] = edge;
  if (edgeFlag) edgeFlag[i] = 2;
  return *this;
}

MeshBase &MeshBase::addTri(const VecI &tri) {
  exclude(MESH_ADJACENCY & ~UInt(VERTEX_DUPLICATE));
  Int i = AppendElement(*this, MeshElementGroup::TRI, TRI_VERTICES);
  triVertices[i] = tri;
  return *this;
}

MeshBase &MeshBase::addQuad(const VecI4 &quad) {
  exclude(MESH_ADJACENCY & ~UInt(VERTEX_DUPLICATE));
  Int i = AppendElement(*this, MeshElementGroup::QUAD, QUAD_VERTICES);
  quadVertices[i] = quad;
  return *this;
}

namespace {
Int EdgeSideOf(const VecI2 &edge, const Int *corner, Int corners) {
  Int side = -1;
  for (Int k = 0; k < corners; k++) {
    Int a = corner[k], b = corner[(k + 1) % corners];
    if (a == edge.x && b == edge.y) return 1;
    if (a == edge.y && b == edge.x) side = 0;
  }
  return side;
}
}  // namespace

Int EdgeFaceSide(const VecI2 &edge, const VecI &tri) { return EdgeSideOf(edge, &tri.x, 3); }
Int EdgeFaceSide(const VecI2 &edge, const VecI4 &quad) { return EdgeSideOf(edge, &quad.x, 4); }
}  // namespace XN
