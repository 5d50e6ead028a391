#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "geometry/Tri.h"
#include "math/Random.h"
#include "math/VecGeometry.h"
#include "mesh/HullBuilder.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
// Every directed side once and its reverse once: a closed, consistently wound surface; and
// V - E + F = 2.
void ExpectClosedHull(const MeshBase &m) {
  std::map<std::pair<Int, Int>, Int> sides;
  for (Int t = 0; t < m.triCount; t++) {
    const VecI &v = m.triVertices[t];
    for (auto [a, b] : {std::pair{v.x, v.y}, std::pair{v.y, v.z}, std::pair{v.z, v.x}}) {
      ASSERT_TRUE(a >= 0 && a < m.vertexCount && b >= 0 && b < m.vertexCount && a != b);
      sides[{a, b}]++;
    }
  }
  for (const auto &[side, count] : sides) {
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sides.count({side.second, side.first}), 1u) << side.first << "-" << side.second;
  }
  EXPECT_EQ(m.vertexCount - Int(sides.size() / 2) + m.triCount, 2);
}

// The greatest distance of a point outside the hull's faces (their normals point out).
Flt OutsideBy(const MeshBase &m, const Vec &p) {
  Flt out = -1e30f;
  for (Int t = 0; t < m.triCount; t++) {
    const VecI &v = m.triVertices[t];
    const Vec &a = m.position[v.x];
    out = std::max(out, DistPointPlane(p, a, GetNormal(a, m.position[v.y], m.position[v.z])));
  }
  return out;
}

Bool HasPosition(const MeshBase &m, const Vec &p) {
  for (Int i = 0; i < m.vertexCount; i++)
    if (m.position[i] == p) return true;
  return false;
}

std::vector<Vec> SpherePoints(Random &random, Int count) {
  std::vector<Vec> p;
  while (Int(p.size()) < count) {
    Vec v(random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f));
    if (v.length() > 0.1f && v.length() <= 1) p.push_back(v / v.length());
  }
  return p;
}
}  // namespace

// The eight corners of a cube in any order, with points inside and on a face, give the cube:
// 8 vertices, 12 outward triangles.
TEST(HullBuilder, CubeCornersInAnyOrder) {
  Random random(4, 4);
  for (Int round = 0; round < 6; round++) {
    std::vector<Vec> p;
    for (Int i = 0; i < 8; i++) p.push_back(Vec(Flt(i & 1), Flt(i >> 1 & 1), Flt(i >> 2)));
    if (round > 2) {
      p.push_back(Vec(0.5f, 0.5f, 1));  // exactly on a face
      for (Int i = 0; i < 20; i++) p.push_back(Vec(random.flt(), random.flt(), random.flt()));
    }
    for (Int i = Int(p.size()) - 1; i > 0; i--) std::swap(p[size_t(i)], p[random.below(UInt(i + 1))]);
    MeshBase m;
    m.createConvex(p.data(), Int(p.size()), round % 2 ? 4 : 0);
    EXPECT_EQ(m.vertexCount, 8);
    EXPECT_EQ(m.triCount, 12);
    EXPECT_EQ(m.flag() & ~UInt(MESH_CORE), 0u);  // positions and triangles only
    ExpectClosedHull(m);
    for (Int i = 0; i < 8; i++) EXPECT_TRUE(HasPosition(m, Vec(Flt(i & 1), Flt(i >> 1 & 1), Flt(i >> 2))));
    for (const Vec &q : p) EXPECT_LE(OutsideBy(m, q), 1e-5f);
  }
}

// A thousand points on a sphere and inside it: without a budget every point ends inside the
// hull (within a few times the tolerance: a point left within it of a face may end a little
// farther out of the steeper faces that replace that face) and no inner point is a vertex; with a budget of 256 the hull has exactly 256 vertices,
// all input points; with a budget of 4 only the starting tetrahedron and the other extremes.
TEST(HullBuilder, SphereWithAndWithoutBudget) {
  Random random(9, 2);
  std::vector<Vec> p = SpherePoints(random, 1000);
  for (Int i = 0; i < 200; i++) p.push_back(Vec(random.range(-0.5f, 0.5f), random.range(-0.5f, 0.5f), random.range(-0.5f, 0.5f)));
  MeshBase all, budget, least;
  all.createConvex(p.data(), Int(p.size()), 0);
  ExpectClosedHull(all);
  for (const Vec &q : p) EXPECT_LE(OutsideBy(all, q), 3e-4f);
  for (Int i = 0; i < all.vertexCount; i++) EXPECT_GT(all.position[i].length(), 0.99f);
  EXPECT_GT(all.vertexCount, 900);

  budget.createConvex(p.data(), Int(p.size()), 256);
  ExpectClosedHull(budget);
  EXPECT_EQ(budget.vertexCount, 256);
  for (Int i = 0; i < budget.vertexCount; i++) EXPECT_NE(std::find(p.begin(), p.end(), budget.position[i]), p.end());
  // The farthest outside first: every point left out is close to the budget hull.
  for (const Vec &q : p) EXPECT_LE(OutsideBy(budget, q), 0.1f);

  least.createConvex(p.data(), Int(p.size()), 4);
  ExpectClosedHull(least);
  EXPECT_GE(least.vertexCount, 4);
  EXPECT_LE(least.vertexCount, 8);
}

// Too few points or distinct extremes give an empty record; coplanar points a flat hull; the
// input may be the record's own positions.
TEST(HullBuilder, EdgeInputs) {
  const Vec three[] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)};
  MeshBase m;
  m.create(1, 0, 1, 0, 0);
  m.createConvex(three, 3, 0);
  EXPECT_EQ(m.vertexCount, 0);
  EXPECT_EQ(m.triCount, 0);
  std::vector<Vec> line, spot(10, Vec(2, 3, 4)), plane;
  for (Int i = 0; i < 10; i++) line.push_back(Vec(Flt(i), Flt(i) * 2, 1));
  for (Int i = 0; i < 25; i++) plane.push_back(Vec(Flt(i % 5), Flt(i / 5), 0));
  for (const std::vector<Vec> *p : {&line, &spot}) {
    m.createConvex(p->data(), Int(p->size()), 0);
    EXPECT_EQ(m.vertexCount, 0);
  }
  m.createConvex(nullptr, 5, 0);
  EXPECT_EQ(m.vertexCount, 0);
  m.createConvex(plane.data(), Int(plane.size()), 0);
  EXPECT_GE(m.vertexCount, 4);
  for (Int i = 0; i < m.vertexCount; i++) EXPECT_EQ(m.position[i].z, 0);

  Random random(1, 5);
  std::vector<Vec> sphere = SpherePoints(random, 100);
  MeshBase own, copy;
  own.create(100, 0, 0, 0, 0);
  for (Int i = 0; i < 100; i++) own.position[i] = sphere[size_t(i)];
  copy.createConvex(sphere.data(), 100, 0);
  own.createConvex(own.position, own.vertexCount, 0);
  ASSERT_EQ(own.vertexCount, copy.vertexCount);
  for (Int i = 0; i < own.vertexCount; i++) EXPECT_EQ(own.position[i], copy.position[i]);
}

// The builder itself: a point no face sees changes nothing; one outside replaces the faces that
// see it by a fan closing the hole.
TEST(HullBuilder, AddPoint) {
  HullBuilder hull;
  for (const Vec &v : {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 0, 1), Vec(0, 1, 0)}) hull.vertices.New() = v;
  hull.addFace(0, 1, 2);
  hull.addFace(1, 0, 3);
  hull.addFace(2, 1, 3);
  hull.addFace(0, 2, 3);
  for (Int i = 0; i < 4; i++) EXPECT_LE(DistPointPlane(Vec(0.1f, 0.1f, 0.1f), hull.faces[i].point, hull.faces[i].normal), 0) << i;
  EXPECT_EQ(hull.addPoint(Vec(0.1f, 0.1f, 0.1f)), -1);
  EXPECT_EQ(hull.addPoint(Vec(0.2f, 0, 0.2f)), -1);  // on a face
  EXPECT_EQ(hull.faces.elms(), 4);
  EXPECT_FALSE(hull.outside(Vec(0.2f, 0, 0.2f)));
  EXPECT_EQ(hull.height(Vec(0.1f, 0.1f, 0.1f)), 0);
  EXPECT_TRUE(hull.outside(Vec(1, 1, 1)));
  EXPECT_EQ(hull.addPoint(Vec(1, 1, 1)), 4);
  EXPECT_EQ(hull.vertices.elms(), 5);
  EXPECT_EQ(hull.faces.elms(), 6);  // the slanted face seen: one removed, three added
  for (Int i = 0; i < hull.faces.elms(); i++) {
    const HullFace &f = hull.faces[i];
    for (Int v = 0; v < 5; v++) EXPECT_LE(DistPointPlane(hull.vertices[v], f.point, f.normal), HullEps) << i << " " << v;
  }
}
