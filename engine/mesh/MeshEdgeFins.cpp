// MeshBase::createEdgeFins: separate flat-shaded triangles joined along every shared edge by a
// zero-area quad whose two sides carry the normals of the two triangles (the stencil shadow's
// silhouette geometry).
#include <vector>

#include "memory/Memory.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// The corner of triangle t at vertex v (first match), -1 when none.
Int FinCorner(const VecI &t, Int v) { return t.x == v ? 0 : t.y == v ? 1 : t.z == v ? 2 : -1; }

// The two new vertices of triangle t's copies of p and q, in the order the fin takes them: q then
// p when q follows p in t, else p then q.
VecI2 FinSide(const VecI &t, Int tri, Int p, Int q) {
  Int e = FinCorner(t, p), f = FinCorner(t, q);
  return f == (e + 1) % 3 ? VecI2(3 * tri + f, 3 * tri + e) : VecI2(3 * tri + e, 3 * tri + f);
}
}  // namespace

MeshBase &MeshBase::createEdgeFins() {
  quadToTri(2);
  weldVtx(0, 0.000035f, 0.999f, true);
  setAdjacencies(true, true);
  setFaceNormals();

  std::vector<Int> fins;
  for (Int e = edgeCount - 1; e >= 0; e--)
    if (edgeFaces[e].x >= 0 && edgeFaces[e].y >= 0) fins.push_back(e);

  MeshBase out;
  out.create(3 * triCount, 0, triCount, Int(fins.size()), VERTEX_NORMAL | (flag() & (VERTEX_BONES | VERTEX_WEIGHTS)));
  for (Int t = 0; t < triCount; t++) {
    const VecI &tri = triVertices[t];
    const Int corners[3] = {tri.x, tri.y, tri.z};
    for (Int k = 0; k < 3; k++) {
      Int v = 3 * t + k;
      out.position[v] = position[corners[k]];
      out.normal[v] = triNormal[t];
      if (out.bones) out.bones[v] = bones[corners[k]];
      if (out.weights) out.weights[v] = weights[corners[k]];
    }
    out.triVertices[t] = VecI(3 * t, 3 * t + 1, 3 * t + 2);
  }
  for (size_t i = 0; i < fins.size(); i++) {
    const VecI2 &ends = edgeVertices[fins[i]], &faces = edgeFaces[fins[i]];
    VecI2 first = FinSide(triVertices[faces.x], faces.x, ends.x, ends.y), last = FinSide(triVertices[faces.y], faces.y, ends.x, ends.y);
    out.quadVertices[i] = VecI4(first.x, first.y, last.x, last.y);
  }
  Swap(*this, out);
  return *this;
}
}  // namespace XN
