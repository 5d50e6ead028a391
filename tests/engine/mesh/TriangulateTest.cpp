#include "mesh/Triangulate.h"

#include <gtest/gtest.h>

#include <vector>

#include "mesh/MeshBase.h"
#include "mesh/MeshVertex.h"
#include "support/NonFinite.h"

using namespace XN;

namespace {
Memc<Vec> TriangulateInput(std::initializer_list<Vec2> points) {
  Memc<Vec> c;
  for (const Vec2 &p : points) c.add(Vec(p.x, p.y, 0));
  return c;
}
std::vector<Int> TriangleCorners(const MeshBase &m) {
  std::vector<Int> out;
  for (Int t = 0; t < m.triCount; t++) out.insert(out.end(), {m.triVertices[t].x, m.triVertices[t].y, m.triVertices[t].z});
  return out;
}
const Memc<Vec> Pentagon = TriangulateInput({Vec2(0, 0), Vec2(2, 0), Vec2(3, 1.5f), Vec2(1, 3), Vec2(-1, 1.5f)});
const Memc<Vec> LShape = TriangulateInput({Vec2(0, 0), Vec2(2, 0), Vec2(2, 1), Vec2(1, 1), Vec2(1, 2), Vec2(0, 2)});
}  // namespace

TEST(Triangulate, SinglePolygonOrders) {
  struct Case {
    const char *what;
    Memc<Vec> poly;
    Bool convex;
    std::vector<Int> corners;
  };
  const Case cases[] = {
      {"pentagon fan around the last vertex", Pentagon, true, {0, 1, 4, 1, 2, 4, 2, 3, 4}},
      {"pentagon ears from the end of the list", Pentagon, false, {2, 3, 4, 1, 2, 4, 0, 1, 4}},
      {"triangle", TriangulateInput({Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)}), false, {0, 1, 2}},
      // The corner (1, 0) between (0, 0) and (2, 0) is never cut as (0, 1, 2).
      {"collinear corners", TriangulateInput({Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(1, 1)}), false, {1, 2, 3, 0, 1, 3}},
      {"only collinear corners", TriangulateInput({Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0)}), false, {}},
      {"two vertices", TriangulateInput({Vec2(0, 0), Vec2(1, 0)}), false, {}},
  };
  for (const Case &c : cases) {
    MeshBase m;
    Triangulate(c.poly, m, c.convex);
    EXPECT_EQ(TriangleCorners(m), c.corners) << c.what;
    EXPECT_EQ(m.vertexCount, c.poly.elms() >= 3 ? c.poly.elms() : 0) << c.what;
    if (m.vertexCount) {
      EXPECT_EQ(m.flag(), VERTEX_POSITION | TRI_VERTICES) << c.what;
    }
  }
}

namespace {
// The summed area of the triangles, each counted positive when it faces +z; false when one faces
// the other way.
Bool TrianglesFaceUp(const MeshBase &m, Flt &area) {
  area = 0;
  for (Int t = 0; t < m.triCount; t++) {
    const VecI &v = m.triVertices[t];
    Vec n = Cross(m.position[v.x] - m.position[v.z], m.position[v.y] - m.position[v.x]);
    if (!(n.z > 0)) return false;
    area += 0.5f * n.z;
  }
  return true;
}
}  // namespace

TEST(Triangulate, ConcaveShapeCoversOnlyItself) {
  MeshBase m;
  Triangulate(LShape, m, false);
  ASSERT_EQ(m.triCount, 4);
  Flt area;
  EXPECT_TRUE(TrianglesFaceUp(m, area));
  EXPECT_FLOAT_EQ(area, 3);
  for (Int t = 0; t < m.triCount; t++) {  // no triangle covers the notch
    const VecI &v = m.triVertices[t];
    Vec c = (m.position[v.x] + m.position[v.y] + m.position[v.z]) / 3;
    EXPECT_FALSE(c.x > 1 && c.y > 1) << t;
  }

  // A star whose reflex corners outweigh its tips in the sum of consecutive corner normals: its
  // own normal still faces +z, so only the star is covered, by n - 2 triangles.
  for (Bool list : {false, true}) {
    Memc<Memc<Vec>> polys;
    Memc<Vec> &star = polys.New();
    const Int n = 20;
    for (Int i = 0; i < n; i++) {
      Dbl a = 6.283185307179586 * i / n, r = (i & 1) ? 0.6 : 1.0;
      star.add(Vec(Flt(r * std::cos(a)), Flt(r * std::sin(a)), 0));
    }
    if (list)
      Triangulate(polys, m, 3.5e-5f, false, nullptr);
    else
      Triangulate(star, m, false);
    EXPECT_EQ(m.triCount, n - 2) << list;
    EXPECT_TRUE(TrianglesFaceUp(m, area)) << list;
    EXPECT_NEAR(area, n / 2 * 0.6f * std::sin(6.2831853f / n), 1e-5f) << list;  // the star's area
  }
  // The fan around (0, 2) reaches over the notch.
  Triangulate(LShape, m, true);
  EXPECT_EQ(m.triCount, 4);
  EXPECT_EQ(TriangleCorners(m), (std::vector<Int>{0, 1, 5, 1, 2, 5, 2, 3, 5, 3, 4, 5}));
}

TEST(Triangulate, BadPolygonsEndShort) {
  // A bow tie crosses itself; a polygon of NaN corners has no ears. Both end, short of n - 2.
  const Memc<Vec> bow_tie = TriangulateInput({Vec2(0, 0), Vec2(2, 2), Vec2(2, 0), Vec2(0, 2), Vec2(-1, 1)});
  Memc<Vec> nan_poly = TriangulateInput({Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
  nan_poly[2].x = XNTest::NaN;
  for (const Memc<Vec> *p : {&bow_tie, static_cast<const Memc<Vec> *>(&nan_poly)}) {
    MeshBase m;
    Triangulate(*p, m, false);
    EXPECT_LT(m.triCount, p->elms() - 2);
    EXPECT_EQ(m.vertexCount, p->elms());
  }
  // Many corners on a circle: every ear is cut.
  Memc<Vec> circle;
  for (Int i = 0; i < 300; i++) circle.add(Vec(std::cos(i * 0.0209f), std::sin(i * 0.0209f), 0));
  MeshBase m;
  Triangulate(circle, m, false);
  EXPECT_EQ(m.triCount, 298);
}

TEST(Triangulate, ListsWeldAndMarkTriangles) {
  // Two triangles sharing an edge by copies, a two-vertex polygon between them.
  Memc<Memc<Vec>> polys;
  polys.New() = TriangulateInput({Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)});
  polys.New() = TriangulateInput({Vec2(5, 5), Vec2(6, 6)});
  polys.New() = TriangulateInput({Vec2(0, 0), Vec2(1, 1), Vec2(0, 1)});
  const Byte bytes[] = {7, 8, 9};
  MeshBase m;
  Triangulate(polys, m, 3.5e-5f, true, bytes);
  EXPECT_EQ(m.vertexCount, 4);
  EXPECT_EQ(TriangleCorners(m), (std::vector<Int>{0, 1, 2, 0, 2, 3}));
  ASSERT_NE(m.triFlag, nullptr);
  EXPECT_EQ(m.triFlag[0], 7);
  EXPECT_EQ(m.triFlag[1], 9);  // the skipped polygon still counts

  // The pentagon's fan in list order, and its ears, no bytes.
  polys.clear();
  polys.New() = Pentagon;
  Triangulate(polys, m, 3.5e-5f, true, nullptr);
  EXPECT_EQ(TriangleCorners(m), (std::vector<Int>{2, 3, 4, 1, 2, 4, 0, 1, 4}));
  EXPECT_EQ(m.triFlag, nullptr);
  Triangulate(polys, m, 3.5e-5f, false, nullptr);
  EXPECT_EQ(TriangleCorners(m), (std::vector<Int>{2, 3, 4, 1, 2, 4, 0, 1, 4}));
}

TEST(Triangulate, WholeVertexForms) {
  Memc<MeshVertex> quad;
  for (const Vec2 &p : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
    MeshVertex &v = quad.New();
    v.position = Vec(p.x, p.y, 0);
    v.normal = Vec(0, 0, 1);
    v.uv0 = p;
  }
  MeshBase m;
  Triangulate(quad, m, VERTEX_NORMAL | VERTEX_UV0 | VERTEX_FLAG | VERTEX_DUPLICATE | TRI_NORMAL, false);
  EXPECT_EQ(m.flag(), VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0 | TRI_VERTICES | TRI_NORMAL);
  EXPECT_EQ(m.triCount, 2);
  EXPECT_EQ(m.uv0[2], Vec2(1, 1));

  Memc<Memc<MeshVertex>> polys;
  polys.New() = quad;
  polys.New() = quad;
  polys[1][0].uv0 = Vec2(9, 9);  // this copy differs: it stays apart
  Triangulate(polys, m, VERTEX_NORMAL | VERTEX_UV0 | TRI_NORMAL, 3.5e-5f, true, nullptr);
  EXPECT_EQ(m.flag(), VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0 | TRI_VERTICES);
  EXPECT_EQ(m.vertexCount, 5);
  EXPECT_EQ(m.triCount, 4);
}
