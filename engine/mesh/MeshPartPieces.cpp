// Values per piece of a part: the faces connected through shared sides (positions within
// 3.5e-5 counting as shared) form a piece, and every corner of its faces gets one value: an
// anchor point, a random size or a random colour. Each runs through EditPartRebuilding: the
// buffers are rebuilt from base and the techniques chosen again.
#include "geometry/QuadTests.h"
#include "geometry/TriDist.h"
#include "math/PolyRoots.h"
#include "math/Random.h"
#include "math/Rounding.h"
#include "memory/Memc.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshPartEdit.h"

namespace XN {
namespace {
constexpr Int QuadBit = Int(0x80000000u);

// The corners of a face code (a triangle index, or a quad index with bit 31 set).
Int FaceCorners(const MeshBase &m, Int face, Int (&corner)[4]) {
  if (face >= 0) {
    const VecI &t = m.triVertices[face];
    corner[0] = t.x, corner[1] = t.y, corner[2] = t.z;
    return 3;
  }
  const VecI4 &q = m.quadVertices[face & ~QuadBit];
  corner[0] = q.x, corner[1] = q.y, corner[2] = q.z, corner[3] = q.w;
  return 4;
}

// Finds the pieces by flood fill over the face adjacency (triangles from the last, then quads
// from the last, each not yet in a piece starting one) and calls write(faces) once per piece.
template <typename Write> void ForEachPiece(const MeshBase &m, Write write) {
  Memc<Bool> tri_in, quad_in;
  tri_in.setNumZero(m.triCount);
  quad_in.setNumZero(m.quadCount);
  Memc<Int> piece;
  auto take = [&](Int face) {
    Bool *in = nullptr;
    if (face >= 0) {
      if (face < m.triCount) in = &tri_in[face];
    } else if ((face & ~QuadBit) < m.quadCount) {
      in = &quad_in[face & ~QuadBit];
    }
    if (!in || *in) return;
    *in = true;
    piece.New() = face;
  };
  auto grow = [&](Int start) {
    piece.clear();
    take(start);
    for (Int done = 0; done < piece.elms(); done++) {
      Int face = piece[done];
      if (face >= 0) {
        const VecI &adj = m.triAdjFaces[face];
        take(adj.x), take(adj.y), take(adj.z);
      } else {
        const VecI4 &adj = m.quadAdjFaces[face & ~QuadBit];
        take(adj.x), take(adj.y), take(adj.z), take(adj.w);
      }
    }
    write(piece);
  };
  for (Int t = m.triCount - 1; t >= 0; t--)
    if (!tri_in[t]) grow(t);
  for (Int q = m.quadCount - 1; q >= 0; q--)
    if (!quad_in[q]) grow(q | QuadBit);
}

// The piece pass inside EditPartRebuilding: duplicates and face adjacency made (they stay in
// base), the written array included, then value(piece faces, base) for each piece.
template <typename Value> void SetPerPiece(MeshPart &part, UInt array, Value value) {
  EditPartRebuilding(part, [&](MeshBase &m) {
    m.setDuplicates(0, 0.000035f, 0.999f);
    m.setAdjacencies(true, false);
    m.include(array);
    ForEachPiece(m, [&](const Memc<Int> &faces) { value(faces, m); });
  });
}

// Calls set(vertex) for every corner (inside the vertices) of every face of the piece.
template <typename Set> void ForPieceCorners(const MeshBase &m, const Memc<Int> &faces, Set set) {
  for (Int face : faces) {
    Int corner[4];
    Int n = FaceCorners(m, face, corner);
    for (Int i = 0; i < n; i++)
      if (UInt(corner[i]) < UInt(m.vertexCount)) set(corner[i]);
  }
}

// The 2-D distance from uv to the face's first-channel texture shape (0 inside).
Flt TexDist(const MeshBase &m, Int face, const Vec2 &uv) {
  Int c[4];
  if (FaceCorners(m, face, c) == 3) return Dist(uv, Tri2(m.uv0[c[0]], m.uv0[c[1]], m.uv0[c[2]]));
  Quad2 q;
  for (Int i = 0; i < 4; i++) q.p[i] = m.uv0[c[i]];
  return Dist(uv, q);
}

// The point of the face that lies at uv in texture space: from corners 0, 1, 2 (a quad's 0, 1,
// 3), also outside the face; the centroid of those corners when their texture triangle gives no
// unique solution or uv lies on corner 0.
Vec AnchorOf(const MeshBase &m, Int face, const Vec2 &uv) {
  Int c[4];
  if (FaceCorners(m, face, c) == 4) c[2] = c[3];
  const Vec2 &t0 = m.uv0[c[0]], e1 = m.uv0[c[1]] - t0, e2 = m.uv0[c[2]] - t0, d = uv - t0;
  const Vec &p0 = m.position[c[0]], &p1 = m.position[c[1]], &p2 = m.position[c[2]];
  Flt x, y;
  if (Solve2x2(e1.x, e1.y, e2.x, e2.y, d.x, d.y, x, y) == 1) return p0 + (p1 - p0) * x + (p2 - p0) * y;
  return (p0 + p1 + p2) * 0.33333334f;
}
}  // namespace

MeshPart &MeshPart::setPieceSize() {
  SetPerPiece(*this, VERTEX_SIZE, [](const Memc<Int> &faces, MeshBase &m) {
    Flt size = GlobalRandom.flt(1024);
    ForPieceCorners(m, faces, [&](Int v) { m.size[v] = size; });
  });
  return *this;
}

MeshPart &MeshPart::setPieceColor(Flt amount) {
  Int low = 255 - RoundInt(amount * 255);
  low = low < 0 ? 0 : low > 255 ? 255 : low;
  SetPerPiece(*this, VERTEX_COLOR, [low](const Memc<Int> &faces, MeshBase &m) {
    Color c;
    c.b = Byte(GlobalRandom.range(low, 255));
    c.g = Byte(GlobalRandom.range(low, 255));
    c.r = Byte(GlobalRandom.range(low, 255));
    c.a = 255;
    ForPieceCorners(m, faces, [&](Int v) { m.color[v] = c; });
  });
  return *this;
}

MeshPart &MeshPart::setPieceAnchor(const Vec2 &uv) {
  SetPerPiece(*this, VERTEX_POSITION2, [&uv](const Memc<Int> &faces, MeshBase &m) {
    if (!m.uv0 || !m.position) return;
    Int best = -1;
    Flt best_dist = 0;
    for (Int i = faces.elms() - 1; i >= 0; i--) {
      Int c[4];
      if (!CornersInside(c, FaceCorners(m, faces[i], c), m.vertexCount)) continue;
      Flt d = TexDist(m, faces[i], uv);
      if (best < 0 || d < best_dist) best = i, best_dist = d;
    }
    if (best < 0) return;
    Vec anchor = AnchorOf(m, faces[best], uv);
    ForPieceCorners(m, faces, [&](Int v) { m.position2[v] = anchor; });
  });
  return *this;
}
}  // namespace XN
