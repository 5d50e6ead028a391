#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/Tri.h"
#include "math/Random.h"
#include "math/VecGeometry.h"
#include "mesh/HullBuilder.h"
#include "mesh/HullPolygons.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
Flt HullArea(const Vec &a, const Vec &b, const Vec &c) { return GetNormalU(a, b, c).length() / 2; }

// Every corner lies on its polygon's plane and the fan of each polygon covers the area of the
// hull's triangles, turning the way of the outward normal.
void ExpectPolygonsCoverHull(const MeshBase &m, const Memc<HullPolygon> &polygons, const Memc<Int> &indices) {
  Flt tri_area = 0, fan_area = 0;
  for (Int t = 0; t < m.triCount; t++) tri_area += HullArea(m.position[m.triVertices[t].x], m.position[m.triVertices[t].y], m.position[m.triVertices[t].z]);
  for (Int p = 0; p < polygons.elms(); p++) {
    const HullPolygon &poly = polygons[p];
    ASSERT_GE(poly.count, 3);
    ASSERT_LE(poly.first + poly.count, indices.elms());
    for (Int k = 0; k < poly.count; k++) EXPECT_LE(std::fabs(Dot(poly.normal, m.position[indices[poly.first + k]]) + poly.d), HullEps) << p;
    const Vec &o = m.position[indices[poly.first]];
    for (Int k = 0; k + 2 < poly.count; k++) {
      const Vec &b = m.position[indices[poly.first + k + 1]], &c = m.position[indices[poly.first + k + 2]];
      fan_area += HullArea(o, b, c);
      EXPECT_GE(Dot(GetNormalU(o, b, c), poly.normal), -1e-6f) << p;
    }
  }
  EXPECT_NEAR(fan_area, tri_area, tri_area * 1e-5f);
}
}  // namespace

// The cube's twelve triangles become six squares; a hull of points on a sphere keeps nearly all
// its triangles and covers the same surface.
TEST(HullPolygons, CubeAndSphere) {
  std::vector<Vec> corners;
  for (Int i = 0; i < 8; i++) corners.push_back(Vec(Flt(i & 1), Flt(i >> 1 & 1), Flt(i >> 2)) * 2);
  MeshBase cube;
  cube.createConvex(corners.data(), 8, 0);
  Memc<HullPolygon> polygons;
  Memc<Int> indices;
  HullPolygons(cube, polygons, indices);
  ASSERT_EQ(polygons.elms(), 6);
  for (Int p = 0; p < 6; p++) {
    EXPECT_EQ(polygons[p].count, 4);
    EXPECT_NEAR(std::fabs(polygons[p].normal.x) + std::fabs(polygons[p].normal.y) + std::fabs(polygons[p].normal.z), 1, 1e-6f);
    EXPECT_GT(Dot(polygons[p].normal, cube.position[indices[polygons[p].first]] - Vec(1, 1, 1)), 0);  // outward
  }
  EXPECT_EQ(indices.elms(), 24);
  ExpectPolygonsCoverHull(cube, polygons, indices);

  Random random(3, 1);
  std::vector<Vec> sphere;
  while (sphere.size() < 300) {
    Vec v(random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f));
    if (v.length() > 0.1f && v.length() <= 1) sphere.push_back(v / v.length());
  }
  MeshBase ball;
  ball.createConvex(sphere.data(), Int(sphere.size()), 0);
  HullPolygons(ball, polygons, indices);
  EXPECT_LE(polygons.elms(), ball.triCount);
  EXPECT_GT(polygons.elms(), ball.triCount * 9 / 10);
  ExpectPolygonsCoverHull(ball, polygons, indices);
}

// A square fanned from its centre is one polygon of its four corners; faces that do not close
// one rim stay apart; triangles with a corner outside the vertices are left out.
TEST(HullPolygons, FansRimsAndBadCorners) {
  MeshBase m;
  m.create(6, 0, 6, 0, 0);
  const Vec p[] = {Vec(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 1), Vec(1, 0, 0), Vec(0.5f, 0, 0.5f), Vec(1, 1, 0.5f)};
  for (Int i = 0; i < 6; i++) m.position[i] = p[i];
  m.triVertices[0] = VecI(4, 0, 1), m.triVertices[1] = VecI(4, 1, 2), m.triVertices[2] = VecI(4, 2, 3), m.triVertices[3] = VecI(4, 3, 0);
  m.triVertices[4] = VecI(0, 7, 1);  // a corner outside the vertices
  m.triVertices[5] = VecI(2, 5, 3);  // shares a side with the square, off its plane: its own polygon
  Memc<HullPolygon> polygons;
  Memc<Int> indices;
  HullPolygons(m, polygons, indices);
  ASSERT_EQ(polygons.elms(), 2);
  EXPECT_EQ(polygons[0].count, 4);
  std::vector<Int> rim(&indices[0], &indices[0] + 4);
  for (Int c : {0, 1, 2, 3}) EXPECT_NE(std::find(rim.begin(), rim.end(), c), rim.end());
  EXPECT_EQ(polygons[1].count, 3);

  // A plane group whose rim passes one corner twice is not one loop: its triangles stay apart.
  MeshBase pinch;
  pinch.create(5, 0, 4, 0, 0);
  const Vec q[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 0, 1), Vec(0, 0, 1), Vec(-1, 0, 1)};
  for (Int i = 0; i < 5; i++) pinch.position[i] = q[i];
  pinch.triVertices[0] = VecI(0, 1, 2), pinch.triVertices[1] = VecI(0, 2, 3), pinch.triVertices[2] = VecI(0, 3, 4);
  pinch.triVertices[3] = VecI(4, 3, 1);
  HullPolygons(pinch, polygons, indices);
  ASSERT_EQ(polygons.elms(), 4);
  for (Int i = 0; i < 4; i++) EXPECT_EQ(polygons[i].count, 3);

  MeshBase empty;
  HullPolygons(empty, polygons, indices);
  EXPECT_EQ(polygons.elms(), 0);
  EXPECT_EQ(indices.elms(), 0);
}
