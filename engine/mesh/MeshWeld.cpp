// MeshBase::weldVtx, weldVtxXY and weldVtxValues: equal vertices stored once, or made to share
// their data. Equality is the duplicate map's; every pass is one linear walk.
#include <emmintrin.h>

#include "memory/Memc.h"
#include "memory/Memt.h"
#include "memory/Remap.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// A triangle made of a quad's corners when some of them merged.
struct WeldQuadPart {
  VecI corners;  // old vertex indices, in the quad's winding
  Int quad;
};

Int WeldCorner(const Memt<Int> &remap, Int c) { return UInt(c) < UInt(remap.elms()) ? remap[c] : -1; }
Bool WeldApart(Int a, Int b, Int c) { return a != b && b != c && a != c; }
}  // namespace

MeshBase &MeshBase::weldVtx(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate) {
  return pos_eps >= 0 ? setDuplicates(flag, pos_eps, nrm_cos).weldDuplicates(remove_degenerate) : *this;
}
MeshBase &MeshBase::weldVtxXY(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate) {
  return pos_eps >= 0 ? setDuplicatesXY(flag, pos_eps, nrm_cos).weldDuplicates(remove_degenerate) : *this;
}
MeshBase &MeshBase::weldVtxCopies(const Int *copy_of, UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate) {
  return pos_eps >= 0 ? setDuplicatesCopies(copy_of, flag, pos_eps, nrm_cos).weldDuplicates(remove_degenerate) : *this;
}

MeshBase &MeshBase::weldDuplicates(Bool remove_degenerate) {
  if (!duplicate) return exclude(MESH_ADJACENCY);
  // Nothing to weld when every vertex is its own representative (found before any list is made,
  // four vertices a step).
  Int own = 0;
  for (__m128i at = _mm_setr_epi32(0, 1, 2, 3);
       own + 4 <= vertexCount && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(duplicate + own)), at)) == 0xFFFF;
       own += 4)
    at = _mm_add_epi32(at, _mm_set1_epi32(4));
  while (own < vertexCount && duplicate[own] == own) own++;
  if (own == vertexCount) return exclude(MESH_ADJACENCY);
  Memt<Int> remap;
  remap.setNum(vertexCount);
  Int kept = 0;
  for (Int i = 0; i < vertexCount; i++) remap[i] = duplicate[i] == i ? kept++ : -1;
  for (Int i = 0; i < vertexCount; i++) remap[i] = remap[duplicate[i]];  // a duplicate names a representative

  Memt<Bool> is;
  is.setNum(vertexCount);
  for (Int i = 0; i < vertexCount; i++) is[i] = duplicate[i] == i;
  exclude(MESH_ADJACENCY);
  UInt has = this->flag();
  MeshBase r;
  r.create(kept, 0, 0, 0, has);
  CopyMeshGroup(r, *this, MeshElementGroup::VERTEX, Memp<Bool>(is));

  // Quads: kept with four corners apart, else the first triple of three apart as a triangle.
  Memc<WeldQuadPart> parts;
  is.setNum(quadCount);
  Int kept_quads = 0;
  for (Int q = 0; q < quadCount; q++) {
    const VecI4 &v = quadVertices[q];
    VecI4 c = v;
    RemapIndexes(remap, &c.x, 4);
    is[q] = WeldApart(c.x, c.y, c.z) && c.w != c.x && c.w != c.y && c.w != c.z;
    if (is[q]) {
      kept_quads++;
      continue;
    }
    const VecI triples[4] = {VecI(v.x, v.y, v.w), VecI(v.x, v.y, v.z), VecI(v.y, v.z, v.w), VecI(v.z, v.w, v.x)};
    for (const VecI &t : triples)
      if (WeldApart(WeldCorner(remap, t.x), WeldCorner(remap, t.y), WeldCorner(remap, t.z))) {
        parts.add({t, q});
        break;
      }
  }
  r.quadCount = kept_quads;
  r.include(has & QUAD_ALL);
  CopyMeshGroup(r, *this, MeshElementGroup::QUAD, Memp<Bool>(is));
  if (r.quadVertices) RemapIndexes(remap, &r.quadVertices[0].x, kept_quads * 4);

  // Triangles: kept with three corners apart, then those of quads.
  is.setNum(triCount);
  Int kept_tris = 0;
  for (Int t = 0; t < triCount; t++) {
    const VecI &v = triVertices[t];
    kept_tris += (is[t] = WeldApart(WeldCorner(remap, v.x), WeldCorner(remap, v.y), WeldCorner(remap, v.z))) ? 1 : 0;
  }
  UInt tri_flags = has & TRI_ALL;
  if (parts.elms()) {
    tri_flags |= TRI_VERTICES;
    if (has & QUAD_NORMAL) tri_flags |= TRI_NORMAL;
    if (has & QUAD_FLAG) tri_flags |= TRI_FLAG;
    if (has & QUAD_ID) tri_flags |= TRI_ID;
  }
  r.triCount = kept_tris + parts.elms();
  r.include(tri_flags);
  CopyMeshGroup(r, *this, MeshElementGroup::TRI, Memp<Bool>(is));
  for (Int k = 0; k < parts.elms(); k++) {
    Int t = kept_tris + k, q = parts[k].quad;
    r.triVertices[t] = parts[k].corners;
    if (r.triNormal) r.triNormal[t] = quadNormal ? quadNormal[q] : Vec(0, 0, 0);
    if (r.triFlag) r.triFlag[t] = quadFlag ? quadFlag[q] : 0;
    if (r.triId) r.triId[t] = quadId ? quadId[q] : -1;
  }
  if (r.triVertices) RemapIndexes(remap, &r.triVertices[0].x, r.triCount * 3);

  // Edges: kept when their ends stay apart (an end outside the vertices counts as -1).
  is.setNum(edgeCount);
  Int kept_edges = 0;
  for (Int e = 0; e < edgeCount; e++)
    kept_edges += (is[e] = WeldCorner(remap, edgeVertices[e].x) != WeldCorner(remap, edgeVertices[e].y)) ? 1 : 0;
  r.edgeCount = kept_edges;
  r.include(has & EDGE_ALL);
  CopyMeshGroup(r, *this, MeshElementGroup::EDGE, Memp<Bool>(is));
  if (r.edgeVertices) RemapIndexes(remap, &r.edgeVertices[0].x, kept_edges * 2);

  if (remove_degenerate) r.removeDegenerateFaces();
  Swap(*this, r);
  return *this;
}

MeshBase &MeshBase::weldVtxValues(UInt flag, Flt pos_eps, Flt nrm_cos, Bool remove_degenerate) {
  UInt f = flag & this->flag();
  setDuplicates(0, pos_eps, nrm_cos);
  if (!duplicate) return *this;
  Memt<Int> count;
  count.setNum(vertexCount);
  for (Int i = 0; i < vertexCount; i++) count[i] = 0;
  for (Int i = 0; i < vertexCount; i++) count[duplicate[i]]++;

  // Sums into each representative, then every vertex takes its representative's result.
  auto share = [&](auto *values, UInt bit, auto finish) {
    if (!(f & bit)) return;
    for (Int i = vertexCount - 1; i >= 0; i--)
      if (Int r = duplicate[i]; r != i) values[r] += values[i];
    for (Int i = 0; i < vertexCount; i++)
      if (duplicate[i] == i) finish(values[i], count[i]);
    for (Int i = 0; i < vertexCount; i++) values[i] = values[duplicate[i]];
  };
  auto normalise = [](Vec &v, Int) { v.normalize(); };
  auto mean = [](auto &v, Int n) { v /= Flt(n); };
  auto take = [&](auto *values, UInt bit) {
    if (f & bit)
      for (Int i = 0; i < vertexCount; i++) values[i] = values[duplicate[i]];
  };
  take(position, VERTEX_POSITION);
  share(normal, VERTEX_NORMAL, normalise);
  share(tangent, VERTEX_TANGENT, normalise);
  share(binormal, VERTEX_BINORMAL, normalise);
  share(position2, VERTEX_POSITION2, mean);
  share(uv0, VERTEX_UV0, mean);
  share(uv1, VERTEX_UV1, mean);
  share(uv2, VERTEX_UV2, mean);
  share(size, VERTEX_SIZE, mean);
  if ((f & VERTEX_BONES) && (f & VERTEX_WEIGHTS)) {
    take(bones, VERTEX_BONES);
    take(weights, VERTEX_WEIGHTS);
  }
  if ((f & VERTEX_POSITION) && remove_degenerate) removeDegenerateFaces();
  return *this;
}
}  // namespace XN
