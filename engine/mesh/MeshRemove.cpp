// MeshBase removal: elements kept by selection, by index or by list, unused vertices and inner
// edges dropped, isolated faces thinned out.
#include "memory/Memt.h"
#include "memory/Remap.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// These arrays refer to edges and faces by index, so they go stale once such a group is
// renumbered. VERTEX_DUPLICATE is spared because KeepGroup leaves the vertices as they are.
constexpr UInt FaceEdgeAdjacency = MESH_ADJACENCY & ~VERTEX_DUPLICATE;

// Exactly count flags: those of is, false where is has none.
const Memp<Bool> &FlagsFor(const Memp<Bool> &is, Int count, Memt<Bool> &own, Memp<Bool> &out) {
  // With a matching count out refers to the caller's flags and own stays unused; otherwise out
  // refers to own, which must therefore outlive it.
  if (is.elms() == count) return out = is;
  own.setNum(count);
  // A short selection drops the tail: 3 flags for 5 elements leave elements 3 and 4 false. Surplus
  // flags are ignored.
  for (Int i = 0; i < count; i++) own[i] = i < is.elms() && *is[i];
  return out = own;
}

// Keeps the selected elements of a group of edges, triangles or quads.
MeshBase &KeepGroup(MeshBase &m, MeshElementGroup group, const Memp<Bool> &is) {
  Int count = MeshElementCount(m, group), kept = 0;
  Memt<Bool> own;
  Memp<Bool> flags;
  FlagsFor(is, count, own, flags);
  for (Int i = 0; i < count; i++) kept += *flags[i] ? 1 : 0;
  // Nothing is dropped, so the indices still hold and the adjacency can stay.
  if (kept == count) return m;
  m.exclude(FaceEdgeAdjacency);
  UInt group_flag = group == MeshElementGroup::EDGE ? EDGE_ALL : group == MeshElementGroup::TRI ? TRI_ALL : QUAD_ALL;
  MeshBase r;
  // The count comes before include, which makes the arrays for that many elements. The flags are
  // read after the exclude above, so the dropped adjacency is not made again.
  MeshElementCount(r, group) = kept;
  r.include(m.flag() & group_flag);
  CopyMeshGroup(r, m, group, flags);
  SwapMeshGroup(m, r, group);
  return m;
}

// All flags true but the listed indices inside count.
void ClearListed(Memt<Bool> &flags, Int count, const Memp<Int> &list, Bool quads) {
  flags.setNum(count);
  for (Int i = 0; i < count; i++) flags[i] = true;
  for (Int k = 0; k < list.elms(); k++) {
    Int face = *list[k];
    Bool quad = face < 0;  // bit 31 names a quad
    if (quads != quad) continue;
    Int i = Int(UInt(face) & 0x7FFFFFFFu);
    // The mask leaves i non-negative, so only the upper bound needs a test.
    if (i < count) flags[i] = false;
  }
}

// A corner fails if it lies outside the remap, negative values included through the unsigned
// compare, or if its vertex was dropped, which the remap marks with a negative entry.
Bool AllIn(const Memt<Int> &remap, const Int *corners, Int n) {
  for (Int k = 0; k < n; k++)
    if (UInt(corners[k]) >= UInt(remap.elms()) || remap[corners[k]] < 0) return false;
  return true;
}

// Selects the elements of a group whose corners all stay, copies them into r and renumbers them.
template <typename V> void KeepCornersIn(MeshBase &r, const MeshBase &m, MeshElementGroup group, V *MeshBase::*corners, const Memt<Int> &remap) {
  // The corners are read as consecutive Ints from x on, so V must consist of nothing but its
  // corner indices: 3 for VecI, 4 for VecI4.
  constexpr Int n = Int(sizeof(V) / sizeof(Int));
  Int count = MeshElementCount(m, group), kept = 0;
  const V *v = m.*corners;
  Memt<Bool> is;
  is.setNum(count);
  for (Int i = 0; i < count; i++) kept += (is[i] = v && AllIn(remap, &v[i].x, n)) ? 1 : 0;
  MeshElementCount(r, group) = kept;
  UInt group_flag = group == MeshElementGroup::EDGE ? EDGE_ALL : group == MeshElementGroup::TRI ? TRI_ALL : QUAD_ALL;
  r.include(m.flag() & group_flag);
  CopyMeshGroup(r, m, group, Memp<Bool>(is));
  // The copied corners still carry old numbers. Keeping vertices 0, 2 and 3 of four maps them to
  // 0, 1 and 2, so triangle (0, 2, 3) becomes (0, 1, 2), while (0, 1, 2) was dropped with vertex
  // 1.
  if (V *out = r.*corners) RemapIndexes(remap, &out[0].x, kept * n);
}
}  // namespace

MeshBase &MeshBase::keepEdges(const Memp<Bool> &is) { return KeepGroup(*this, MeshElementGroup::EDGE, is); }
MeshBase &MeshBase::keepTris(const Memp<Bool> &is) { return KeepGroup(*this, MeshElementGroup::TRI, is); }
MeshBase &MeshBase::keepQuads(const Memp<Bool> &is) { return KeepGroup(*this, MeshElementGroup::QUAD, is); }

MeshBase &MeshBase::keepVtxs(const Memp<Bool> &is) {
  // Vertices, edges and faces may all be renumbered here, so no adjacency survives, vertex
  // duplicates included.
  exclude(MESH_ADJACENCY);
  Memt<Bool> own;
  Memp<Bool> flags;
  FlagsFor(is, vertexCount, own, flags);
  Memt<Int> remap;
  SetRemap(remap, flags, vertexCount);
  Int kept = 0;
  for (Int i = 0; i < vertexCount; i++) kept += remap[i] >= 0 ? 1 : 0;
  MeshBase r;
  r.vertexCount = kept;
  r.include(flag() & VERTEX_ALL);
  CopyMeshGroup(r, *this, MeshElementGroup::VERTEX, flags);
  KeepCornersIn(r, *this, MeshElementGroup::EDGE, &MeshBase::edgeVertices, remap);
  KeepCornersIn(r, *this, MeshElementGroup::TRI, &MeshBase::triVertices, remap);
  KeepCornersIn(r, *this, MeshElementGroup::QUAD, &MeshBase::quadVertices, remap);
  // The result is built apart because the copies above still read the old arrays and counts of
  // this mesh.
  Swap(*this, r);
  return *this;
}

MeshBase &MeshBase::removeVtx(Int i) {
  if (UInt(i) >= UInt(vertexCount)) return *this;
  Memt<Bool> flags;
  ClearListed(flags, vertexCount, Memp<Int>(i), false);
  return keepVtxs(flags);
}
MeshBase &MeshBase::removeVtxs(const Memp<Int> &vtxs) {
  if (!vtxs.elms()) return *this;
  Memt<Bool> flags;
  flags.setNum(vertexCount);
  for (Int i = 0; i < vertexCount; i++) flags[i] = true;
  for (Int k = 0; k < vtxs.elms(); k++)
    if (UInt(*vtxs[k]) < UInt(vertexCount)) flags[*vtxs[k]] = false;
  return keepVtxs(flags);
}

MeshBase &MeshBase::removeEdge(Int i) {
  if (UInt(i) >= UInt(edgeCount)) return *this;
  Memt<Bool> flags;
  ClearListed(flags, edgeCount, Memp<Int>(i), false);
  return keepEdges(flags);
}
// An empty list returns before the cleanup, so vertices that were already unused stay even with
// remove_unused_vtxs set.
MeshBase &MeshBase::removeEdges(const Memp<Int> &edges, Bool remove_unused_vtxs) {
  if (!edges.elms()) return *this;
  Memt<Bool> flags;
  ClearListed(flags, edgeCount, edges, false);
  keepEdges(flags);
  return remove_unused_vtxs ? removeUnusedVtxs(true) : *this;
}

// A negative i is refused because bit 31 would make removeFace take it for a quad.
MeshBase &MeshBase::removeTri(Int i) { return i >= 0 ? removeFace(i) : *this; }
MeshBase &MeshBase::removeQuad(Int i) { return i >= 0 ? removeFace(Int(UInt(i) | 0x80000000u)) : *this; }
MeshBase &MeshBase::removeFace(Int face) { return removeFaces(Memp<Int>(face), false); }
MeshBase &MeshBase::removeFaces(const Memp<Int> &faces, Bool remove_unused_vtxs) {
  if (!faces.elms()) return *this;
  Memt<Bool> flags;
  ClearListed(flags, triCount, faces, false);
  keepTris(flags);
  // Removing triangles does not renumber quads, so the quad entries of the list still hold for
  // this second pass.
  ClearListed(flags, quadCount, faces, true);
  keepQuads(flags);
  return remove_unused_vtxs ? removeUnusedVtxs(true) : *this;
}

MeshBase &MeshBase::removeUnusedVtxs(Bool edges_use_vtxs) {
  Memt<Bool> used;
  used.setNum(vertexCount);
  for (Int i = 0; i < vertexCount; i++) used[i] = false;
  // The count is a Long so that three or four corners per face cannot overflow Int. A null array
  // marks nothing.
  auto mark = [&](const Int *corners, Long count) {
    for (Long k = 0; corners && k < count; k++)
      if (UInt(corners[k]) < UInt(vertexCount)) used[corners[k]] = true;
  };
  mark(triVertices ? &triVertices[0].x : nullptr, Long(triCount) * 3);
  mark(quadVertices ? &quadVertices[0].x : nullptr, Long(quadCount) * 4);
  if (edges_use_vtxs) mark(edgeVertices ? &edgeVertices[0].x : nullptr, Long(edgeCount) * 2);
  Int kept = 0;
  for (Int i = 0; i < vertexCount; i++) kept += used[i] ? 1 : 0;
  if (kept == vertexCount) return *this;
  // Dropped edges take the faces' references to them along.
  if (!edges_use_vtxs) exclude(EDGE_ALL | TRI_ADJ_EDGES | QUAD_ADJ_EDGES);
  MeshBase r;
  r.vertexCount = kept;
  r.include(flag() & VERTEX_ALL & ~VERTEX_DUPLICATE);
  CopyMeshGroup(r, *this, MeshElementGroup::VERTEX, Memp<Bool>(used));
  Memt<Int> remap;
  SetRemap(remap, used, vertexCount);
  // Only corner values change; edges and faces keep their own indices, so their adjacency stays
  // valid, unlike in keepVtxs. Every corner inside the vertices was marked above and so has a new
  // number.
  if (edgeVertices) RemapIndexes(remap, &edgeVertices[0].x, edgeCount * 2);
  if (triVertices) RemapIndexes(remap, &triVertices[0].x, triCount * 3);
  if (quadVertices) RemapIndexes(remap, &quadVertices[0].x, quadCount * 4);
  SwapMeshGroup(*this, r, MeshElementGroup::VERTEX);
  return *this;
}

MeshBase &MeshBase::removeInnerEdges() {
  if (!edgeFlag) return *this;
  Memt<Bool> outer;
  outer.setNum(edgeCount);
  // An edge is inner when both low bits are set: flags 3 and 7 go, flags 0, 1 and 2 stay.
  for (Int e = 0; e < edgeCount; e++) outer[e] = (edgeFlag[e] & 3) != 3;
  keepEdges(outer);
  return removeUnusedVtxs(true);
}

// Faces with a neighbour always stay; isolated ones are spread evenly by a running counter. With
// keep_fraction 0.5 it goes 0.75 (drop), 1.25 (keep, back to 0.25), 0.75 (drop), so every second
// one stays. Triangles and quads share the counter, so the fraction holds over both together.
MeshBase &MeshBase::thinIsolatedFaces(Flt keep_fraction) {
  setAdjacencies(true, false);
  Flt counter = 0.25f;
  auto thin = [&](Memt<Bool> &keep, Int count, const Int *adjacent, Int sides) {
    keep.setNum(count);
    for (Int f = count - 1; f >= 0; f--) {
      Bool isolated = true;
      // The test is for -1 exactly, since a quad neighbour has bit 31 set and is negative too.
      for (Int k = 0; k < sides && isolated; k++) isolated = adjacent[Long(f) * sides + k] == -1;
      keep[f] = true;
      if (!isolated) continue;
      counter += keep_fraction;
      if (counter >= 1)
        counter -= 1;
      else
        keep[f] = false;
    }
  };
  Memt<Bool> tris, quads;
  thin(tris, triCount, triAdjFaces ? &triAdjFaces[0].x : nullptr, 3);
  thin(quads, quadCount, quadAdjFaces ? &quadAdjFaces[0].x : nullptr, 4);
  // Both selections are finished before this, because keepTris may drop the face adjacency that
  // thin reads for the quads.
  return keepTris(tris).keepQuads(quads);
}
}  // namespace XN
