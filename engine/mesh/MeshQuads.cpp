// MeshBase face kinds: quads split into triangle pairs, and pairs of nearly coplanar triangles
// joined into convex quads. A quad (a, b, c, d) always splits into (a, b, d) and (d, b, c).
#include <algorithm>
#include <vector>

#include "geometry/Tri.h"
#include "math/VecGeometry.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt FaceAdjacency = 0xC30800;  // the edges' faces and the faces' neighbours and edges

Int TriCorner(const VecI &t, Int k) { return k == 0 ? t.x : k == 1 ? t.y : t.z; }

// The triangle and quad arrays of a new face section, swapped into mesh (its old ones freed).
void SwapFaceSections(MeshBase &mesh, MeshBase &faces) {
  SwapMeshGroup(mesh, faces, MeshElementGroup::TRI);
  SwapMeshGroup(mesh, faces, MeshElementGroup::QUAD);
}

// A candidate pair for triToQuad: triangle i's side k shared with triangle j, keyed by the
// squared length of that side.
struct QuadCandidate {
  Flt key;
  Int i, j;
};

// The side of triangle i that triangle j holds reversed, tried k from 2 down to 0 and m from 2
// down to 0: A = i's corner k, B = i's corner k + 1, C = i's third corner, D = j's corner off the
// side. False when they share no side.
Bool SharedSide(const VecI &ti, const VecI &tj, Int k, Int &m, Int &a, Int &b, Int &c, Int &d) {
  a = TriCorner(ti, k), b = TriCorner(ti, (k + 1) % 3), c = TriCorner(ti, (k + 2) % 3);
  for (m = 2; m >= 0; m--)
    if (TriCorner(tj, (m + 1) % 3) == a && TriCorner(tj, m) == b) {
      d = TriCorner(tj, (m + 2) % 3);
      return true;
    }
  return false;
}
}  // namespace

MeshBase &MeshBase::quadToTri(Flt cos) {
  if (quadCount <= 0 || cos <= -1) return *this;
  if (triCount > 0 && !triVertices != !quadVertices) return *this;
  if (triCount > 0 && !triNormal && quadNormal) setFaceNormals();
  exclude(FaceAdjacency);

  // Which quads split.
  std::vector<Bool> split(size_t(quadCount), true);
  if (cos <= 1 && quadVertices && position)
    for (Int q = 0; q < quadCount; q++) {
      const VecI4 &v = quadVertices[q];
      split[size_t(q)] = !(Dot(GetNormal(position[v.y], position[v.z], position[v.w]), GetNormal(position[v.x], position[v.y], position[v.w])) >= cos);
    }
  Int splits = Int(std::count(split.begin(), split.end(), true)), old_tris = std::max(triCount, 0);
  UInt quad_flags = flag() & QUAD_ALL;
  UInt tri_flags = (flag() & TRI_ALL) | TRI_VERTICES | (quad_flags & QUAD_NORMAL ? UInt(TRI_NORMAL) : 0u) | (quad_flags & QUAD_FLAG ? UInt(TRI_FLAG) : 0u) |
                   (quad_flags & QUAD_ID ? UInt(TRI_ID) : 0u);
  MeshBase faces;
  faces.create(0, 0, old_tris + 2 * splits, quadCount - splits, tri_flags | quad_flags);
  for (const MeshArray &a : MeshArrays)  // zeros where the old triangles lacked an array
    if (a.group == MeshElementGroup::TRI && a.in(faces)) {
      CPtr from = a.in(*this);
      Byte *to = static_cast<Byte *>(a.in(faces));
      if (from) std::copy_n(static_cast<const Byte *>(from), size_t(old_tris) * size_t(a.elm_size), to);
      else std::fill_n(to, size_t(old_tris) * size_t(a.elm_size), Byte(0));
    }
  Int t = old_tris, kept = 0;
  for (Int q = 0; q < quadCount; q++) {
    const VecI4 v = quadVertices ? quadVertices[q] : VecI4(0, 0, 0, 0);
    if (split[size_t(q)]) {
      faces.triVertices[t] = VecI(v.x, v.y, v.w);
      faces.triVertices[t + 1] = VecI(v.w, v.y, v.z);
      for (Int k = t; k < t + 2; k++) {
        if (faces.triNormal) faces.triNormal[k] = quadNormal ? quadNormal[q] : Vec(0, 0, 0);
        if (faces.triFlag) faces.triFlag[k] = quadFlag ? quadFlag[q] : 0;
        if (faces.triId) faces.triId[k] = quadId ? quadId[q] : 0;
      }
      t += 2;
    } else {
      faces.quadVertices[kept] = v;
      if (faces.quadNormal) faces.quadNormal[kept] = quadNormal[q];
      if (faces.quadFlag) faces.quadFlag[kept] = quadFlag[q];
      if (faces.quadId) faces.quadId[kept] = quadId[q];
      kept++;
    }
  }
  SwapFaceSections(*this, faces);
  return *this;
}

MeshBase &MeshBase::triToQuad(Flt cos) {
  if (triCount <= 0 || !triVertices) return *this;
  setAdjacencies(true, false);
  setFaceNormals();

  std::vector<QuadCandidate> candidates;
  for (Int i = 0; i < triCount; i++)
    for (Int k = 2; k >= 0; k--) {
      Int j = TriCorner(triAdjFaces[i], k);
      if (j <= i || !(Dot(triNormal[j], triNormal[i]) >= cos)) continue;  // also -1 and quad references
      Int m, a, b, c, d;
      if (!SharedSide(triVertices[i], triVertices[j], k, m, a, b, c, d)) continue;
      Vec n = Cross(triNormal[i], position[d] - position[c]);
      if (DistPointPlane(position[b], position[c], n) > 0.000035f && DistPointPlane(position[a], position[c], n) < -0.000035f)
        candidates.push_back({Dist2(position[a], position[b]), i, j});
    }
  if (candidates.empty()) return *this;

  exclude(FaceAdjacency);
  // Longest shared side first; equal keys in the order they were found, so builds agree.
  std::stable_sort(candidates.begin(), candidates.end(), [](const QuadCandidate &x, const QuadCandidate &y) { return x.key > y.key; });
  std::vector<Int> partner(size_t(triCount), -1);
  Int pairs = 0;
  for (const QuadCandidate &c : candidates)
    if (partner[size_t(c.i)] < 0 && partner[size_t(c.j)] < 0) {
      partner[size_t(c.i)] = c.j;
      partner[size_t(c.j)] = c.i;
      pairs++;
    }

  Int old_quads = quadVertices ? std::max(quadCount, 0) : 0;
  MeshBase faces;
  faces.create(0, 0, triCount - 2 * pairs, old_quads + pairs, 0);
  Int t = 0, q = 0;
  for (Int i = 0; i < triCount; i++)
    if (partner[size_t(i)] < 0) faces.triVertices[t++] = triVertices[i];
  for (Int i = 0; i < old_quads; i++) faces.quadVertices[q++] = quadVertices[i];
  for (Int i = 0; i < triCount; i++) {
    Int j = partner[size_t(i)];
    if (j <= i) continue;
    for (Int k = 2; k >= 0; k--) {
      Int m, a, b, c, d;
      if (SharedSide(triVertices[i], triVertices[j], k, m, a, b, c, d)) {
        faces.quadVertices[q++] = VecI4(d, b, c, a);
        break;
      }
    }
  }
  SwapFaceSections(*this, faces);
  return *this;
}
}  // namespace XN
