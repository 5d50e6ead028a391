// MeshBase::mergeCoplanarFaces: neighbouring faces that are nearly coplanar and whose union is a
// triangle or a quad merged into one, the vertex on the union's straight side dropped; and the
// test that the dropped vertex's data is what its neighbours interpolate to.
#include <cmath>

#include "geometry/EdgeDist.h"
#include "math/ColorArithmetic.h"
#include "math/Rounding.h"
#include "memory/Memt.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt MergeQuadBit = 0x80000000u;
constexpr Flt MergeEps = 3.5e-5f;
constexpr UInt MergeVertexData = VERTEX_UV0 | VERTEX_UV1 | VERTEX_UV2 | VERTEX_MATERIAL | VERTEX_COLOR;

struct CoplanarMerge {
  MeshBase &m;
  Flt face_cos, nrm_cos, max_length2;
  Bool border_only, limit_length, vertex_data;
  Memt<Bool> tri_keep, quad_keep;

  CoplanarMerge(MeshBase &mesh, Flt face_cos, Flt nrm_cos, Bool border_only, Flt max_length)
      : m(mesh), face_cos(face_cos), nrm_cos(nrm_cos), max_length2(max_length * max_length), border_only(border_only),
        limit_length(max_length >= 0), vertex_data((mesh.flag() & MergeVertexData) != 0) {}

  // The side neighbours of a face reference.
  Int *adj(Int face) { return face >= 0 ? &m.triAdjFaces[face].x : &m.quadAdjFaces[Int(UInt(face) & ~MergeQuadBit)].x; }
  Int sides(Int face) const { return face >= 0 ? 3 : 4; }
  // A live face other than self, named by a reference inside its group; a corner outside the
  // vertices gives a face no neighbours, so a live face's corners can be read.
  Bool live(Int face, Int self) {
    if (face == -1 || face == self) return false;
    if (face >= 0) return face < m.triCount && tri_keep[face];
    Int q = Int(UInt(face) & ~MergeQuadBit);
    return q < m.quadCount && quad_keep[q];
  }
  const Vec &pos(Int v) const { return m.position[v]; }
  Bool normalsAgree(Int a, Int b) const { return !m.normal || nrm_cos <= -1 || Dot(m.normal[a], m.normal[b]) >= nrm_cos; }
  Bool shortEnough(Int a, Int b) const { return !limit_length || Dist2(pos(a), pos(b)) <= max_length2; }
  Bool onSegment(Int x, Int a, Int b) const { return DistPointEdge(pos(x), pos(a), pos(b)) <= MergeEps; }
  Bool dataFits(Int x, Int a, Int b) const { return !vertex_data || !m.vtxDataDiffers(x, a, b); }
  // The side of face n that names from and runs from corner b to corner a.
  Int backSide(Int n, Int from, const Int *nc, Int a, Int b) {
    Int w = sides(n);
    const Int *na = adj(n);
    for (Int k = 0; k < w; k++)
      if (na[k] == from && nc[(k + 1) % w] == a && nc[k] == b) return k;
    return -1;
  }
  // The faces across n's sides name into instead of n; n is dropped.
  void absorb(Int n, Int into) {
    const Int *na = adj(n);
    for (Int k = 0; k < sides(n); k++) {
      Int y = na[k];
      if (y == -1 || y == into || y == n) continue;
      Int *ya = adj(y);
      for (Int s = 0; s < sides(y); s++)
        if (ya[s] == n) ya[s] = into;
    }
    if (n >= 0)
      tri_keep[n] = false;
    else
      quad_keep[Int(UInt(n) & ~MergeQuadBit)] = false;
  }

  // One triangle into triangle i across side s; false when the rules refuse.
  Bool mergeTri(Int i, Int s) {
    Int *ic = &m.triVertices[i].x, *ia = &m.triAdjFaces[i].x, n = ia[s];
    if (n < 0 || !live(n, i) || Dot(m.triNormal[i], m.triNormal[n]) < face_cos) return false;
    const Int *nc = &m.triVertices[n].x;
    Int p = ic[s], x = ic[(s + 1) % 3], ai = ic[(s + 2) % 3];
    Int j = backSide(n, i, nc, p, x);
    if (j < 0) return false;
    Int an = nc[(j + 2) % 3];
    const Int *na = adj(n);
    if (!normalsAgree(ai, an)) return false;
    if (border_only && (ia[(s + 1) % 3] != -1 || na[(j + 2) % 3] != -1)) return false;
    if (!onSegment(x, ai, an) || !shortEnough(p, an) || !shortEnough(ai, an) || !dataFits(x, ai, an)) return false;
    ic[(s + 1) % 3] = an;
    ia[s] = na[(j + 1) % 3];
    absorb(n, i);
    return true;
  }

  // One face into quad l across side f; false when the rules refuse.
  Bool mergeQuad(Int l, Int f) {
    Int code = Int(UInt(l) | MergeQuadBit), *y = &m.quadVertices[l].x, *la = &m.quadAdjFaces[l].x, n = la[f];
    if (!live(n, code)) return false;
    Int w = sides(n);
    const Int *nc = n >= 0 ? &m.triVertices[n].x : &m.quadVertices[Int(UInt(n) & ~MergeQuadBit)].x;
    const Vec &ln = m.quadNormal[l], &nn = n >= 0 ? m.triNormal[n] : m.quadNormal[Int(UInt(n) & ~MergeQuadBit)];
    if (Dot(ln, nn) < face_cos) return false;
    Int y0 = y[f], y1 = y[(f + 1) % 4], y2 = y[(f + 2) % 4], y3 = y[(f + 3) % 4];
    Int i = backSide(n, code, nc, y0, y1);
    if (i < 0) return false;
    const Int *na = adj(n);
    Int n2 = nc[(i + 2) % w], n3 = w == 4 ? nc[(i + 3) % 4] : -1;
    if (!normalsAgree(y2, n2) || !normalsAgree(y3, n2)) return false;
    if (w == 4 && (!normalsAgree(y2, n3) || !normalsAgree(y3, n3))) return false;
    if (border_only && (la[(f + 1) % 4] != -1 || la[(f + 3) % 4] != -1)) return false;
    if (border_only && w == 4 && (na[(i + 1) % 4] != -1 || na[(i + 3) % 4] != -1)) return false;
    if (!shortEnough(n2, y2) || !shortEnough(n2, y3)) return false;
    if (w == 4 && (!shortEnough(n3, y2) || !shortEnough(n3, y3))) return false;
    if (w == 4) {
      if (!onSegment(y0, y3, n2) || !onSegment(y1, y2, n3) || !dataFits(y0, y3, n2) || !dataFits(y1, y2, n3)) return false;
      y[f] = n2, y[(f + 1) % 4] = n3;
      la[f] = na[(i + 2) % 4];
    } else if (onSegment(y0, y3, n2) && DistPointPlane(pos(n2), pos(y1), CrossN(ln, pos(y1) - pos(y2))) <= MergeEps) {
      if (border_only && na[(i + 1) % 3] != -1) return false;
      y[f] = n2;
      la[f] = na[(i + 2) % 3];
    } else if (onSegment(y1, y2, n2) && DistPointPlane(pos(n2), pos(y0), CrossN(ln, pos(y3) - pos(y0))) <= MergeEps &&
               (!border_only || na[(i + 2) % 3] == -1)) {
      y[(f + 1) % 4] = n2;
      la[f] = na[(i + 1) % 3];
    } else {
      return false;
    }
    absorb(n, code);
    return true;
  }

  void run() {
    for (Int i = 0; i < m.triCount; i++)
      for (Int s = 2; tri_keep[i] && s >= 0; s--)
        if (mergeTri(i, s)) s = 3;  // examined again from side 2
    for (Int l = 0; l < m.quadCount; l++)
      for (Int f = 3; quad_keep[l] && f >= 0; f--)
        if (mergeQuad(l, f)) f = 4;
  }
};

Memt<Bool> &AllTrue(Memt<Bool> &flags, Int count) {
  flags.setNum(count);
  for (Int i = 0; i < count; i++) flags[i] = true;
  return flags;
}
}  // namespace

Bool MeshBase::vtxDataDiffers(Int x, Int a, Int b) const {
  if (!position || UInt(x) >= UInt(vertexCount) || UInt(a) >= UInt(vertexCount) || UInt(b) >= UInt(vertexCount)) return false;
  Flt d = Dist(position[a], position[b]);
  if (!(d > MergeEps)) return false;
  Flt t = Dist(position[x], position[a]) / d;
  if (material) {
    const Byte *ma = &material[a].x, *mb = &material[b].x, *mx = &material[x].x;
    for (Int c = 0; c < 4; c++) {
      Int blend = RoundInt((Flt(mb[c]) - Flt(ma[c])) * t + Flt(ma[c]));
      if (std::abs(Int(mx[c]) - blend) > 5) return true;
    }
  }
  if (color) {
    Color blend = Lerp(color[a], color[b], t), cx = color[x];
    if (std::abs(cx.r - blend.r) > 3 || std::abs(cx.g - blend.g) > 3 || std::abs(cx.b - blend.b) > 3 || std::abs(cx.a - blend.a) > 3)
      return true;
  }
  for (const Vec2 *uv : {uv0, uv1, uv2})
    if (uv && Dist2(uv[x], uv[a] + (uv[b] - uv[a]) * t) > 1e-4f) return true;
  return false;
}

MeshBase &MeshBase::mergeCoplanarFaces(Flt face_cos, Flt nrm_cos, Bool border_only, Flt max_length) {
  setAdjacencies(true, false);
  setFaceNormals();
  exclude(EDGE_FACES | TRI_ADJ_EDGES | QUAD_ADJ_EDGES);
  CoplanarMerge merge(*this, face_cos, nrm_cos, border_only, max_length);
  AllTrue(merge.tri_keep, triCount);
  AllTrue(merge.quad_keep, quadCount);
  if (position) merge.run();
  exclude(EDGE_ALL | (MESH_ADJACENCY & ~VERTEX_DUPLICATE));
  keepTris(merge.tri_keep);
  keepQuads(merge.quad_keep);
  return removeUnusedVtxs(true);
}
}  // namespace XN
