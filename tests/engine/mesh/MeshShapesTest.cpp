/*
 * Checks the shape builders of MeshBase in three ways: exact element counts, which arrays are
 * made, and whether the solids are closed and face outward. Tables pair a shape with its expected
 * numbers, and the builders run on meshes that already hold data where leftovers would matter. The
 * closedness test depends on order: a mesh is built, put through the weld round trip, welded by
 * position, and only then are its sides matched and its volume summed by the two helpers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/Cone.h"
#include "geometry/Shape.h"
#include "geometry/Torus.h"
#include "geometry/Tube.h"
#include "math/Matrix.h"
#include "mesh/MeshBase.h"
#include "support/MeshWeldProperty.h"

using namespace XN;

namespace {
using ShapeBuild = std::function<void(MeshBase &)>;

// The directed sides of every face (a quad as its two triangles' outline), counted.
std::map<std::pair<Int, Int>, Int> DirectedSides(const MeshBase &m) {
  // A side is keyed by (from, to), so triangle (0, 1, 2) adds 0-1, 1-2 and 2-0. Two neighbours
  // with the same winding run their common side in opposite directions, which makes them two
  // separate keys.
  std::map<std::pair<Int, Int>, Int> sides;
  for (Int t = 0; t < m.triCount; t++) {
    const Int c[3] = {m.triVertices[t].x, m.triVertices[t].y, m.triVertices[t].z};
    for (Int k = 0; k < 3; k++) sides[{c[k], c[(k + 1) % 3]}]++;
  }
  for (Int q = 0; q < m.quadCount; q++) {
    const Int c[4] = {m.quadVertices[q].x, m.quadVertices[q].y, m.quadVertices[q].z, m.quadVertices[q].w};
    // The diagonal is left out, as it lies inside the face and has no neighbour.
    for (Int k = 0; k < 4; k++) sides[{c[k], c[(k + 1) % 4]}]++;
  }
  return sides;
}

// The volume enclosed with faces clockwise seen from outside (GetNormal pointing out) positive.
Dbl SignedVolume(const MeshBase &m) {
  // The triple product p · (q × r), six times the signed volume of the tetrahedron from the origin
  // to the face. Over a closed surface the parts outside the solid cancel, so the shape need not
  // contain the origin. Doubles keep that cancellation accurate.
  auto tet = [&](Int a, Int b, Int c) {
    const Vec &p = m.position[a], &q = m.position[b], &r = m.position[c];
    return Dbl(p.x) * (Dbl(q.y) * r.z - Dbl(q.z) * r.y) - Dbl(p.y) * (Dbl(q.x) * r.z - Dbl(q.z) * r.x) + Dbl(p.z) * (Dbl(q.x) * r.y - Dbl(q.y) * r.x);
  };
  Dbl v = 0;
  for (Int t = 0; t < m.triCount; t++) v += tet(m.triVertices[t].x, m.triVertices[t].y, m.triVertices[t].z);
  for (Int q = 0; q < m.quadCount; q++) {
    const VecI4 &c = m.quadVertices[q];
    // Both halves keep the quad's winding and meet on the y-w diagonal. On a quad that is not
    // flat, the other diagonal would give a different volume.
    v += tet(c.x, c.y, c.w) + tet(c.w, c.y, c.z);
  }
  return v / 6;
}
}  // namespace

TEST(MeshShapes, CountsAndResolutions) {
  struct Case {
    const char *what;
    ShapeBuild build;
    Int vtxs, tris, quads;
  };
  const Ball ball(1, Vec(0, 0, 0));
  // Round shapes repeat their first column at the seam, so n slices take n + 1 columns: the
  // default sphere is 13 x 12 vertices. A welded cube ball of n points per side has 6(n - 1)² + 2
  // vertices, 56 for n = 4, while texture coordinates keep its faces apart. A tube of 6 has 2 x 7
  // side vertices plus two rings of 6 for the caps, 26 in all. Negative resolutions pick a
  // default; too small ones are raised to the minimum.
  const Case cases[] = {
      {"sphere 3x3", [&](MeshBase &m) { m.createSphere(ball, 0, 3, 3); }, 12, 6, 0},
      {"sphere default", [&](MeshBase &m) { m.createSphere(ball, 0, -1, -1); }, 13 * 12, 24, 12 * 9},
      {"sphere clamped", [&](MeshBase &m) { m.createSphere(ball, 0, 1, 0); }, 12, 6, 0},
      {"cube ball 2 welded", [&](MeshBase &m) { m.create(ball, 0, 2); }, 8, 0, 6},
      {"cube ball 2 with uv", [&](MeshBase &m) { m.create(ball, VERTEX_UV0, 2); }, 24, 0, 6},
      {"cube ball 4 welded", [&](MeshBase &m) { m.create(ball, VERTEX_NORMAL, 4); }, 6 * 9 + 2, 0, 54},
      {"cube ball default", [&](MeshBase &m) { m.create(ball, VERTEX_UV0, -3); }, 6 * 64, 0, 6 * 49},
      {"half ball 4", [&](MeshBase &m) { m.createHemisphere(ball, 0, 4); }, 16 + 32, 0, 3 * 7},
      {"box 2", [&](MeshBase &m) { m.create(Box(Vec(0, 0, 0), Vec(1, 2, 3)), 0, 2); }, 24, 0, 6},
      {"box negative", [&](MeshBase &m) { m.create(Box(Vec(0, 0, 0), Vec(1, 2, 3)), 0, -7); }, 24, 0, 6},
      {"box 3", [&](MeshBase &m) { m.create(Box(Vec(0, 0, 0), Vec(1, 1, 1)), 0, 3); }, 54, 0, 24},
      {"grid", [&](MeshBase &m) { m.createGrid(4, 3, 0); }, 12, 0, 6},
      {"grid clamped", [&](MeshBase &m) { m.createGrid(-1, 0, 0); }, 4, 0, 1},
      {"capsule", [&](MeshBase &m) { m.create(Capsule(1, 4, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 8, 3); }, 4 * 9 + 2, 16, 24},
      {"capsule default", [&](MeshBase &m) { m.create(Capsule(1, 4, Vec(0, 0, 0), Vec(0, 1, 0)), 0, -1, -1); }, 8 * 13 + 2, 24, 84},
      {"tube", [&](MeshBase &m) { m.create(Tube(1, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 6); }, 26, 8, 6},
      {"tube default", [&](MeshBase &m) { m.create(Tube(1, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 0, -1); }, 50, 20, 12},
      {"cut cone", [&](MeshBase &m) { m.create(Cone(1, 0.5f, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 6); }, 26, 8, 6},
      {"cone apex top", [&](MeshBase &m) { m.create(Cone(1, 0, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 6); }, 20, 10, 0},
      {"cone apex bottom", [&](MeshBase &m) { m.create(Cone(0, 1, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 6); }, 20, 10, 0},
      {"cone of no radius", [&](MeshBase &m) { m.create(Cone(0, 1e-5f, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 6); }, 0, 0, 0},
      {"torus", [&](MeshBase &m) { m.create(Torus(2, 0.5f, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 8, 4); }, 9 * 5, 0, 32},
      {"torus clamped", [&](MeshBase &m) { m.create(Torus(2, 0.5f, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 2, -1); }, 4 * 13, 0, 36},
  };
  for (const Case &c : cases) {
    // Every kind of element and a colour array are present beforehand, so the zero edges and null
    // colour below can only come from the builder.
    MeshBase m(5, 5, 5, 5, VERTEX_COLOR);  // whatever was there goes
    c.build(m);
    EXPECT_EQ(m.vertexCount, c.vtxs) << c.what;
    EXPECT_EQ(m.triCount, c.tris) << c.what;
    EXPECT_EQ(m.quadCount, c.quads) << c.what;
    EXPECT_EQ(m.edgeCount, 0) << c.what;
    EXPECT_EQ(m.color, nullptr) << c.what;
  }
}

TEST(MeshShapes, ShapeKindsAndArrays) {
  struct Case {
    const char *what;
    Shape shape;
    Int vtxs;
  };
  // The matrix sends (x, y) to (5 - y, x), so the unit box ends up between x = 4 and x = 5.
  OBox obox{Box(Vec(0, 0, 0), Vec(1, 1, 1)), Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(5, 0, 0))};
  // Built with resolutions 4 and 3. Boxes and balls use the first alone: 6 x 16 = 96 and 6 x 9 + 2
  // = 56. The kinds listed with 0 have no mesh form and must leave the target empty.
  const Case cases[] = {
      {"box", Shape(Box(Vec(0, 0, 0), Vec(1, 1, 1))), 96},
      {"oriented box", Shape(obox), 96},
      {"ball", Shape(Ball(1, Vec(0, 0, 0))), 56},
      {"capsule", Shape(Capsule(1, 4, Vec(0, 0, 0), Vec(0, 1, 0))), 4 * 5 + 2},
      {"tube", Shape(Tube(1, 2, Vec(0, 0, 0), Vec(0, 1, 0))), 18},
      {"torus", Shape(Torus(2, 0.5f, Vec(0, 0, 0), Vec(0, 1, 0))), 20},
      {"cone", Shape(Cone(1, 0, 2, Vec(0, 0, 0), Vec(0, 1, 0))), 14},
      {"point", Shape(Vec(1, 2, 3)), 0},
      {"plane", Shape(Plane{Vec(0, 0, 0), Vec(0, 1, 0)}), 0},
      {"circle", Shape(Circle(1, Vec2(0, 0))), 0},
      {"pyramid", Shape(Pyramid{}), 0},
      {"none", Shape(), 0},
  };
  for (const Case &c : cases) {
    // Starts with three vertices, so a count of 0 means the old content was removed and not merely
    // that nothing was added.
    MeshBase m(3, 0, 1, 0, 0);
    m.create(c.shape, 0, 4, 3);
    EXPECT_EQ(m.vertexCount, c.vtxs) << c.what;
  }
  MeshBase o;
  o.create(Shape(obox), 0, 2, -1);
  Box b;
  ASSERT_TRUE(o.getBox(b));
  EXPECT_NEAR(b.min.x, 4, 1e-5f);  // turned a quarter about z, then moved
  EXPECT_NEAR(b.max.x, 5, 1e-5f);

  // Arrays by request: the grid's frame; a tube's side normals point out; tangents from uv.
  MeshBase g;
  g.createGrid(2, 2, VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_BINORMAL | VERTEX_UV0 | VERTEX_COLOR);
  // Colour is requested as well but is missing from the result: the grid has no colour to offer.
  EXPECT_EQ(g.flag() & VERTEX_ALL, VERTEX_POSITION | VERTEX_NORMAL | VERTEX_TANGENT | VERTEX_BINORMAL | VERTEX_UV0);
  EXPECT_EQ(g.uv0[3], Vec2(1, 0));  // (1, 1, 0) maps to (1, 0)
  // v runs against y, so the binormal points down.
  EXPECT_EQ(g.binormal[0], Vec(0, -1, 0));
  MeshBase t;
  t.create(Tube(2, 2, Vec(0, 5, 0), Vec(0, 0, 1)), VERTEX_NORMAL | VERTEX_UV0, 8);
  // With 8 slices the two caps take vertices 0 to 15 and the side starts at 16. The offset from
  // the axis has length 2, so its product with a unit normal reaches 2 only when the normal points
  // straight out.
  for (Int i = 16; i < t.vertexCount; i++) EXPECT_NEAR(Dot(t.normal[i], Vec(t.position[i].x, t.position[i].y - 5, 0)), 2, 1e-4f) << i;
  MeshBase s;
  s.createSphere(Ball(2, Vec(1, 0, 0)), VERTEX_NORMAL | VERTEX_UV0 | VERTEX_TANGENT, 6, 5);
  EXPECT_NE(s.tangent, nullptr);
  for (Int i = 0; i < s.vertexCount; i++) EXPECT_NEAR(Dist(s.position[i], Vec(1, 0, 0)), 2, 1e-5f);
  MeshBase cube_ball;  // tangents asked without a texture channel are made, zero
  cube_ball.createHemisphere(Ball(1, Vec(0, 0, 0)), VERTEX_TANGENT | VERTEX_BINORMAL, 3);
  ASSERT_NE(cube_ball.tangent, nullptr);
  for (Int i = 0; i < cube_ball.vertexCount; i++) EXPECT_EQ(cube_ball.binormal[i], Vec(0, 0, 0));
  MeshBase cap;
  cap.create(Capsule(1, 4, Vec(0, 0, 0), Vec(0, 1, 0)), VERTEX_NORMAL, 8, 3);
  ASSERT_NE(cap.normal, nullptr);
  EXPECT_EQ(cap.duplicate, nullptr);
  // With 8 slices a row has 9 columns, so vertices 0 and 8 are the same point on either side of
  // the seam.
  EXPECT_NEAR(Dot(cap.normal[0], cap.normal[8]), 1, 1e-5f);  // averaged across the seam column
}

TEST(MeshShapes, ClosedSolidsFaceOutwardAndWeldRoundTrip) {
  struct Case {
    const char *what;
    ShapeBuild build;
    Dbl volume, tol;
  };
  const Dbl pi = 3.141592653589793;
  // Volumes come from the closed formulas; the capsule, for one, is a cylinder of height 4 - 2 x 1
  // = 2 plus a full ball. Tolerances are relative and leave room for flat facets, which cut inside
  // the curve: a tube of 32 slices has about 0.9936 of the true volume, within 0.02. The box has
  // no curve and gets 1e-5.
  const Case cases[] = {
      {"sphere", [](MeshBase &m) { m.createSphere(Ball(2, Vec(1, 2, 3)), VERTEX_NORMAL | VERTEX_UV0, 24, 16); }, 4 * pi * 8 / 3, 0.05},
      {"cube ball", [](MeshBase &m) { m.create(Ball(2, Vec(1, 2, 3)), VERTEX_UV0, 8); }, 4 * pi * 8 / 3, 0.05},
      {"box", [](MeshBase &m) { m.create(Box(Vec(-1, 0, 1), Vec(0, 2, 4)), VERTEX_NORMAL, 3); }, 6, 1e-5},
      {"capsule", [](MeshBase &m) { m.create(Capsule(1, 4, Vec(0, 0, 0), Vec(1, 1, 0) / std::sqrt(2.0f)), VERTEX_UV0, 24, 8); }, pi * 2 + 4 * pi / 3, 0.05},
      {"tube", [](MeshBase &m) { m.create(Tube(1, 2, Vec(3, 0, 0), Vec(0, 0, -1)), VERTEX_NORMAL, 32); }, 2 * pi, 0.02},
      {"cut cone", [](MeshBase &m) { m.create(Cone(1, 0.5f, 3, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 32); }, pi * 3 * (1 + 0.5 + 0.25) / 3, 0.02},
      {"cone apex top", [](MeshBase &m) { m.create(Cone(1, 0, 3, Vec(0, 0, 0), Vec(1, 0, 0)), 0, 32); }, pi, 0.02},
      {"cone apex bottom", [](MeshBase &m) { m.create(Cone(0, 1, 3, Vec(0, 0, 0), Vec(0, -1, 0)), 0, 32); }, pi, 0.02},
      {"torus", [](MeshBase &m) { m.create(Torus(2, 0.5f, Vec(0, 1, 0), Vec(0, 0, 1)), VERTEX_UV0, 32, 16); }, 2 * pi * pi * 2 * 0.25, 0.05},
  };
  for (const Case &c : cases) {
    MeshBase m;
    c.build(m);
    XNTest::ExpectWeldRoundTrip(m, c.what);
    // Sides are matched by vertex index, so seam columns, cap rings and repeated pole points must
    // become single vertices first. Without this, faces that touch along a seam would look like
    // open borders.
    m.weldVtx(0, 3.5e-5f, 0.999f, true);  // positions only
    const auto sides = DirectedSides(m);
    for (const auto &[side, count] : sides) {
      // A count of 2 would mean two faces run the side in the same direction, so one is flipped or
      // doubled. A missing reverse side means a hole.
      EXPECT_EQ(count, 1) << c.what << " side " << side.first << "-" << side.second;
      auto back = sides.count({side.second, side.first});
      EXPECT_EQ(back, 1u) << c.what << " side " << side.first << "-" << side.second << " has no face across";
    }
    Dbl v = SignedVolume(m);
    // A solid turned inside out has the same volume with a minus sign.
    EXPECT_GT(v, 0) << c.what;
    EXPECT_NEAR(v / c.volume, 1, c.tol) << c.what;
  }

  // A capsule no taller than its width gets the cap radius h/2: a band of zero height.
  MeshBase flat;
  flat.create(Capsule(2, 3, Vec(0, 0, 0), Vec(0, 1, 0)), 0, 6, 3);
  // The first quad belongs to that band, and its corners x and w lie on the two rows that now
  // coincide.
  const VecI4 &band = flat.quadVertices[0];
  EXPECT_EQ(flat.position[band.x].y, flat.position[band.w].y);
  Box b;
  flat.getBox(b);
  // The radius asked for is 2, but both extents are 3 / 2 = 1.5: the width shrinks with the caps
  // and the shape becomes a ball.
  EXPECT_NEAR(b.max.y, 1.5f, 1e-6f);
  EXPECT_NEAR(b.max.x, 1.5f, 1e-6f);
}
