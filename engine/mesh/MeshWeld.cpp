// MeshBase::weldVtx: equal vertices stored once, elements renumbered to the survivors.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/Tri.h"
#include "memory/Memc.h"
#include "memory/Memory.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshVertexMatch.h"

namespace XN {
namespace {
// For every vertex the earliest equal representative (itself when none). The candidates are
// found among the vertices sorted by x; vertices without a finite x stand alone.
void FindRepresentatives(const MeshBase &m, const VertexMatch &equal, Memc<Int> &rep) {
  Int n = m.vertexCount;
  rep.setNum(n);
  Memc<Int> by_x;
  for (Int i = 0; i < n; i++) {
    rep[i] = i;
    if (std::isfinite(m.position[i].x)) by_x.add(i);
  }
  auto x_of = [&](Int i) { return m.position[i].x; };
  std::sort(by_x.begin(), by_x.end(), [&](Int a, Int b) { return x_of(a) < x_of(b) || (x_of(a) == x_of(b) && a < b); });
  for (Int i = 0; i < n; i++) {  // in index order, so every earlier vertex is settled
    if (!std::isfinite(x_of(i))) continue;
    Flt lo = x_of(i) - equal.pos_eps;
    Int *first = std::lower_bound(by_x.begin(), by_x.end(), lo, [&](Int a, Flt x) { return x_of(a) < x; });
    for (Int *j = first; j != by_x.end() && x_of(*j) <= x_of(i) + equal.pos_eps; j++)
      if (*j < rep[i] && rep[*j] == *j && equal(*j, i)) rep[i] = *j;
  }
}

// Copies the listed elements of group g from src into dest (elements 0, 1, ...) for every array
// of the group dest has; an array src lacks gives zero.
void CopyListed(MeshBase &dest, const MeshBase &src, MeshGroup g, const Memc<Int> &listed) {
  for (const MeshArray &a : MeshArrays) {
    if (a.group != g) continue;
    Byte *d = static_cast<Byte *>(a.in(dest));
    const Byte *s = static_cast<const Byte *>(a.in(src));
    if (!d) continue;
    for (Int k = 0; k < listed.elms(); k++) Copy(d + Long(k) * a.elm_size, s ? s + Long(listed[k]) * a.elm_size : nullptr, a.elm_size);
  }
}

// A triangle made of a quad's corners when some of them merged.
struct QuadPart {
  VecI corners;  // old vertex indices, in the quad's winding
  Int quad;
};

Int RemapCorner(const Memc<Int> &remap, Int c) { return UInt(c) < UInt(remap.elms()) ? remap[c] : -1; }
Bool ThreeApart(Int a, Int b, Int c) { return a != b && b != c && a != c; }
}  // namespace

MeshBase &MeshBase::weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate) {
  if (!(pos_eps >= 0) || !position) return *this;
  VertexMatch equal(*this, flag, pos_eps, nrm_cos);
  Memc<Int> rep, remap, kept_vtx;
  FindRepresentatives(*this, equal, rep);
  remap.setNum(vertexCount);
  for (Int i = 0; i < vertexCount; i++)
    if (rep[i] == i) {
      remap[i] = kept_vtx.elms();
      kept_vtx.add(i);
    }
  if (kept_vtx.elms() == vertexCount) return exclude(MESH_ADJACENCY);
  for (Int i = 0; i < vertexCount; i++) remap[i] = remap[rep[i]];

  exclude(MESH_ADJACENCY);
  UInt has = this->flag();
  MeshBase r;
  r.create(kept_vtx.elms(), 0, 0, 0, has & VERTEX_ALL);
  CopyListed(r, *this, MeshGroup::VERTEX, kept_vtx);

  // Quads: kept with four corners apart, else the first triple of three apart as a triangle.
  Memc<Int> kept_quads;
  Memc<QuadPart> parts;
  for (Int q = 0; q < quadCount; q++) {
    const VecI4 &v = quadVertices[q];
    Int x = RemapCorner(remap, v.x), y = RemapCorner(remap, v.y), z = RemapCorner(remap, v.z), w = RemapCorner(remap, v.w);
    if (ThreeApart(x, y, z) && w != x && w != y && w != z) {
      kept_quads.add(q);
      continue;
    }
    const VecI triples[4] = {VecI(v.x, v.y, v.w), VecI(v.x, v.y, v.z), VecI(v.y, v.z, v.w), VecI(v.z, v.w, v.x)};
    for (const VecI &t : triples)
      if (ThreeApart(RemapCorner(remap, t.x), RemapCorner(remap, t.y), RemapCorner(remap, t.z))) {
        parts.add({t, q});
        break;
      }
  }
  r.quadCount = kept_quads.elms();
  r.include(has & QUAD_ALL);
  CopyListed(r, *this, MeshGroup::QUAD, kept_quads);

  // Triangles: kept with three corners apart (and an area when asked), then those of quads.
  Memc<Int> kept_tris;
  for (Int t = 0; t < triCount; t++) {
    const VecI &v = triVertices[t];
    if (!ThreeApart(RemapCorner(remap, v.x), RemapCorner(remap, v.y), RemapCorner(remap, v.z))) continue;
    kept_tris.add(t);
  }
  r.triCount = kept_tris.elms() + parts.elms();
  UInt tri_flags = has & TRI_ALL;
  if (parts.elms()) {
    tri_flags |= TRI_VERTICES;
    if (has & QUAD_NORMAL) tri_flags |= TRI_NORMAL;
    if (has & QUAD_FLAG) tri_flags |= TRI_FLAG;
    if (has & QUAD_ID) tri_flags |= TRI_ID;
  }
  r.include(tri_flags);
  CopyListed(r, *this, MeshGroup::TRI, kept_tris);
  for (Int k = 0; k < parts.elms(); k++) {
    Int t = kept_tris.elms() + k, q = parts[k].quad;
    r.triVertices[t] = parts[k].corners;
    if (r.triNormal) r.triNormal[t] = quadNormal ? quadNormal[q] : Vec(0, 0, 0);
    if (r.triFlag) r.triFlag[t] = quadFlag ? quadFlag[q] : 0;
    if (r.triId) r.triId[t] = quadId ? quadId[q] : -1;
  }
  for (Int t = 0; t < r.triCount; t++) {
    VecI &v = r.triVertices[t];
    v = VecI(RemapCorner(remap, v.x), RemapCorner(remap, v.y), RemapCorner(remap, v.z));
  }
  for (Int q = 0; q < r.quadCount; q++) {
    VecI4 &v = r.quadVertices[q];
    v = VecI4(RemapCorner(remap, v.x), RemapCorner(remap, v.y), RemapCorner(remap, v.z), RemapCorner(remap, v.w));
  }

  Memc<Int> kept_edges;
  for (Int e = 0; e < edgeCount; e++)
    if (RemapCorner(remap, edgeVertices[e].x) != RemapCorner(remap, edgeVertices[e].y)) kept_edges.add(e);
  r.edgeCount = kept_edges.elms();
  r.include(has & EDGE_ALL);
  CopyListed(r, *this, MeshGroup::EDGE, kept_edges);
  for (Int e = 0; e < r.edgeCount; e++) {
    VecI2 &v = r.edgeVertices[e];
    v = VecI2(RemapCorner(remap, v.x), RemapCorner(remap, v.y));
  }

  if (remove_degenerate) {
    Memc<Int> with_area;
    for (Int t = 0; t < r.triCount; t++) {
      const VecI &v = r.triVertices[t];
      if (UInt(v.x) >= UInt(r.vertexCount) || UInt(v.y) >= UInt(r.vertexCount) || UInt(v.z) >= UInt(r.vertexCount)) continue;
      Tri tri;
      tri.set(r.position[v.x], r.position[v.y], r.position[v.z]);
      if (tri.valid()) with_area.add(t);
    }
    if (with_area.elms() != r.triCount) {
      MeshBase faces;
      faces.create(0, 0, with_area.elms(), 0, r.flag() & TRI_ALL);
      CopyListed(faces, r, MeshGroup::TRI, with_area);
      r.exclude(TRI_ALL);
      for (const MeshArray &a : MeshArrays)
        if (a.group == MeshGroup::TRI) std::swap(a.in(r), a.in(faces));
      std::swap(r.triCount, faces.triCount);
    }
  }
  Swap(this, &r, Int(sizeof(MeshBase)));
  return *this;
}
}  // namespace XN
