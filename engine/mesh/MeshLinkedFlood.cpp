// MeshBase::linkedFaces and linkedVtxs: a flood over the vertices sharing faces, without
// recursion.
#include "memory/GroupIndex.h"
#include "memory/Memory.h"
#include "memory/Memt.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// The vertices reached from start vertices through the faces around each (linkVtxFace), one
// byte each: the faces' lists hold three or four entries a face, where the lists of neighbouring
// vertices would need six or twelve and a pass dropping repeats.
class LinkedFlood {
 public:
  explicit LinkedFlood(const MeshBase &m) : mesh_(m), visited_(AllocZero<Byte>(m.vertexCount)) { m.linkVtxFace(around_); }
  ~LinkedFlood() { Free(visited_); }
  LinkedFlood(const LinkedFlood &) = delete;
  LinkedFlood &operator=(const LinkedFlood &) = delete;

  Bool visited(Int v) const { return v >= 0 && visited_[v]; }
  // Marks v and everything connected to it; each list taken from its end to its front.
  void from(Int v) {
    if (visited_[v]) return;
    visited_[v] = 1;
    Memt<Int> pending;  // 16384 entries inline
    pending.New() = v;
    while (pending.elms()) {
      const IndexGroup &list = around_.group[pending.last()];
      pending.removeLast();
      for (Int i = list.elms - 1; i >= 0; i--) {
        const Int face = list.elm[i], n = face >= 0 ? 3 : 4;
        const Int *corner = face >= 0 ? &mesh_.triVertices[face].x : &mesh_.quadVertices[Int(UInt(face) & 0x7FFFFFFFu)].x;
        Int w[4];
        Bool inside = true;  // a face with a corner outside the vertices joins nothing
        for (Int c = 0; c < n; c++) inside &= (w[c] = mesh_.mappedCorner(corner[c])) >= 0;
        for (Int c = n - 1; c >= 0 && inside; c--)
          if (!visited_[w[c]]) {
            visited_[w[c]] = 1;
            pending.New() = w[c];
          }
      }
    }
  }

 private:
  const MeshBase &mesh_;
  GroupIndex around_;
  Byte *visited_;
};
}  // namespace

void MeshBase::linkedFaces(Int face, Memp<Int> faces) const {
  faces.clear();
  const Bool tri = face >= 0;
  const Int index = tri ? face : Int(UInt(face) & 0x7FFFFFFFu);
  if (tri ? !(index < triCount && triVertices) : !(index < quadCount && quadVertices)) return;
  const Int *corner = tri ? &triVertices[index].x : &quadVertices[index].x;
  LinkedFlood flood(*this);
  for (Int i = tri ? 2 : 3; i >= 0; i--)
    if (Int v = mappedCorner(corner[i]); v >= 0) flood.from(v);
  auto reached = [&](const Int *c, Int n) {
    for (Int i = 0; i < n; i++)
      if (flood.visited(mappedCorner(c[i]))) return true;
    return false;
  };
  for (Int t = (triVertices ? triCount : 0) - 1; t >= 0; t--)
    if (reached(&triVertices[t].x, 3)) faces.New() = t;
  for (Int q = (quadVertices ? quadCount : 0) - 1; q >= 0; q--)
    if (reached(&quadVertices[q].x, 4)) faces.New() = Int(UInt(q) | 0x80000000u);
}

void MeshBase::linkedVtxs(Int vtx, Memp<Int> vtxs) const {
  vtxs.clear();
  const Int start = mappedCorner(vtx);
  if (start < 0) return;
  LinkedFlood flood(*this);
  flood.from(start);
  for (Int i = 0; i < vertexCount; i++)
    if (flood.visited(mappedCorner(i))) vtxs.New() = i;
}
}  // namespace XN
