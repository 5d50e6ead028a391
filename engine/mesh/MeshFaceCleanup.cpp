// MeshBase::removeDegenerateFaces and removeDuplicateFaces: faces without area, and faces lying
// on the corners of another face.
#include "geometry/FaceEdges.h"
#include "geometry/Quad.h"
#include "geometry/Tri.h"
#include "geometry/TriApart.h"
#include "memory/GroupIndex.h"
#include "memory/Memc.h"
#include "memory/Memt.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt CleanupAdjacency = MESH_ADJACENCY & ~VERTEX_DUPLICATE;

// A triangle cut from a quad that has no area.
struct QuadSplit {
  Int quad;
  VecI corners;
};

Bool CornersIn(const MeshBase &m, const Int *corners, Int n) {
  for (Int k = 0; k < n; k++)
    if (UInt(corners[k]) >= UInt(m.vertexCount)) return false;
  return true;
}
// Tri::valid of the corners: its quick test inline, the exact one where that is not sure.
Bool TriHasArea(const MeshBase &m, Int a, Int b, Int c) {
  if (TriCornersSurelyApart(m.position[a], m.position[b], m.position[c])) return true;
  const Vec p[3] = {m.position[a], m.position[b], m.position[c]};
  return FaceCornersApart(p, 3);
}
Vec TriNormalOf(const MeshBase &m, const VecI &v) {
  return CornersIn(m, &v.x, 3) ? GetNormal(m.position[v.x], m.position[v.y], m.position[v.z]) : Vec(0, 0, 0);
}
}  // namespace

MeshBase &MeshBase::removeDegenerateFaces() {
  if (!position) return *this;
  Memt<Bool> tri_is, quad_is;
  tri_is.setNum(triCount);
  quad_is.setNum(quadCount);
  Int kept_tris = 0, kept_quads = 0;
  auto distinct = [](const VecI &v) { return v.x != v.y && v.y != v.z && v.x != v.z; };
  auto keep_tri = [&](Int t, Bool surely_apart) {  // surely_apart: the prefilter's answer
    const VecI &v = triVertices[t];
    Bool keep = surely_apart ? distinct(v) : !CornersIn(*this, &v.x, 3) || (distinct(v) && TriHasArea(*this, v.x, v.y, v.z));
    kept_tris += (tri_is[t] = keep) ? 1 : 0;
  };
  // Four triangles at a time through the float prefilter; a triangle it leaves open takes the
  // scalar tests.
  Int t = triCount;
  for (; t >= 4; t -= 4) {
    const Int apart = TriCornersSurelyApartFour(position, vertexCount, triVertices + t - 4);
    for (Int k = 3; k >= 0; k--) keep_tri(t - 4 + k, apart >> k & 1);
  }
  while (t > 0) keep_tri(--t, false);
  Memc<QuadSplit> splits;
  for (Int q = quadCount - 1; q >= 0; q--) {
    const VecI4 &v = quadVertices[q];
    Bool keep = !CornersIn(*this, &v.x, 4);
    if (!keep) {
      Quad quad;  // valid reads the corners only
      for (Int k = 0; k < 4; k++) quad.p[k] = position[(&v.x)[k]];
      keep = quad.valid();
    }
    kept_quads += (quad_is[q] = keep) ? 1 : 0;
    if (keep) continue;
    auto add = [&](Int a, Int b, Int c) {
      if (!TriHasArea(*this, a, b, c)) return false;
      splits.add({q, VecI(a, b, c)});
      return true;
    };
    if (add(v.x, v.y, v.w))
      add(v.y, v.z, v.w);
    else if (add(v.x, v.y, v.z))
      add(v.z, v.w, v.x);
    else if (!add(v.y, v.z, v.w))
      add(v.z, v.w, v.x);
  }
  if (kept_tris == triCount && kept_quads == quadCount) return *this;

  exclude(CleanupAdjacency);
  UInt has = flag(), tri_flags = has & TRI_ALL;
  if (splits.elms()) {
    tri_flags |= TRI_VERTICES;
    if (has & QUAD_FLAG) tri_flags |= TRI_FLAG;
    if (has & QUAD_ID) tri_flags |= TRI_ID;
    if (has & QUAD_NORMAL) tri_flags |= TRI_NORMAL;
  }
  MeshBase r;
  r.triCount = kept_tris + splits.elms();
  r.quadCount = kept_quads;
  r.include(tri_flags | (has & QUAD_ALL));
  CopyMeshGroup(r, *this, MeshElementGroup::TRI, Memp<Bool>(tri_is));
  CopyMeshGroup(r, *this, MeshElementGroup::QUAD, Memp<Bool>(quad_is));
  if (r.triNormal && !triNormal)
    for (Int t = 0; t < kept_tris; t++) r.triNormal[t] = TriNormalOf(*this, r.triVertices[t]);
  for (Int k = 0; k < splits.elms(); k++) {
    Int t = kept_tris + k, q = splits[k].quad;
    r.triVertices[t] = splits[k].corners;
    if (r.triFlag) r.triFlag[t] = quadFlag ? quadFlag[q] : 0;
    if (r.triId) r.triId[t] = quadId ? quadId[q] : 0;
    if (r.triNormal) r.triNormal[t] = quadNormal ? quadNormal[q] : TriNormalOf(*this, splits[k].corners);
  }
  SwapMeshGroup(*this, r, MeshElementGroup::TRI);
  SwapMeshGroup(*this, r, MeshElementGroup::QUAD);
  return *this;
}

MeshBase &MeshBase::removeDuplicateFaces(Bool remove_unused_vtxs) {
  GroupIndex around;
  linkVtxFace(around);
  Memt<Bool> tri_is, quad_is;
  tri_is.setNum(triCount);
  quad_is.setNum(quadCount);
  for (Int t = 0; t < triCount; t++) tri_is[t] = true;
  for (Int q = 0; q < quadCount; q++) quad_is[q] = true;
  auto mapped = [&](const Int *corners, Int n, Int *out) {
    for (Int k = 0; k < n; k++) out[k] = mappedCorner(corners[k]);
  };
  auto among = [](Int c, const Int *set, Int n) {  // a corner outside the vertices matches none
    if (c < 0) return false;
    for (Int k = 0; k < n; k++)
      if (set[k] == c) return true;
    return false;
  };
  // How many of a's n corners are among b's m corners.
  auto shared = [&](const Int *a, Int n, const Int *b, Int m) {
    Int count = 0;
    for (Int k = 0; k < n; k++) count += among(a[k], b, m) ? 1 : 0;
    return count;
  };
  auto normal_y = [&](const Int *c, Bool quad) {
    for (Int k = 0; k < (quad ? 4 : 3); k++)
      if (c[k] < 0) return 0.0f;
    return GetNormalU(position[c[0]], position[c[1]], position[c[quad ? 3 : 2]]).y;
  };
  auto corners_of = [&](Int face, Int *out) {
    if (face >= 0) return mapped(&triVertices[face].x, 3, out), 3;
    return mapped(&quadVertices[face & 0x7FFFFFFF].x, 4, out), 4;
  };

  // One pass over the triangles or the quads, from the last; each face looks at the faces
  // listed at its corners, from its last corner and the last listed face.
  auto pass = [&](Bool quads) {
    Memt<Bool> &self_is = quads ? quad_is : tri_is;
    Int n = quads ? 4 : 3;
    for (Int f = self_is.elms() - 1; f >= 0; f--) {
      if (!self_is[f]) continue;
      Int own[4];
      corners_of(quads ? Int(UInt(f) | 0x80000000u) : f, own);
      Flt own_y = normal_y(own, quads);
      for (Int k = n - 1; k >= 0 && self_is[f]; k--) {
        if (own[k] < 0) continue;
        const IndexGroup &g = around.group[own[k]];
        for (Int j = g.elms - 1; j >= 0 && self_is[f]; j--) {
          Int face = g.elm[j], other[4] = {}, o = face & 0x7FFFFFFF;
          Bool other_quad = corners_of(face, other) == 4;
          Memt<Bool> &other_is = other_quad ? quad_is : tri_is;
          if (!other_is[o]) continue;
          if (other_quad != quads) {  // a triangle on three corners of a quad goes
            if (quads ? shared(other, 3, own, 4) == 3 : shared(own, 3, other, 4) == 3) tri_is[quads ? o : f] = false;
          } else if (o != f && (quads ? shared(own, 4, other, 4) >= 3 : shared(other, 3, own, 3) == 3)) {
            if (own_y >= normal_y(other, quads))
              other_is[o] = false;
            else
              self_is[f] = false;
          }
        }
      }
    }
  };
  pass(false);
  pass(true);
  keepTris(tri_is).keepQuads(quad_is);
  return remove_unused_vtxs ? removeUnusedVtxs(true) : *this;
}
}  // namespace XN
