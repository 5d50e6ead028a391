#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/Tri.h"
#include "math/Random.h"
#include "math/VecArrays.h"
#include "math/VecGeometry.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
void ExpectVecNear(const Vec &a, const Vec &b, const char *what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}
Vec Unit(Vec v) {
  v.normalize();
  return v;
}

// The triangle (0,0,0), (1,0,0), (0,1,0) with texture coordinates (x, y*v_sign).
void UnitTriangle(MeshBase &m, UInt flag, Flt v_sign = 1) {
  m.create(3, 0, 1, 0, flag);
  const Vec p[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)};
  for (Int i = 0; i < 3; i++) {
    m.position[i] = p[i];
    if (m.uv0) m.uv0[i] = Vec2(p[i].x, p[i].y * v_sign);
  }
  m.triVertices[0] = VecI(0, 1, 2);
}
}  // namespace

TEST(MeshNormals, VertexNormalsFromFaces) {
  MeshBase m;
  UnitTriangle(m, 0);
  m.setNormals();
  for (Int i = 0; i < 3; i++) ExpectVecNear(m.normal[i], Vec(0, 0, 1), "triangle");

  // A bent quad: corners 1 and 3 take both halves, 0 only (0, 1, 3), 2 only (1, 2, 3).
  m.create(4, 0, 0, 1, 0);
  const Vec p[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 1), Vec(0, 1, 0)};
  for (Int i = 0; i < 4; i++) m.position[i] = p[i];
  m.quadVertices[0] = VecI4(0, 1, 2, 3);
  m.setNormals();
  Vec a = GetNormalU(p[0], p[1], p[3]), b = GetNormalU(p[1], p[2], p[3]);
  ExpectVecNear(m.normal[0], Unit(a), "corner 0");
  ExpectVecNear(m.normal[1], Unit(a + b), "corner 1");
  ExpectVecNear(m.normal[2], Unit(b), "corner 2");
  ExpectVecNear(m.normal[3], Unit(a + b), "corner 3");

  // Faces naming vertices that are not there add nothing; an unreached vertex stays zero.
  m.quadVertices[0] = VecI4(0, 1, 2, 9);
  m.setNormals();
  for (Int i = 0; i < 4; i++) EXPECT_EQ(m.normal[i], Vec(0, 0, 0));
}

TEST(MeshNormals, SeamSharesNormalsButNotTangents) {
  // Two triangles folded along the seam 1-2, the seam stored twice with different texture
  // coordinates (u running along x on one side, along y on the other).
  MeshBase m;
  m.create(6, 0, 2, 0, VERTEX_UV0);
  const Vec p[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(1, 0, 0), Vec(1, 1, 1), Vec(0, 1, 0)};
  const Vec2 uv[] = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(0, 0), Vec2(0, 1), Vec2(1, 0)};
  for (Int i = 0; i < 6; i++) m.position[i] = p[i], m.uv0[i] = uv[i];
  m.triVertices[0] = VecI(0, 1, 2);
  m.triVertices[1] = VecI(3, 4, 5);
  m.setDuplicates(0, 3.5e-5f, 0.999f).setTangents();
  ASSERT_NE(m.normal, nullptr);  // made first
  ExpectVecNear(m.normal[3], m.normal[1], "seam normal");
  ExpectVecNear(m.normal[5], m.normal[2], "seam normal");
  EXPECT_LT(Dot(m.tangent[3], m.tangent[1]), 0.99f);
  for (Int i = 0; i < 6; i++) EXPECT_NEAR(Dot(m.tangent[i], m.normal[i]), 0, 1e-5f);
}

TEST(MeshNormals, TangentsAndBinormals) {
  MeshBase m;
  UnitTriangle(m, VERTEX_UV0);
  m.setTangents().setBinormals();
  for (Int i = 0; i < 3; i++) {
    ExpectVecNear(m.tangent[i], Vec(1, 0, 0), "tangent");
    ExpectVecNear(m.binormal[i], Vec(0, 1, 0), "binormal");
  }

  // Collinear texture coordinates add nothing: the fallbacks.
  for (Int i = 0; i < 3; i++) m.uv0[i] = Vec2(Flt(i), Flt(i));
  m.setTangents().setBinormals();
  ExpectVecNear(m.tangent[0], PerpN(Vec(0, 0, 1)), "tangent fallback");
  ExpectVecNear(m.binormal[0], Cross(Vec(0, 0, 1), m.tangent[0]), "binormal fallback");

  // Without texture coordinates nothing is added.
  UnitTriangle(m, 0);
  m.setTangents().setBinormals().setTanBin();
  EXPECT_EQ(m.flag() & (VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_BINORMAL), 0u);

  // setTanBin drops binormals only when every one follows from normal and tangent.
  struct Case {
    Flt v_sign;
    Bool keeps;
  };
  for (Case c : {Case{1, false}, Case{-1, true}}) {
    UnitTriangle(m, VERTEX_UV0, c.v_sign);
    m.setTanBin();
    EXPECT_NE(m.tangent, nullptr);
    EXPECT_EQ(m.binormal != nullptr, c.keeps) << c.v_sign;
  }
}

TEST(MeshNormals, FaceAndEdgeNormals) {
  MeshBase m;
  m.create(4, 4, 0, 1, EDGE_FLAG);
  const Vec p[] = {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0)};
  for (Int i = 0; i < 4; i++) m.position[i] = p[i];
  m.quadVertices[0] = VecI4(0, 3, 2, 1);
  struct Case {
    Byte flag;
    Vec normal;
  };
  // Edge 0 -> 1 runs along +y: the normal on its right is +x.
  const Case cases[] = {{2, Vec(1, 0, 0)}, {1, Vec(-1, 0, 0)}, {0, Vec(0, 0, 0)}, {3, Vec(0, 0, 0)}};
  for (Int e = 0; e < 4; e++) {
    m.edgeVertices[e] = VecI2(0, 1);
    m.edgeFlag[e] = cases[e].flag;
  }
  m.setFaceNormals();
  ExpectVecNear(m.quadNormal[0], Vec(0, 0, 1), "quad");
  m.setEdgeNormals(true);
  EXPECT_EQ(m.quadNormal, nullptr);
  for (Int e = 0; e < 4; e++) ExpectVecNear(m.edgeNormal[e], cases[e].normal, "edge");
  m.setEdgeNormals(false);
  for (Int e = 0; e < 4; e++) ExpectVecNear(m.edgeNormal[e], Vec(1, 0, 0), "edge without sides");
  m.setFaceNormals();
  EXPECT_EQ(m.edgeNormal, nullptr);

  // Vertex normals of an edge outline: the corner 1 of edges 0 -> 1 and 1 -> 2.
  m.create(3, 2, 0, 0, 0);
  m.position[0] = Vec(0, 0, 0), m.position[1] = Vec(0, 1, 0), m.position[2] = Vec(1, 1, 0);
  m.edgeVertices[0] = VecI2(0, 1), m.edgeVertices[1] = VecI2(1, 2);
  m.setNormals2D(false);
  ExpectVecNear(m.normal[1], Unit(Vec(1, -1, 0)), "outline corner");
}

// Over random grids of bent quads and triangles, every normal a face reaches has unit length.
TEST(MeshNormals, UnitLengthOverRandomGrids) {
  Random random(11, 0);
  for (Int round = 0; round < 3; round++) {
    Int n = 8 + round * 5;
    MeshBase m;
    m.create(n * n, 0, (n - 1) * (n - 1), (n - 1) * (n - 1), 0);
    for (Int y = 0; y < n; y++)
      for (Int x = 0; x < n; x++) m.position[y * n + x] = Vec(Flt(x), Flt(y), random.flt(2));
    for (Int y = 0; y + 1 < n; y++)
      for (Int x = 0; x + 1 < n; x++) {
        Int i = y * (n - 1) + x, v = y * n + x;
        m.quadVertices[i] = VecI4(v, v + n, v + n + 1, v + 1);
        m.triVertices[i] = VecI(v, v + n, v + 1);
      }
    m.setNormals();
    for (Int i = 0; i < m.vertexCount; i++) ASSERT_NEAR(m.normal[i].length(), 1, 1e-5f) << i;
  }
}

// The sums are taken as the walk over the faces (triangles from the last, then quads from the
// last) adding GetNormalU to each corner's vector would take them, then normalised: bit for bit
// (NaN signs and payloads aside), with and without a duplicate map, faces naming missing
// vertices, the last vertex in use, infinities and NaNs among the positions; the same for
// triangles stored in reversed winding and read through setNormals(true), and for those turned
// into the other handedness as they are normalised.
TEST(MeshNormals, SumsAreTheFaceWalksBitForBit) {
  Random random(5, 0);
  const Flt specials[] = {0.0f, -0.0f, 1e-40f, INFINITY, NAN, 1e30f};
  for (Int round = 0; round < 60; round++) {
    Int n = 1 + Int(random.below(40)), tris = Int(random.below(60)), quads = round % 2 ? Int(random.below(20)) : 0;
    MeshBase m;
    m.create(n, 0, tris, quads, 0);
    auto value = [&] { return round >= 40 && !random.below(8) ? specials[random.below(6)] : random.range(-10.0f, 10.0f); };
    for (Int i = 0; i < n; i++) m.position[i] = Vec(value(), value(), value());
    auto corner = [&] { return !random.below(40) ? (random.bit() ? -1 : n + Int(random.below(3))) : Int(random.below(UInt(n))); };
    for (Int t = 0; t < tris; t++) m.triVertices[t] = t ? VecI(corner(), corner(), corner()) : VecI(n - 1, 0, n / 2);
    for (Int q = 0; q < quads; q++) m.quadVertices[q] = VecI4(corner(), corner(), corner(), corner());
    if (round % 3 == 1) {
      m.include(VERTEX_DUPLICATE);
      for (Int i = 0; i < n; i++) m.duplicate[i] = random.below(3) ? i : Int(random.below(UInt(i + 1)));
    }
    std::vector<Vec> want(size_t(n), Vec(0, 0, 0));
    for (Int t = tris - 1; t >= 0; t--) {
      const VecI &v = m.triVertices[t];
      Int c[] = {m.mappedCorner(v.x), m.mappedCorner(v.y), m.mappedCorner(v.z)};
      if (c[0] < 0 || c[1] < 0 || c[2] < 0) continue;
      Vec f = GetNormalU(m.position[c[0]], m.position[c[1]], m.position[c[2]]);
      for (Int k : c) want[size_t(k)] += f;
    }
    for (Int q = quads - 1; q >= 0; q--) {
      const VecI4 &v = m.quadVertices[q];
      Int c[] = {m.mappedCorner(v.x), m.mappedCorner(v.y), m.mappedCorner(v.z), m.mappedCorner(v.w)};
      if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[3] < 0) continue;
      Vec a = GetNormalU(m.position[c[0]], m.position[c[1]], m.position[c[3]]), b = GetNormalU(m.position[c[1]], m.position[c[2]], m.position[c[3]]);
      want[size_t(c[0])] += a;
      want[size_t(c[1])] += a + b;
      want[size_t(c[2])] += b;
      want[size_t(c[3])] += a + b;
    }
    for (Vec &v : want) v.normalize();
    if (m.duplicate)
      for (Int i = 0; i < n; i++) want[size_t(i)] = want[size_t(m.duplicate[i])];
    // The same faces with each triangle stored in reversed winding give the same normals through
    // setNormals(true).
    MeshBase reversed;
    reversed.create(m, 0xFFFFFFFF);
    ASSERT_EQ(reversed.duplicate != nullptr, m.duplicate != nullptr);
    ReverseOrder(reversed.triVertices, reversed.triCount);
    // And asked for the other handedness, the normals ChangeHandedness makes of them.
    MeshBase turned;
    turned.create(reversed, 0xFFFFFFFF);
    m.setNormals();
    reversed.setNormals(true);
    turned.setNormals(true, true);
    std::vector<Vec> want_turned = want;
    ChangeHandedness(want_turned.data(), n);
    for (const MeshBase *got_from : {&m, &reversed, &turned})
      for (Int i = 0; i < n; i++)
        for (Int k = 0; k < 3; k++) {
          Flt got = (&got_from->normal[i].x)[k], expected = (&(got_from == &turned ? want_turned : want)[size_t(i)].x)[k];
          EXPECT_TRUE((std::isnan(got) && std::isnan(expected)) || !std::memcmp(&got, &expected, sizeof got))
              << round << " vertex " << i << (got_from == &m ? "" : got_from == &reversed ? " reversed" : " turned");
        }
  }
}
