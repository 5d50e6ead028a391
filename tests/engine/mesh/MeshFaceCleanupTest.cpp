#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "geometry/FaceEdges.h"
#include "geometry/Tri.h"
#include "geometry/TriApart.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
void CleanupMesh(MeshBase &m, std::initializer_list<Vec> positions, std::initializer_list<VecI> tris, std::initializer_list<VecI4> quads, UInt flag) {
  m.create(Int(positions.size()), 0, Int(tris.size()), Int(quads.size()), flag);
  Int k = 0;
  for (const Vec &p : positions) m.position[k++] = p;
  k = 0;
  for (const VecI &t : tris) {
    if (m.triId) m.triId[k] = 20 + k;
    m.triVertices[k++] = t;
  }
  k = 0;
  for (const VecI4 &q : quads) {
    if (m.quadId) m.quadId[k] = 30 + k;
    m.quadVertices[k++] = q;
  }
}
std::vector<Int> CleanupIds(const Int *ids, Int count) { return std::vector<Int>(ids, ids + (ids ? count : 0)); }
std::vector<Int> CleanupCorners(const MeshBase &m) {
  std::vector<Int> out;
  for (Int t = 0; t < m.triCount; t++) out.insert(out.end(), {m.triVertices[t].x, m.triVertices[t].y, m.triVertices[t].z});
  return out;
}
}  // namespace

TEST(MeshFaceCleanup, DegenerateTrianglesGo) {
  struct Case {
    const char *what;
    VecI tri;
    Bool stays;
  };
  const Case cases[] = {
      {"area", VecI(0, 1, 3), true},      {"repeated corner", VecI(0, 0, 1), false}, {"collinear", VecI(0, 1, 2), false},
      {"same positions", VecI(0, 3, 4), false}, {"corner outside", VecI(0, 1, 9), true},
  };
  for (const Case &c : cases) {
    MeshBase m;
    CleanupMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 0, 0), Vec(0, 1, 0), Vec(0, 0, 0)}, {c.tri}, {}, TRI_ADJ_FACES | VERTEX_DUPLICATE);
    m.removeDegenerateFaces();
    EXPECT_EQ(m.triCount, c.stays ? 1 : 0) << c.what;
    EXPECT_EQ(m.triAdjFaces != nullptr, c.stays) << c.what;  // adjacency goes only with a change
    EXPECT_NE(m.duplicate, nullptr) << c.what;
  }
}

// Triangles over corners from edge cases (zero area, collinear, a corner near the line through
// the other two at about EPS, far from the origin, NaN, infinities, -0, huge and tiny values) and
// random ones: a triangle stays exactly where Tri::valid says so (or a corner lies outside the
// vertices), in order; and the quick test says apart only where the exact one does.
TEST(MeshFaceCleanup, TrianglesStayWhereTriValidSays) {
  const Flt inf = std::numeric_limits<Flt>::infinity(), nan = std::numeric_limits<Flt>::quiet_NaN();
  std::vector<Vec> points = {Vec(0, 0, 0),         Vec(-0.0f, 0, -0.0f),   Vec(1, 0, 0),          Vec(2, 0, 0),
                             Vec(0.5f, 2e-5f, 0),  Vec(0.5f, 3.5e-5f, 0),  Vec(0.5f, 3.6e-5f, 0), Vec(0.5f, 5e-5f, 0),
                             Vec(0.5f, 0, 4e-5f),  Vec(0, 1, 0),           Vec(1e4f, 1e4f, 0),    Vec(1e4f + 1, 1e4f, 0),
                             Vec(1e4f, 1e4f + 0.01f, 0), Vec(1e4f + 0.5f, 1e4f + 0.002f, 0), Vec(nan, 0, 0), Vec(0, inf, 0),
                             Vec(-inf, 0, 1),      Vec(1e30f, 0, 0),       Vec(0, 1e30f, 0),      Vec(1e-30f, 1e-30f, 0),
                             Vec(3, 0, 0),         Vec(1, 1, 1),           Vec(2, 2, 2)};
  std::mt19937 rng(170);
  auto coordinate = [&] { return Flt(Int(rng() % 2001) - 1000) / Flt(1 + rng() % 1000); };
  for (Int i = 0; i < 40; i++) points.push_back(Vec(coordinate(), coordinate(), coordinate()));
  const Int n = Int(points.size());
  std::vector<VecI> tris;
  for (Int a = 0; a < 23; a++)  // every triple of the edge cases
    for (Int b = 0; b < 23; b++)
      for (Int c = 0; c < 23; c++) tris.push_back(VecI(a, b, c));
  for (Int i = 0; i < 20000; i++) tris.push_back(VecI(Int(rng() % UInt(n + 1)), Int(rng() % UInt(n)), Int(rng() % UInt(n))));
  tris.push_back(VecI(-1, 0, 2));

  MeshBase m;
  m.create(n, 0, Int(tris.size()), 0, TRI_ID);
  std::copy(points.begin(), points.end(), m.position);
  std::vector<Int> expected;
  std::vector<Int> quick_of(tris.size(), -1);  // the quick test's answer where the corners exist
  Int surely = 0, exact_only = 0;
  for (Int t = 0; t < Int(tris.size()); t++) {
    const VecI &v = tris[size_t(t)];
    m.triVertices[t] = v;
    m.triId[t] = t;
    Bool inside = v.x >= 0 && v.x < n && v.y < n && v.z < n;
    if (!inside) {
      expected.push_back(t);
      continue;
    }
    Tri tri;
    tri.p[0] = points[size_t(v.x)], tri.p[1] = points[size_t(v.y)], tri.p[2] = points[size_t(v.z)];
    if (v.x != v.y && v.y != v.z && v.x != v.z && tri.valid()) expected.push_back(t);
    Bool quick = TriCornersSurelyApart(tri.p[0], tri.p[1], tri.p[2]), exact = FaceCornersApart(tri.p, 3);
    EXPECT_TRUE(!quick || exact) << "triangle " << t;
    quick_of[size_t(t)] = quick ? 1 : 0;
    surely += quick ? 1 : 0;
    exact_only += exact && !quick ? 1 : 0;
  }
  EXPECT_GT(surely, 1000);
  EXPECT_GT(exact_only, 10);  // cases the exact test decides
  // The float prefilter of four triangles at once says apart only where the quick test does, and
  // decides most where it answers (no corner is the last point): every triangle in every lane,
  // with the three after it.
  Int prefiltered = 0, answered = 0;
  for (Int t = 0; t + 3 < Int(tris.size()); t++) {
    if (quick_of[size_t(t)] < 0 || quick_of[size_t(t + 1)] < 0 || quick_of[size_t(t + 2)] < 0 || quick_of[size_t(t + 3)] < 0) continue;
    const Int apart = TriCornersSurelyApartFour(points.data(), n, &tris[size_t(t)]);
    for (Int k = 0; k < 4; k++) EXPECT_TRUE(!(apart >> k & 1) || quick_of[size_t(t + k)]) << "triangle " << t + k;
    Bool last = false;
    for (Int k = 0; k < 4; k++) last |= std::max({tris[size_t(t + k)].x, tris[size_t(t + k)].y, tris[size_t(t + k)].z}) == n - 1;
    if (last) {
      EXPECT_EQ(apart, 0) << "triangle " << t;
      continue;
    }
    prefiltered += apart & 1;
    answered += quick_of[size_t(t)];
  }
  EXPECT_GT(answered, 1000);
  EXPECT_GT(prefiltered, answered * 9 / 10);
  m.removeDegenerateFaces();
  EXPECT_EQ(CleanupIds(m.triId, m.triCount), expected);
}

// Triangles near the quick test's bound, or out of the float prefilter's range, which the
// prefilter leaves to the scalar tests in whichever lane they are, next to clear ones it decides;
// and all four left to them where a corner is the last position.
// Along the unit side ab, the bound is EPS + 2^-14 (about 9.6e-5) and the prefilter asks for
// the height over it to exceed sqrt(1.25) of it.
TEST(MeshFaceCleanup, TrianglePrefilterDefersNearTheBound) {
  const Flt inf = std::numeric_limits<Flt>::infinity(), nan = std::numeric_limits<Flt>::quiet_NaN();
  const Flt bound = EPS + 1.0f / 16384;
  struct Case {
    const char *what;
    Vec c;  // the third corner, after (0, 0, 0) and (1, 0, 0)
    Bool quick;
  };
  const Case cases[] = {
      {"height 1.05 bounds", Vec(0.5f, 1.05f * bound, 0), true},  {"height 1.1 bounds, along z", Vec(0.3f, 0, 1.1f * bound), true},
      {"height 0.95 bounds", Vec(0.5f, 0.95f * bound, 0), false}, {"collinear", Vec(2, 0, 0), false},
      {"repeated corner", Vec(1, 0, 0), false},                   {"NaN", Vec(0.5f, nan, 0), false},
      {"infinity", Vec(0.5f, inf, 0), false},
  };
  const Vec clear[3] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)};
  for (const Case &c : cases)
    for (Int lane = 0; lane < 4; lane++) {
      std::vector<Vec> pos;
      std::vector<VecI> tris;
      for (Int k = 0; k < 4; k++) {
        const Int first = Int(pos.size());
        if (k == lane)
          pos.insert(pos.end(), {Vec(0, 0, 0), Vec(1, 0, 0), c.c});
        else
          pos.insert(pos.end(), clear, clear + 3);
        tris.push_back(VecI(first, first + 1, first + 2));
      }
      pos.push_back(Vec(0, 0, 0));  // read as the last corner's next position
      const Int count = Int(pos.size());
      EXPECT_EQ(TriCornersSurelyApart(pos[size_t(lane) * 3], pos[size_t(lane) * 3 + 1], pos[size_t(lane) * 3 + 2]), c.quick) << c.what;
      EXPECT_EQ(TriCornersSurelyApartFour(pos.data(), count, tris.data()), 15 & ~(1 << lane)) << c.what << ", lane " << lane;
      EXPECT_EQ(TriCornersSurelyApartFour(pos.data(), count - 1, tris.data()), 0) << c.what << ", lane " << lane << ", no position after the last corner";
    }
  // Far from the origin (2^29 and more) only the scalar test answers, tiny triangles too.
  const Vec far[4] = {Vec(6e8f, 0, 0), Vec(6e8f + 1e6f, 0, 0), Vec(6e8f, 1e6f, 0)}, tiny[4] = {Vec(0, 0, 0), Vec(1e-5f, 0, 0), Vec(0, 1e-5f, 0)};
  const VecI one(0, 1, 2), four[4] = {one, one, one, one};
  EXPECT_TRUE(TriCornersSurelyApart(far[0], far[1], far[2]));
  EXPECT_EQ(TriCornersSurelyApartFour(far, 4, four), 0);
  EXPECT_FALSE(TriCornersSurelyApart(tiny[0], tiny[1], tiny[2]));
  EXPECT_EQ(TriCornersSurelyApartFour(tiny, 4, four), 0);
}

TEST(MeshFaceCleanup, DegenerateQuadsLeaveTheirValidTriangles) {
  // W on the segment Z-X: (X, Y, W) and (Y, Z, W) stay, after the kept triangle.
  const std::initializer_list<Vec> square = {Vec(0, 0, 0), Vec(2, 0, 0), Vec(2, 2, 0), Vec(1, 1, 0), Vec(0, 2, 0)};
  MeshBase m;
  CleanupMesh(m, square, {VecI(0, 2, 4)}, {VecI4(0, 1, 2, 3), VecI4(0, 1, 2, 4)}, TRI_ID | QUAD_ID | QUAD_FLAG | QUAD_NORMAL);
  m.quadFlag[0] = 7;
  m.quadNormal[0] = Vec(0, 0, 5);
  m.removeDegenerateFaces();
  EXPECT_EQ(CleanupIds(m.quadId, m.quadCount), (std::vector<Int>{31}));  // a valid quad stays
  EXPECT_EQ(CleanupCorners(m), (std::vector<Int>{0, 2, 4, 0, 1, 3, 1, 2, 3}));
  EXPECT_EQ(CleanupIds(m.triId, m.triCount), (std::vector<Int>{20, 30, 30}));
  EXPECT_EQ(m.triFlag[0], 0);
  EXPECT_EQ(m.triFlag[2], 7);
  EXPECT_EQ(m.triNormal[0], GetNormal(Vec(0, 0, 0), Vec(2, 2, 0), Vec(0, 2, 0)));  // the kept one's own
  EXPECT_EQ(m.triNormal[1], Vec(0, 0, 5));

  // Without quad ids and normals: id 0 and the triangle's own normal; the higher quad's
  // triangles come first.
  CleanupMesh(m, square, {VecI(0, 2, 4)}, {VecI4(0, 1, 2, 3), VecI4(4, 0, 1, 1)}, TRI_ID | TRI_NORMAL);
  m.removeDegenerateFaces();
  EXPECT_EQ(m.quadCount, 0);
  EXPECT_EQ(CleanupCorners(m), (std::vector<Int>{0, 2, 4, 4, 0, 1, 0, 1, 3, 1, 2, 3}));
  EXPECT_EQ(CleanupIds(m.triId, m.triCount), (std::vector<Int>{20, 0, 0, 0}));
  EXPECT_EQ(m.triNormal[2], GetNormal(Vec(0, 0, 0), Vec(2, 0, 0), Vec(1, 1, 0)));
  // A quad with nothing valid in it goes whole.
  CleanupMesh(m, {Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 0, 0), Vec(3, 0, 0)}, {}, {VecI4(0, 1, 2, 3)}, 0);
  m.removeDegenerateFaces();
  EXPECT_EQ(m.quadCount + m.triCount, 0);
}

TEST(MeshFaceCleanup, DuplicateFacesKeepTheOneFacingUp) {
  // (0, 1, 2) faces -y, (2, 1, 0) faces +y.
  const std::initializer_list<Vec> corner = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 0, 1), Vec(1, 0, 1), Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 0, 1)};
  struct Case {
    const char *what;
    std::vector<VecI> tris;
    std::vector<Int> kept;
  };
  const Case cases[] = {
      {"opposite windings", {VecI(0, 1, 2), VecI(2, 1, 0)}, {21}},
      {"opposite windings, the other order", {VecI(2, 1, 0), VecI(0, 1, 2)}, {20}},
      {"same normal: the higher index", {VecI(0, 1, 2), VecI(1, 2, 0)}, {21}},
      {"different corners", {VecI(0, 1, 2), VecI(1, 3, 2)}, {20, 21}},
      {"copies without a duplicate map", {VecI(0, 1, 2), VecI(4, 5, 6)}, {20, 21}},
  };
  for (const Case &c : cases) {
    MeshBase m;
    m.create(7, 0, Int(c.tris.size()), 0, TRI_ID);
    for (Int i = 0; i < 7; i++) m.position[i] = corner.begin()[i];
    for (Int t = 0; t < m.triCount; t++) m.triVertices[t] = c.tris[t], m.triId[t] = 20 + t;
    m.removeDuplicateFaces(false);
    EXPECT_EQ(CleanupIds(m.triId, m.triCount), c.kept) << c.what;
  }

  // Copies count with the duplicate map; unused vertices go when asked.
  MeshBase m;
  CleanupMesh(m, corner, {VecI(0, 1, 2), VecI(4, 5, 6)}, {}, TRI_ID);
  m.setDuplicates(0, 3.5e-5f, 0.999f);
  m.removeDuplicateFaces(true);
  EXPECT_EQ(CleanupIds(m.triId, m.triCount), (std::vector<Int>{21}));
  EXPECT_EQ(m.vertexCount, 3);
  EXPECT_EQ(CleanupCorners(m), (std::vector<Int>{0, 1, 2}));
}

TEST(MeshFaceCleanup, FacesOnQuadCorners) {
  const std::initializer_list<Vec> flat = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 0, 1), Vec(0, 0, 1), Vec(2, 0, 0)};
  MeshBase m;
  // A triangle on three corners of a quad goes, whichever pass meets it.
  CleanupMesh(m, flat, {VecI(0, 1, 2), VecI(1, 2, 4)}, {VecI4(0, 1, 2, 3)}, TRI_ID | QUAD_ID);
  m.removeDuplicateFaces(false);
  EXPECT_EQ(CleanupIds(m.triId, m.triCount), (std::vector<Int>{21}));
  EXPECT_EQ(CleanupIds(m.quadId, m.quadCount), (std::vector<Int>{30}));
  // Two quads sharing three corners: the one facing up stays.
  CleanupMesh(m, flat, {}, {VecI4(3, 2, 1, 0), VecI4(0, 1, 2, 4), VecI4(0, 1, 4, 2)}, QUAD_ID);
  m.removeDuplicateFaces(false);
  EXPECT_EQ(CleanupIds(m.quadId, m.quadCount), (std::vector<Int>{30}));
}
