// MeshBase::splitFaces, splitVtxs and splitBone: a selection moved out into a second record.
#include <algorithm>

#include "memory/Memory.h"
#include "memory/Memt.h"
#include "memory/Remap.h"
#include "memory/Selection.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt SplitVertexArrays = 0xF80001FF;  // every vertex array but the duplicate map

// One flag per element: the selection's flag inside both, else outside (the selection's end
// or beyond it).
void SelectionOfCount(Memt<Bool> &out, const Memp<Bool> &is, Int elms, Bool invert) {
  // A negative count gives an empty list.
  out.setNum(std::max(elms, 0));
  for (Int i = 0; i < out.elms(); i++) out[i] = IsSelected(is, i) != invert;
}

// Whether any (or every) corner of element e is flagged in flags; corners outside the vertices
// count as not flagged.
Bool AnyCorner(const Int *corners, Int per_element, Int e, const Memt<Bool> &flags) {
  // The unsigned compare rejects negative indexes too, as they wrap to huge values; the Long
  // product keeps a large element number from overflowing Int.
  for (Int k = 0; k < per_element; k++)
    if (Int v = corners[Long(e) * per_element + k]; UInt(v) < UInt(flags.elms()) && flags[v]) return true;
  return false;
}
Bool EveryCorner(const Int *corners, Int per_element, Int e, const Memt<Bool> &flags) {
  for (Int k = 0; k < per_element; k++)
    if (Int v = corners[Long(e) * per_element + k]; !(UInt(v) < UInt(flags.elms()) && flags[v])) return false;
  return true;
}
void MarkCorners(const Int *corners, Int per_element, Int e, Memt<Bool> &flags) {
  for (Int k = 0; k < per_element; k++)
    if (Int v = corners[Long(e) * per_element + k]; UInt(v) < UInt(flags.elms())) flags[v] = true;
}
}  // namespace

MeshBase &MeshBase::splitFaces(MeshBase &dest, const Memp<Bool> &edge_is, const Memp<Bool> &tri_is, const Memp<Bool> &quad_is, UInt flag) {
  if (&dest == this) return *this;
  // With no selection at all, dest ends up empty and this record keeps everything, including
  // vertices that no face uses.
  if (!edge_is.elms() && !tri_is.elms() && !quad_is.elms()) {
    dest.del();
    return *this;
  }
  Memt<Bool> edges, tris, quads;
  SelectionOfCount(edges, edge_is, edgeCount, false);
  SelectionOfCount(tris, tri_is, triCount, false);
  SelectionOfCount(quads, quad_is, quadCount, false);
  // The copy must come first, because the keep calls below change this record.
  copyFace(dest, edges, tris, quads, flag);
  // The flags are flipped so that a face copied to dest leaves this record and every other face
  // stays.
  for (Memt<Bool> *list : {&edges, &tris, &quads})
    for (Bool &keep : *list) keep = !keep;
  return keepEdges(edges).keepTris(tris).keepQuads(quads).removeUnusedVtxs(true);
}

MeshBase &MeshBase::splitVtxs(MeshBase &dest, const Memp<Bool> &vtx_is, UInt flag) {
  if (&dest == this) return *this;
  dest.del();
  if (!vtx_is.elms()) return *this;
  Memt<Bool> selected, used, edges, tris, quads;
  SelectionOfCount(selected, vtx_is, vertexCount, false);
  // Starting from the selection moves selected vertices even when no element uses them.
  used = selected;
  const Int *ev = reinterpret_cast<const Int *>(edgeVertices), *tv = reinterpret_cast<const Int *>(triVertices),
            *qv = reinterpret_cast<const Int *>(quadVertices);
  // The elements touching a selected vertex, their corners used.
  auto take = [&](Memt<Bool> &taken, const Int *corners, Int per_element, Int count) {
    taken.setNum(std::max(count, 0));
    // The test reads selected, not the growing used, so the selection doesn't spread through
    // neighbours. With triangles (0,1,2) and (1,2,3) and only vertex 0 selected, the first is
    // taken and used becomes 0, 1, 2; the second stays.
    for (Int e = taken.elms() - 1; e >= 0; e--)
      if ((taken[e] = AnyCorner(corners, per_element, e, selected))) MarkCorners(corners, per_element, e, used);
  };
  take(edges, ev, 2, edgeCount);
  take(tris, tv, 3, triCount);
  take(quads, qv, 4, quadCount);

  UInt arrays = flag & this->flag() & ~UInt(MESH_ADJACENCY);
  MeshBase temp;
  temp.create(CountSelected(used), CountSelected(edges), CountSelected(tris), CountSelected(quads),
              arrays & (SplitVertexArrays | EDGE_ALL | TRI_ALL | QUAD_ALL));
  temp.copyVtxs(*this, used).copyEdges(*this, edges).copyTris(*this, tris).copyQuads(*this, quads);
  Memt<Int> remap;
  // The copied elements still hold this record's vertex numbers, so they are renumbered to
  // positions among the used vertices: with 0, 2 and 3 used, corner 3 becomes 2.
  SetRemap(remap, used, used.elms());
  RemapIndexes(remap, reinterpret_cast<Int *>(temp.edgeVertices), temp.edgeCount * 2);
  RemapIndexes(remap, reinterpret_cast<Int *>(temp.triVertices), temp.triCount * 3);
  RemapIndexes(remap, reinterpret_cast<Int *>(temp.quadVertices), temp.quadCount * 4);
  Swap(dest, temp);

  // This record keeps the vertices not moved away, and the corners of the elements whose
  // corners are all unselected.
  Memt<Bool> unselected, keep;
  SelectionOfCount(unselected, vtx_is, vertexCount, true);
  keep.setNum(used.elms());
  // A selected vertex is in used and is never marked again below, so it always leaves. In the
  // example above keep starts as 3 alone, then triangle (1,2,3) adds 1 and 2, which both records
  // then hold.
  for (Int v = 0; v < keep.elms(); v++) keep[v] = !used[v];
  auto keep_corners = [&](const Int *corners, Int per_element, Int count) {
    for (Int e = 0; e < count; e++)
      if (EveryCorner(corners, per_element, e, unselected)) MarkCorners(corners, per_element, e, keep);
  };
  keep_corners(ev, 2, edgeCount);
  keep_corners(tv, 3, triCount);
  keep_corners(qv, 4, quadCount);
  return keepVtxs(keep);
}

MeshBase &MeshBase::splitBone(MeshBase &dest, Int bone, UInt flag) {
  if (&dest == this) return *this;
  if (!bones) {
    dest.del();
    return *this;
  }
  Memt<Bool> belongs, tris, quads;
  belongs.setNum(vertexCount);
  // Only the first bone slot counts, and it is stored one higher than the bone number: bone 2
  // matches a stored 3. A vertex with the bone in a later slot doesn't belong.
  for (Int v = 0; v < vertexCount; v++) belongs[v] = bones[v].x == bone + 1;
  tris.setNum(triCount);
  // One belonging corner is enough to move the whole face.
  for (Int e = 0; e < triCount; e++) tris[e] = AnyCorner(reinterpret_cast<const Int *>(triVertices), 3, e, belongs);
  quads.setNum(quadCount);
  for (Int e = 0; e < quadCount; e++) quads[e] = AnyCorner(reinterpret_cast<const Int *>(quadVertices), 4, e, belongs);
  // The empty edge selection leaves every edge in this record, unless its vertices are all gone
  // from the selection's point of view; edges are never copied to dest.
  return splitFaces(dest, Memp<Bool>(), tris, quads, flag);
}
}  // namespace XN
