// MeshBase::copyVtx, unweldVtx and boneRemap: whole vertices copied, corners given vertices of
// their own, bone bytes renumbered.
#include "memory/Memory.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// Vertex i of src (null: none, all defaults) into vertex d of dest.
void CopyVertex(const MeshBase *src, Int i, MeshBase &dest, Int d) {
  // Walking the table of arrays covers each vertex array dest has, and an array that src lacks
  // gets the same defaults as a null src.
  for (const MeshArray &a : MeshArrays) {
    if (a.group != MeshElementGroup::VERTEX || !a.in(dest)) continue;
    // Widened before the multiplication, so the byte offset of a high vertex does not overflow
    // Int.
    Byte *to = static_cast<Byte *>(a.in(dest)) + Long(d) * a.elm_size;
    if (CPtr from = src ? a.in(*src) : nullptr) {
      Copy(to, static_cast<const Byte *>(from) + Long(i) * a.elm_size, a.elm_size);
    } else if (a.flag == VERTEX_WEIGHTS) {
      *reinterpret_cast<VecB4 *>(to) = VecB4(255, 0, 0, 0);
    } else if (a.flag == VERTEX_COLOR) {
      SetMem(to, 255, a.elm_size);
    } else if (a.flag == VERTEX_DUPLICATE) {
      *reinterpret_cast<Int *>(to) = d;
    } else {
      Zero(to, a.elm_size);
    }
  }
}
}  // namespace

void MeshBase::copyVtx(Int i, MeshBase &dest, Int dest_i) const {
  if (UInt(i) < UInt(vertexCount) && UInt(dest_i) < UInt(dest.vertexCount)) CopyVertex(this, i, dest, dest_i);
}

MeshBase &MeshBase::unweldVtx() {
  // One new vertex for each corner: a mesh of one triangle and one quad gets 3 + 4 = 7.
  Long corners = 2 * Long(edgeCount) + 3 * Long(triCount) + 4 * Long(quadCount);
  MeshBase r;
  r.create(Int(CheckedBytes(corners, 1)), edgeCount, triCount, quadCount, flag() & ~VERTEX_DUPLICATE);
  r.copyEdges(*this).copyTris(*this).copyQuads(*this);
  Int next = 0;
  // next runs on through the three calls, so edge corners take the first vertices, then triangles,
  // then quads. A corner outside the old vertices still uses up a vertex, filled with defaults,
  // while its index becomes -1.
  auto give = [&](Int *index, Long count) {
    for (Long k = 0; index && k < count; k++, next++) {
      Bool inside = UInt(index[k]) < UInt(vertexCount);
      CopyVertex(inside ? this : nullptr, index[k], r, next);
      index[k] = inside ? next : -1;
    }
  };
  give(r.edgeVertices ? &r.edgeVertices[0].x : nullptr, 2 * Long(edgeCount));
  give(r.triVertices ? &r.triVertices[0].x : nullptr, 3 * Long(triCount));
  give(r.quadVertices ? &r.quadVertices[0].x : nullptr, 4 * Long(quadCount));
  // Swapped only at the end, since CopyVertex reads the old arrays until the last corner is done.
  Swap(*this, r);
  return *this;
}

MeshBase &MeshBase::boneRemap(const Memp<Byte> &remap) {
  if (!bones) return *this;
  for (Int i = vertexCount - 1; i >= 0; i--)
    for (Int k = 3; k >= 0; k--) {
      Byte &b = (&bones[i].x)[k];
      if (!b) continue;
      // A byte holds the bone number plus 1, with 0 for none: byte 3 is bone 2, and if remap[2] is
      // 5 it becomes 6. Bones mapped to 255 or past the end of remap become 0; weights stay as
      // they are.
      Int old = b - 1;
      Byte m = old < remap.elms() ? *remap[old] : 255;
      b = m == 255 ? 0 : Byte(m + 1);
    }
  return *this;
}
}  // namespace XN
