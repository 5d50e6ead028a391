// MeshSimplify: pricing a collapse (quadrics and planes) and the tests a collapse must pass
// (no sliver or turned triangle, no torn seam, attributes within their tolerances).
#include <emmintrin.h>

#include <cmath>

#include "geometry/Tri.h"
#include "geometry/TriBlend.h"
#include "math/Angles.h"
#include "memory/Memt.h"
#include "mesh/BoneWeights.h"
#include "mesh/MeshSimplify.h"
#include "mesh/SimplifyCorner.h"

namespace XN {
namespace {
constexpr Flt SimplifyAttrEps = 3.5e-5f;

Bool SameWithin(const Vec2 &a, const Vec2 &b) { return std::fabs(a.x - b.x) <= SimplifyAttrEps && std::fabs(a.y - b.y) <= SimplifyAttrEps; }
Bool SameWithin(const Vec &a, const Vec &b) {
  return std::fabs(a.x - b.x) <= SimplifyAttrEps && std::fabs(a.y - b.y) <= SimplifyAttrEps && std::fabs(a.z - b.z) <= SimplifyAttrEps;
}
// Whether a channel of p differs from k0 w.x + k1 w.y + k2 w.z (lane by lane, summed left to
// right as Vec4's operators do) by more than limit: the largest difference's test, where a NaN
// difference is passed over (fmax) and so never counts.
Bool SimplifyChannelsDiffer(const Vec4 &p, const Vec4 &k0, const Vec4 &k1, const Vec4 &k2, const Vec &w, Flt limit) {
  const __m128 blend = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&k0.x), _mm_set1_ps(w.x)), _mm_mul_ps(_mm_loadu_ps(&k1.x), _mm_set1_ps(w.y))),
                                  _mm_mul_ps(_mm_loadu_ps(&k2.x), _mm_set1_ps(w.z)));
  const __m128 difference = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(_mm_loadu_ps(&p.x), blend));
  return _mm_movemask_ps(_mm_cmpgt_ps(difference, _mm_set1_ps(limit))) != 0;
}

// The bone influences of a (1 - t) and b (t) packed again; out of line, as its list is large.
[[gnu::noinline]] void SimplifyLerpBones(const MeshSimplify::Corner &a, const MeshSimplify::Corner &b, Flt t, VecB4 &bones, VecB4 &weights) {
  Flt s = 1 - t;
  Memt<BoneWeight, 8192 * Int(sizeof(BoneWeight))> list;
  const Byte *ab = &a.bones.x, *aw = &a.weights.x, *bb = &b.bones.x, *bw = &b.weights.x;
  for (Int k = 0; k < 4; k++) list.New() = {ab[k], aw[k] * s};
  for (Int k = 0; k < 4; k++) list.New() = {bb[k], bw[k] * t};
  PackBoneWeights(list, bones, weights);
}

// The components of c named in f blended from a (1 - t) to b (t); normals normalised, bone
// influences packed again. Inline in keepsAttributes, its one caller.
[[gnu::always_inline]] inline void SimplifyCornerLerp(MeshSimplify::Corner &c, const MeshSimplify::Corner &a, const MeshSimplify::Corner &b, Flt t, UInt f) {
  Flt s = 1 - t;
  if (f & VERTEX_UV0) c.uv0 = a.uv0 * s + b.uv0 * t;
  if (f & VERTEX_UV1) c.uv1 = a.uv1 * s + b.uv1 * t;
  if (f & VERTEX_UV2) c.uv2 = a.uv2 * s + b.uv2 * t;
  if (f & VERTEX_COLOR) c.color = a.color * s + b.color * t;
  if (f & VERTEX_MATERIAL) c.material = a.material * s + b.material * t;
  if (f & VERTEX_POSITION2) c.position2 = a.position2 * s + b.position2 * t;
  if (f & VERTEX_SIZE) c.size = a.size * s + b.size * t;
  if (f & VERTEX_NORMAL) {
    c.normal = a.normal * s + b.normal * t;
    c.normal.normalize();
  }
  if (f & (VERTEX_BONES | VERTEX_WEIGHTS)) SimplifyLerpBones(a, b, t, c.bones, c.weights);
}
}  // namespace

// Two coefficients to an SSE2 lane pair: each lane the plain double sum.
MeshSimplify::Quadric &MeshSimplify::Quadric::operator+=(const Quadric &q) {
  for (Int i = 0; i < 10; i += 2) _mm_storeu_pd(coef + i, _mm_add_pd(_mm_loadu_pd(coef + i), _mm_loadu_pd(q.coef + i)));
  return *this;
}

MeshSimplify::Quadric &MeshSimplify::Quadric::operator/=(Dbl divisor) {
  for (Dbl &v : coef) v /= divisor;
  return *this;
}

Dbl MeshSimplify::Quadric::value(const Vec &p) const {
  const auto &[aa, ab, ac, ad, bb, bc, bd, cc, cd, dd] = coef;
  Dbl x = p.x, y = p.y, z = p.z;
  return aa * x * x + 2 * ab * x * y + 2 * ac * x * z + 2 * ad * x + bb * y * y + 2 * bc * y * z + 2 * bd * y + cc * z * z + 2 * cd * z + dd;
}

void MeshSimplify::Vertex::merge(Vertex &b) {
  quadric += b.quadric;
  if (planes.elms() < b.planes.elms()) Swap(planes, b.planes);  // the longer list takes the shorter one's planes
  b.planes.prefetchDel();  // while the planes merge
  planes.takeDistinct(b.planes);
  b.planes.del();
}

// uv0 runs across the triangle: e1 = t1.x*tex_u + t1.y*tex_v and e2 = t2.x*tex_u + t2.y*tex_v.
void MeshSimplify::setTexGradients(Int slot) {
  const Triangle &t = tris[slot];
  TriangleSides &side = sides[slot];
  if (!(side.flag & VERTEX_UV0)) return;  // else the corners are kept
  const Corner *corner = corners[slot].corner;
  const Vec &p0 = vtx_pos[t.vtx[0]];
  Vec e1 = vtx_pos[t.vtx[1]] - p0, e2 = vtx_pos[t.vtx[2]] - p0;
  Vec2 t1 = corner[1].uv0 - corner[0].uv0, t2 = corner[2].uv0 - corner[0].uv0;
  Vec2 d1 = t1, d2 = t2;
  d1.normalize();
  d2.normalize();
  if (std::fabs(d1.x * d2.y - d1.y * d2.x) > SimplifyAttrEps) {
    Flt det = t1.x * t2.y - t1.y * t2.x;
    side.tex_u = (e1 * t2.y - e2 * t1.y) / det;
    side.tex_v = (e2 * t1.x - e1 * t2.x) / det;
  } else {
    side.tex_u = side.tex_v = Vec(0, 0, 0);
  }
}

// The largest distance of p to the planes of a and b; a NaN distance is passed over.
Flt MeshSimplify::planeError(Int a, Int b, const Vec &p) const { return vtxs[b].planes.largestDistance(p, vtxs[a].planes.largestDistance(p, 0)); }

Dbl MeshSimplify::collapseCost(Int a, Int b) const {
  Vec pos;
  return collapseCost(a, b, pos, nullptr);
}

Dbl MeshSimplify::collapseCost(Int a, Int b, Vec &pos, Flt *fraction, Bool *either_way, Bool priced) const {
  if (either_way) *either_way = true;
  const Vertex &va = vtxs[a], &vb = vtxs[b];
  const Vec &pa = vtx_pos[a], &pb = vtx_pos[b];
  Quadric q = va.quadric;
  q += vb.quadric;
  const auto &[aa, ab, ac, ad, bb, bc, bd, cc, cd, dd] = q.coef;
  Dbl det = aa * (bb * cc - bc * bc) - ab * (ab * cc - bc * ac) + ac * (ab * bc - bb * ac);
  Bool both_border = va.border && vb.border;
  if (det == 0 || both_border) {
    // The ends and the midpoint; ties go to a, then to b.
    const Vec candidate[3] = {pa, pb, (pa + pb) * 0.5f};
    const Flt where[3] = {0, 1, 0.5f};
    Int best = 0;
    Dbl error = 0;
    for (Int i = 0; i < 3; i++) {
      Dbl e = mode == SIMPLIFY_PLANE_MAX ? Dbl(planeError(a, b, candidate[i])) : q.value(candidate[i]);
      if (i == 0 || e < error) {
        best = i;
        error = e;
      }
      if (either_way && e != e) *either_way = false;  // the first NaN tried would win or lose by order
    }
    pos = candidate[best];
    if (fraction) *fraction = where[best];
    return both_border ? error + border_penalty : error;
  }
  // The minimiser of the quadric: [aa ab ac; ab bb bc; ac bc cc] p = -(ad, bd, cd), by Cramer.
  Dbl rx = -ad, ry = -bd, rz = -cd;
  Dbl x = (rx * (bb * cc - bc * bc) - ab * (ry * cc - bc * rz) + ac * (ry * bc - bb * rz)) / det;
  Dbl y = (aa * (ry * cc - bc * rz) - rx * (ab * cc - bc * ac) + ac * (ab * rz - ry * ac)) / det;
  Dbl z = (aa * (bb * rz - ry * bc) - ab * (ab * rz - ry * ac) + rx * (ab * bc - bb * ac)) / det;
  pos = Vec(Flt(x), Flt(y), Flt(z));
  if (fraction) {
    Vec dir = pb - pa;
    Flt len2 = Dot(dir, dir);
    Flt f = len2 > 0 ? Dot(pos - pa, dir) / len2 : 0;
    *fraction = f > 0 ? (f < 1 ? f : 1) : 0;
  }
  if (!priced) return 0;
  return mode == SIMPLIFY_PLANE_MAX ? Dbl(planeError(a, b, pos)) : q.value(pos);
}

Dbl MeshSimplify::keptEdgeCost(Int a, Int other, Bool a_first) {
  KeptCost &found = kept.data()[other];
  if (found.mark == collapse_mark) return found.cost;
  Vec pos;
  Bool either_way;
  Dbl cost = a_first ? collapseCost(a, other, pos, nullptr, &either_way) : collapseCost(other, a, pos, nullptr, &either_way);
  if (either_way) found = {cost, collapse_mark};
  return cost;
}

// Whether moving vertex x to pos makes a sliver or turns a triangle of x against its normal at
// the start; triangles holding the edge to other are collected in shared instead.
Bool MeshSimplify::wouldFlip(const Vec &pos, Int other, Int x) {
  const Vertex &v = vtxs[x];
  for (Int e = v.adj_count - 1; e >= 0; e--) {
    const Adjacent &entry = adj[v.adj_start + e];
    const Triangle &t = tris[entry.tri()];
    if (!t.alive) continue;
    Int c1 = t.vtx[(entry.corner() + 1) % 3], c2 = t.vtx[(entry.corner() + 2) % 3];
    if (c1 == other || c2 == other) {
      Int s = shared.elms() - 1;
      while (s >= 0 && shared[s] != entry.tri()) s--;
      if (s < 0) shared.add(entry.tri());
      continue;
    }
    // The records of the ends, which the collapse prices again if it is made (and their kept
    // costs, which it looks up first), start loading.
    for (Int end : {c1, c2}) {
      const char *record = reinterpret_cast<const char *>(vtxs.data() + end);
      _mm_prefetch(record, _MM_HINT_T0);
      _mm_prefetch(record + sizeof(Vertex) - 1, _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char *>(kept.data() + end), _MM_HINT_T0);
    }
    if (SimplifyCornerFails(vtx_pos[c1] - pos, vtx_pos[c2] - pos, t.normal)) return true;
  }
  return false;
}

// Whether the triangles of x (vertex a) that do not hold b can take a's corner moved to pos:
// each needs a partner across the collapsed edge with the same material set and, with
// texture coordinates, the same uv0 at a and texture directions that agree (else a seam or a
// material boundary would tear). The corner it will carry (its latest in pending) is blended
// along the edge and compared with what the old surface had at pos.
Bool MeshSimplify::keepsAttributes(Int a, Int b, const Vec &pos, Flt t, Int x) {
  const Vertex &v = vtxs[x];
  for (Int e = v.adj_count - 1; e >= 0; e--) {
    const Adjacent &entry = adj[v.adj_start + e];
    const Triangle &tri = tris[entry.tri()];
    if (!tri.alive) continue;
    Int c = entry.corner();
    if (tri.vtx[c == 2 ? 0 : c + 1] == b || tri.vtx[c == 0 ? 2 : c - 1] == b) continue;
    const TriangleSides &side = sides[entry.tri()];
    Int partner = -1, i = 0;
    for (Int s = shared.elms() - 1; s >= 0 && partner < 0; s--) {
      const Triangle &cand = tris[shared[s]];
      const TriangleSides &cand_side = sides[shared[s]];
      if (cand_side.material_set != side.material_set) continue;
      for (i = 0; i < 3 && cand.vtx[i] != a; i++) {
      }
      if (i == 3) continue;
      if (side.flag & VERTEX_UV0) {  // then the corners are kept
        if (!SameWithin(corners[shared[s]].corner[i].uv0, corners[entry.tri()].corner[c].uv0)) continue;
        if (Dot(side.tex_u, cand_side.tex_u) < 0 || Dot(side.tex_v, cand_side.tex_v) < 0) continue;
      }
      partner = shared[s];
    }
    if (partner < 0) return false;
    if (!corners.elms()) continue;
    Int j = i == 2 ? 0 : i + 1;
    if (tris[partner].vtx[j] != b) j = i == 0 ? 2 : i - 1;

    const Corners &mine = corners[entry.tri()];
    const Corner &own = mine.corner[c], *across = corners[partner].corner;
    UInt f = side.flag;
    pending_at[entry.tri()] = pending.elms();
    Corner &p = pending.New();
    p = own;
    if ((f & VERTEX_NORMAL) && !SameWithin(own.normal, across[i].normal)) f &= ~VERTEX_NORMAL;  // a hard edge at a
    SimplifyCornerLerp(p, own, across[j], t, f);

    f &= check;
    if (!f) continue;
    // BarycentricWeights in the triangle as it stands (its normal as Tri::set makes it).
    const Vec now[3] = {vtx_pos[tri.vtx[0]], vtx_pos[tri.vtx[1]], vtx_pos[tri.vtx[2]]};
    Vec w = TriBlendCorners(pos, now, CrossN(now[0] - now[2], now[1] - now[0]), false);
    const Corner *k = mine.corner;
    auto blend = [&](auto Corner::*field) { return k[0].*field * w.x + k[1].*field * w.y + k[2].*field * w.z; };
    if ((f & VERTEX_UV0) && Dist2(blend(&Corner::uv0), p.uv0) > max_uv2) return false;
    if ((f & VERTEX_UV1) && Dist2(blend(&Corner::uv1), p.uv1) > max_uv2) return false;
    if ((f & VERTEX_UV2) && Dist2(blend(&Corner::uv2), p.uv2) > max_uv2) return false;
    if ((f & VERTEX_COLOR) && SimplifyChannelsDiffer(p.color, k[0].color, k[1].color, k[2].color, w, max_color)) return false;
    if ((f & VERTEX_MATERIAL) && SimplifyChannelsDiffer(p.material, k[0].material, k[1].material, k[2].material, w, max_material)) return false;
    if ((f & VERTEX_NORMAL) && CosAngle(blend(&Corner::normal), p.normal) < min_normal_cos) return false;
  }
  return true;
}
}  // namespace XN
