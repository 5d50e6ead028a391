// MeshBase::joinFaces: two faces sharing a side replaced by one face on their outer corners.
#include "geometry/EdgeDist.h"
#include "geometry/Tri.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt JoinQuadBit = 0x80000000u;
constexpr Flt JoinEps = 3.5e-5f;

// The corners (3 or 4) of a face reference, or 0 when it names no face or a corner outside the
// vertices.
Int JoinCorners(const MeshBase &m, Int face, Int c[4]) {
  Int n = 0;
  if (face >= 0) {
    if (face >= m.triCount) return 0;
    const VecI &v = m.triVertices[face];
    c[0] = v.x, c[1] = v.y, c[2] = v.z, n = 3;
  } else {
    Int q = Int(UInt(face) & ~JoinQuadBit);
    if (q >= m.quadCount) return 0;
    const VecI4 &v = m.quadVertices[q];
    c[0] = v.x, c[1] = v.y, c[2] = v.z, c[3] = v.w, n = 4;
  }
  for (Int k = 0; k < n; k++)
    if (UInt(c[k]) >= UInt(m.vertexCount)) return 0;
  return n;
}

// The side i of A and the corner l of B with A[i] = B[l] and A[i + 1] = B[l - 1], both searched
// from the last corner; false when the faces share no side.
Bool JoinSharedSide(const Int *a, Int na, const Int *b, Int nb, Int &i, Int &l) {
  for (i = na - 1; i >= 0; i--)
    for (l = nb - 1; l >= 0; l--)
      if (a[i] == b[l] && a[(i + 1) % na] == b[(l + nb - 1) % nb]) return true;
  return false;
}

// Two triangles: the quad (A[i+2], A[i], B[l+1], A[i+1]), or the triangle it is when one of
// its corners lies on the line between its neighbours.
void JoinTriangles(MeshBase &m, const Int *a, const Int *b, Int i, Int l) {
  const Int q[4] = {a[(i + 2) % 3], a[i], b[(l + 1) % 3], a[(i + 1) % 3]};
  if (m.position)
    for (Int j = 3; j >= 0; j--) {
      const Vec &from = m.position[q[j]];
      Vec dir = m.position[q[(j + 2) % 4]] - from;
      dir.normalize();
      if (DistPointLine(m.position[q[(j + 1) % 4]], from, dir) <= JoinEps) {
        m.addTri(VecI(q[j], q[(j + 2) % 4], q[(j + 3) % 4]));
        return;
      }
    }
  m.addQuad(VecI4(q[0], q[1], q[2], q[3]));
}

// A quad A and a triangle whose corner off the shared side is t: of the quad itself and the two
// quads taking t in place of A[i + 1] or of A[i], the one whose halves' normals add up longest
// (the earlier on a tie).
void JoinQuadTriangle(MeshBase &m, const Int *a, Int i, Int t) {
  Int a0 = a[i], a1 = a[(i + 1) % 4], a2 = a[(i + 2) % 4], a3 = a[(i + 3) % 4];
  const VecI4 candidates[3] = {VecI4(a2, a3, a0, a1), VecI4(a2, a3, a0, t), VecI4(a2, a3, t, a1)};
  Int best = 0;
  if (m.position) {
    const Vec *p = m.position;
    auto score = [&](Int x0, Int x1, Int x2, Int y0, Int y1, Int y2) {
      Vec s = GetNormalU(p[x0], p[x1], p[x2]) + GetNormalU(p[y0], p[y1], p[y2]);
      return Dot(s, s);
    };
    Flt s0 = score(a0, a1, a3, a2, a3, a1), s1 = score(a0, t, a3, a2, a3, t), s2 = score(t, a1, a3, a2, a3, a1);
    Flt top = s0;
    if (s1 > top) best = 1, top = s1;
    if (s2 > top) best = 2;
  }
  m.addQuad(candidates[best]);
}
}  // namespace

MeshBase &MeshBase::joinFaces(Int face_a, Int face_b) {
  Int a[4], b[4];
  if (face_a == face_b) return *this;
  Int na = JoinCorners(*this, face_a, a), nb = JoinCorners(*this, face_b, b), i, l;
  if (!na || !nb || !JoinSharedSide(a, na, b, nb, i, l)) return *this;
  Int both[2] = {face_a, face_b};
  removeFaces(Memp<Int>(both, 2), false);
  if (na == 4 && nb == 4) {
    addQuad(VecI4(a[(i + 2) % 4], a[(i + 3) % 4], b[(l + 1) % 4], b[(l + 2) % 4]));
  } else if (na == 3 && nb == 3) {
    JoinTriangles(*this, a, b, i, l);
  } else if (na == 4) {
    JoinQuadTriangle(*this, a, i, b[(l + 1) % 3]);
  } else {
    // The quad is B: its side l - 1 .. l is the same side, and the triangle's far corner a[i + 2].
    JoinQuadTriangle(*this, b, (l + 3) % 4, a[(i + 2) % 3]);
  }
  return removeUnusedVtxs(true);
}
}  // namespace XN
