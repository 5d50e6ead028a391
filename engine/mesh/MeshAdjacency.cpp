// MeshBase::setAdjacencies: the face across every side of every face, and the edge list.
#include <cstring>

#include "math/PseudoAngle.h"
#include "math/VecGeometry.h"
#include "memory/GroupIndex.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt AdjQuadBit = 0x80000000u;
constexpr Flt AdjFullTurn = 6.2831855f;

struct AdjCandidate {
  Int face, side, opposite;
};
struct AdjEdge {
  Int a, b, first, second;
};

// A face's mapped corners (3 or 4 of them), or 0 when one lies outside the vertices.
Int AdjCorners(const MeshBase &m, Int face, Int c[4]) {
  if (face >= 0) {
    const VecI &v = m.triVertices[face];
    c[0] = m.mappedCorner(v.x), c[1] = m.mappedCorner(v.y), c[2] = m.mappedCorner(v.z);
    return (c[0] < 0 || c[1] < 0 || c[2] < 0) ? 0 : 3;
  }
  const VecI4 &v = m.quadVertices[Int(UInt(face) & ~AdjQuadBit)];
  c[0] = m.mappedCorner(v.x), c[1] = m.mappedCorner(v.y), c[2] = m.mappedCorner(v.z), c[3] = m.mappedCorner(v.w);
  return (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[3] < 0) ? 0 : 4;
}

// A face's mapped corners, found once for every face: the search for the faces along a side
// reads every face around the side's end, so each face is read many times.
struct AdjFace {
  Int c[4];
  Int n;  // 3 or 4, 0 when a corner lies outside the vertices
};

// An entry of a vertex's face list: the side of that face running into the vertex (from its
// corner from, number side, the face's corner after the vertex opposite). from is -1 when no
// side can match (a corner outside the vertices), -2 when the face holds the vertex at more
// than one corner, and is then searched corner by corner.
struct AdjInto {
  Int from, side, opposite;
};

struct AdjBuilder {
  MeshBase &m;
  Bool faces, edges;
  GroupIndex vtx_faces{};
  Memc<AdjCandidate> candidates{};
  Memc<AdjEdge> records{};
  Memc<AdjFace> corners{};  // the triangles', then the quads'

  void findCorners() {
    corners.setNum(m.triCount + m.quadCount);
    AdjFace *face = corners.data();
    for (Int t = 0; t < m.triCount; t++) face[t].n = AdjCorners(m, t, face[t].c);
    for (Int q = 0; q < m.quadCount; q++) face[m.triCount + q].n = AdjCorners(m, Int(UInt(q) | AdjQuadBit), face[m.triCount + q].c);
  }
  const AdjFace &cornersOf(Int face) const { return corners.data()[face >= 0 ? face : m.triCount + Int(UInt(face) & ~AdjQuadBit)]; }
  Memc<AdjInto> into{};  // beside vtx_faces' entries, by place in its element list

  // Per entry its side into the vertex, found once: the search along each side of each face
  // then compares one corner per face around the side's end.
  void findInto() {
    into.setNum(vtx_faces.total);
    for (Int a = 0; a < vtx_faces.groups; a++) {
      const IndexGroup &g = vtx_faces.group[a];
      AdjInto *entry = into.data() + (g.elm - vtx_faces.elm_list);
      for (Int i = 0; i < g.elms; i++) {
        const AdjFace &face = cornersOf(g.elm[i]);
        const Int n = face.n;
        Int side = -1, count = 0;
        for (Int s = 0; s < n; s++)
          if (face.c[s + 1 == n ? 0 : s + 1] == a && count++ == 0) side = s;
        if (count == 1)
          entry[i] = {face.c[side], side, face.c[(side + 2) % n]};
        else
          entry[i] = {count ? -2 : -1, -1, -1};
      }
    }
  }

  Int *sideFaces(Int face) { return face >= 0 ? &m.triAdjFaces[face].x : &m.quadAdjFaces[Int(UInt(face) & ~AdjQuadBit)].x; }
  Int *sideEdges(Int face) { return face >= 0 ? &m.triAdjEdges[face].x : &m.quadAdjEdges[Int(UInt(face) & ~AdjQuadBit)].x; }

  // The faces around a having the side from b to a, in the order met (last listed first).
  void findCandidates(Int a, Int b) {
    candidates.clear();
    const IndexGroup &g = vtx_faces.group[a];
    const AdjInto *entry = into.data() + (g.elm - vtx_faces.elm_list);
    for (Int i = g.elms - 1; i >= 0; i--) {
      if (entry[i].from != -2) {
        if (entry[i].from == b) candidates.add({g.elm[i], entry[i].side, entry[i].opposite});
        continue;
      }
      const AdjFace &face = cornersOf(g.elm[i]);
      const Int *x = face.c, n = face.n;
      for (Int s = 0; s < n; s++) {
        if (x[s] != b) continue;
        const Int next = s + 1 == n ? 0 : s + 1;  // no division: this runs for every corner of every face around a side
        if (x[next] != a) continue;
        candidates.add({g.elm[i], s, x[next + 1 == n ? 0 : next + 1]});
        break;
      }
    }
  }

  // The candidate met first turning around the side a-b from the corner ref_corner.
  const AdjCandidate &choose(Int a, Int b, Int ref_corner) {
    if (candidates.elms() == 1 || !m.position) return candidates[0];
    Vec axis = m.position[b] - m.position[a];
    axis.normalize();
    Vec y = PerpN(axis), x = Cross(y, axis);
    auto angle = [&](Int corner) { return PseudoAngle(m.position[corner] - m.position[a], x, y); };
    Flt ref = angle(ref_corner), best = 0;
    Int chosen = -1;
    for (Int i = candidates.elms() - 1; i >= 0; i--) {
      Flt g = angle(candidates[i].opposite);
      if (ref > g) g += AdjFullTurn;
      if (chosen < 0 || g > best) {
        best = g;
        chosen = i;
      }
    }
    return candidates[chosen];
  }

  void link(Int face, Int side, Int a, Int b, const AdjCandidate &y) {
    if (faces) {
      sideFaces(face)[side] = y.face;
      sideFaces(y.face)[y.side] = face;
    }
    if (edges) {
      Int e = records.elms();
      records.add({a, b, face, y.face});
      sideEdges(face)[side] = e;
      sideEdges(y.face)[y.side] = e;
    }
  }

  // Sides from the last to the first; pairs recorded once, as accept says.
  template <typename Accept> void walk(Int face, Accept accept) {
    const AdjFace &corners_of = cornersOf(face);
    const Int *c = corners_of.c, n = corners_of.n;
    for (Int k = n - 1; k >= 0; k--) {
      Int a = c[k], b = c[(k + 1) % n];
      findCandidates(a, b);
      if (!candidates.elms()) continue;
      const AdjCandidate &y = choose(a, b, c[(k + 2) % n]);
      if (accept(y.face)) link(face, k, a, b, y);
    }
  }

  void openSides(Int face) {
    const AdjFace &corners_of = cornersOf(face);
    const Int *c = corners_of.c, n = corners_of.n;
    Int *e = sideEdges(face);
    for (Int k = n - 1; k >= 0; k--)
      if (e[k] < 0) {
        e[k] = records.elms();
        records.add({c[k], c[(k + 1) % n], face, -1});
      }
  }
};

// Every index of the array -1 (all bits set).
template <typename T> void AdjFill(T *array, Int count) {
  if (array) std::memset(array, 0xFF, sizeof(T) * size_t(count));
}
}  // namespace

MeshBase &MeshBase::setAdjacencies(Bool faces, Bool edges) {
  if (!faces && !edges) return *this;
  include((faces ? TRI_ADJ_FACES | QUAD_ADJ_FACES : 0) | (edges ? TRI_ADJ_EDGES | QUAD_ADJ_EDGES : 0));
  if (faces) {
    AdjFill(triAdjFaces, triCount);
    AdjFill(quadAdjFaces, quadCount);
  }
  if (edges) {
    AdjFill(triAdjEdges, triCount);
    AdjFill(quadAdjEdges, quadCount);
  }
  AdjBuilder build{*this, faces, edges};
  linkVtxFace(build.vtx_faces);
  build.findCorners();
  build.findInto();
  for (Int t = triCount - 1; t >= 0; t--)
    build.walk(t, [&](Int y) { return y < 0 || t < y; });
  for (Int q = quadCount - 1; q >= 0; q--) {
    Int code = Int(UInt(q) | AdjQuadBit);
    build.walk(code, [&](Int y) { return y < 0 && Int(UInt(y) & ~AdjQuadBit) > q; });
  }
  if (!edges) return *this;
  for (Int t = 0; t < triCount; t++) build.openSides(t);
  for (Int q = 0; q < quadCount; q++) build.openSides(Int(UInt(q) | AdjQuadBit));
  exclude(EDGE_ALL);
  edgeCount = build.records.elms();
  include(EDGE_VERTICES | EDGE_FACES);
  for (Int e = 0; e < edgeCount; e++) {
    const AdjEdge &r = build.records[e];
    edgeVertices[e] = VecI2(r.a, r.b);
    edgeFaces[e] = VecI2(r.first, r.second);
  }
  return *this;
}
}  // namespace XN
