// Physics debug drawing on the recording immediate layer with real physics: what each actor's
// shapes draw, placed in the world (the layer's 3-D vertices are world positions, the draw
// matrix the identity), and which actors are skipped.
#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Shape.h"
#include "graphics/Frustum.h"
#include "graphics/ObjectMatrices.h"
#include "math/ColorConstants.h"
#include "math/MathConstants.h"
#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/CookedStream.h"
#include "physics/PhysBody.h"
#include "physics/backend/RigidActor.h"
#include "support/HeightGrids.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;
using XNTest::RecordingVtxInd;

namespace {
// The frustum an orthographic view of the box (-50 .. 50 on every axis) gives; the frustum found
// comes back at the end.
class PhysicsDraw : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = Frustum;
    Frustum.setBox(Box(Vec(-50, -50, -50), Vec(50, 50, 50)), MatrixIdentity);
  }
  void TearDown() override {
    Frustum = saved_;
    ObjMatrix.identity();
  }
  // Lines drawn over every batch, and whether every batch drew lines in white.
  static size_t WhiteLines(const RecordingVtxInd &device) {
    for (const std::string &b : device.batches) EXPECT_EQ(b.substr(0, 6), "lines ") << b;
    for (const std::string &b : device.batches) EXPECT_EQ(b.substr(b.rfind(' ') + 1), RecordingVtxInd::Text(WHITE)) << b;
    return device.lines.size();
  }

 private:
  FrustumClass saved_;
};

Flt DrawSlope(Int x, Int z) { return Flt(x) * 0.25f - Flt(z) * 0.5f; }

void ExpectIdentityDrawMatrix() {
  for (Int r = 0; r < 4; r++) EXPECT_NEAR(((&ObjMatrix.x)[r] - (&MatrixIdentity.x)[r]).length(), 0, 1e-6f) << r;
}

Bool Near(const Vec &a, const Vec &b) { return (a - b).length() < 1e-4f; }
// Both points of a line, in either order, at the two given.
Bool DrawnLineBetween(const std::vector<Vec> &line, const Vec &a, const Vec &b) {
  return (Near(line[0], a) && Near(line[1], b)) || (Near(line[0], b) && Near(line[1], a));
}
// The same lines in the same order, each point within 1e-4.
void ExpectSameLines(const std::vector<std::vector<Vec>> &got, const std::vector<std::vector<Vec>> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_TRUE(Near(got[i][0], want[i][0]) && Near(got[i][1], want[i][1])) << i;
}
}  // namespace

TEST_F(PhysicsDraw, NothingWithoutSceneOrActors) {
  RecordingVtxInd device;
  Physics.drawDebug();  // no physics object
  PhysicsWorld world;
  Physics.drawDebug();
  EXPECT_TRUE(device.batches.empty());
}

// A static triangle mesh draws three lines per triangle, its points scaled, then placed at the
// actor.
TEST_F(PhysicsDraw, TriangleMeshAsThreeLinesPerTriangle) {
  PhysicsWorld world;
  MeshBase grid;
  XNTest::HeightGrid(grid, 6, DrawSlope);
  Actor ground;  // holds the cooked mesh after the part is gone
  ground.create(PhysPart().createMesh(grid, false), 1, Vec(2, 1, 3), false).pos(Vec(-4, 1, 5));
  RecordingVtxInd device;
  Physics.drawDebug();
  ASSERT_EQ(WhiteLines(device), size_t(3 * grid.triCount));
  // The scale first, then the actor's place.
  auto placed = [&](Int vertex) {
    const Vec &p = grid.position[vertex];
    return Vec(p.x * 2 - 4, p.y + 1, p.z * 3 + 5);
  };
  for (Int t = 0; t < grid.triCount; t++) {
    const VecI &v = grid.triVertices[t];
    const Vec a = placed(v.x), b = placed(v.y), c = placed(v.z);
    EXPECT_TRUE(DrawnLineBetween(device.lines[size_t(3 * t)], a, b)) << t;
    EXPECT_TRUE(DrawnLineBetween(device.lines[size_t(3 * t + 1)], b, c)) << t;
    EXPECT_TRUE(DrawnLineBetween(device.lines[size_t(3 * t + 2)], c, a)) << t;
  }
  ExpectIdentityDrawMatrix();

  // Filled, one actor alone: the triangles themselves.
  ObjMatrix.pos = Vec(7, 7, 7);  // whatever drew last
  RecordingVtxInd filled;
  ground.draw(RED, true);
  ASSERT_EQ(filled.tris.size(), size_t(grid.triCount));
  for (Int k = 0; k < 3; k++) EXPECT_TRUE(Near(filled.tris[0][size_t(k)], placed((&grid.triVertices[0].x)[k]))) << k;
  ExpectIdentityDrawMatrix();
  EXPECT_EQ(filled.batches.back().substr(filled.batches.back().rfind(' ') + 1), RecordingVtxInd::Text(RED));
}

// Every actor the view may see is drawn, the last made first; one outside is skipped; a hull's
// polygon of n corners draws n lines; a box its 12 edges.
TEST_F(PhysicsDraw, ActorsLastFirstAndOutsideTheViewSkipped) {
  PhysicsWorld world;
  const Vec corners[8] = {Vec(-1, -1, -1), Vec(1, -1, -1), Vec(-1, 1, -1), Vec(1, 1, -1), Vec(-1, -1, 1), Vec(1, -1, 1), Vec(-1, 1, 1), Vec(1, 1, 1)};
  MeshBase cube;
  cube.createConvex(corners, 8, 0);
  PhysPart hull_part;
  hull_part.createConvex(cube, 1, true);
  Actor hull, box, far_box;
  hull.create(hull_part, 1, Vec(1, 1, 1), true).pos(Vec(10, 0, 0));
  box.create(Box(Vec(0, 0, 0), Vec(2, 4, 6)), 0);
  far_box.create(Box(Vec(100, 0, 0), Vec(101, 1, 1)), 0);  // beyond the view's x = 50
  RecordingVtxInd device;
  Physics.drawDebug();
  ASSERT_EQ(WhiteLines(device), size_t(12 + 24));  // the box (made later) first, then the hull's six squares
  auto either = [](Flt v, Flt a, Flt b) { return std::abs(v - a) < 1e-5f || std::abs(v - b) < 1e-5f; };
  for (size_t i = 0; i < 12; i++)
    for (const Vec &p : device.lines[i]) {
      EXPECT_TRUE(either(p.x, 0, 2)) << i;  // the box where it was made
      EXPECT_TRUE(either(p.y, 0, 4)) << i;
      EXPECT_TRUE(either(p.z, 0, 6)) << i;
    }
  for (size_t i = 12; i < device.lines.size(); i += 4)  // each square closes on its first corner
    EXPECT_EQ(device.lines[i][0], device.lines[i + 3][1]) << i;
  for (size_t i = 12; i < device.lines.size(); i++)
    for (const Vec &p : device.lines[i]) EXPECT_TRUE(either(p.x, 9, 11) && either(p.y, -1, 1) && either(p.z, -1, 1)) << i;  // the hull at x = 10
  ExpectIdentityDrawMatrix();

  // Brought into the view, the far box is drawn first.
  far_box.pos(Vec(40, 0, 0));
  RecordingVtxInd again;
  Physics.drawDebug();
  EXPECT_EQ(again.lines.size(), size_t(12 + 12 + 24));
}

// An actor outside the view is skipped on its world bounds alone: its shape record and the
// cooked points it was made of are poisoned while the scene and the actor are drawn, so with
// AddressSanitizer any read of them stops the test (without it the poisoning does nothing). In
// the view the same draw reads them and stops, which shows the poisoning covers what is read.
TEST_F(PhysicsDraw, ActorOutsideTheViewReadsNoShape) {
  PhysicsWorld world;
  MeshBase grid;
  XNTest::HeightGrid(grid, 4, DrawSlope);
  Actor ground;
  ground.create(PhysPart().createMesh(grid, false), 1, Vec(1, 1, 1), false).pos(Vec(200, 0, 0));
  ASSERT_TRUE(ground.actor);
  const Backend::ShapeDesc &shape = ground.actor->shape(0);
  const CookedData *cooked = ground.actor->geometry(0);
  ASSERT_TRUE(cooked && cooked->positions.elms() > 0);
  auto poison = [&](Bool on) {
    const void *regions[2] = {&shape, cooked->positions.data()};
    const size_t sizes[2] = {sizeof shape, sizeof(Vec) * size_t(cooked->positions.elms())};
    for (Int i = 0; i < 2; i++) {
      if (on)
        ASAN_POISON_MEMORY_REGION(regions[i], sizes[i]);
      else
        ASAN_UNPOISON_MEMORY_REGION(regions[i], sizes[i]);
    }
  };
  RecordingVtxInd device;
  poison(true);
  Physics.drawDebug();
  ground.draw(WHITE, false);
  poison(false);
  EXPECT_TRUE(device.batches.empty());
#if defined(__SANITIZE_ADDRESS__)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ground.pos(Vec(0, 0, 0));
  EXPECT_DEATH(
      {
        poison(true);
        Physics.drawDebug();
      },
      "use-after-poison");
#endif
}

// Balls, capsules, boxes and planes draw as their geometry does where the actor holds them,
// turned as it turns them.
TEST_F(PhysicsDraw, SimpleKindsAsTheirGeometry) {
  PhysicsWorld world;
  const Matrix turned(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(3, -2, 8));  // a quarter turn about y
  struct Case {
    const char *name;
    Shape shape;
  } cases[] = {
      {"ball", Shape(Ball(0.5f, Vec(1, 2, 3)))},
      {"capsule along x", Shape(Capsule(0.5f, 3, Vec(0, 1, 0), Vec(1, 0, 0)))},
      {"upright capsule", Shape(Capsule(0.25f, 2, Vec(-6, 4, 2), Vec(0, 1, 0)))},
      {"turned box", Shape(OBox{Box(Vec(-1, -2, -3), Vec(1, 2, 3)), turned})},
      {"plane", Shape(Plane{Vec(0, -1, 0), Vec(1, 0, 0)})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Actor a;
    a.create(c.shape, 0);
    RecordingVtxInd device;
    a.draw(WHITE);
    ASSERT_FALSE(device.lines.empty());
    ExpectIdentityDrawMatrix();
    RecordingVtxInd expected;
    c.shape.draw(WHITE, false);
    ExpectSameLines(device.lines, expected.lines);
  }
}

// Parts and bodies draw their geometry as it is: a mesh's base along every triangle and quad
// edge, else its backend mesh's triangles; a shape part its shape; a body its parts last first.
TEST_F(PhysicsDraw, PartsAndBodiesAsTheirGeometry) {
  PhysicsWorld world;
  MeshBase square;  // one quad and one triangle
  square.create(5, 0, 1, 1, 0);
  const Vec points[5] = {Vec(0, 0, 0), Vec(0, 0, 1), Vec(1, 0, 1), Vec(1, 0, 0), Vec(2, 0, 0)};
  std::copy(points, points + 5, square.position);
  square.quadVertices[0] = VecI4(0, 1, 2, 3);
  square.triVertices[0] = VecI(3, 2, 4);

  PhysPart with_base;  // a mesh part keeping only its source geometry
  with_base.type = PHYS_MESH;
  with_base.mesh = PhysMesh::New();
  with_base.mesh->type = PHYS_MESH;
  with_base.mesh->base = new MeshBase;
  with_base.mesh->base->create(square, 0xFFFFFFFF);
  {
    RecordingVtxInd device;
    with_base.draw(RED);
    ASSERT_EQ(device.lines.size(), 3u + 4u);  // the triangle's edges, then the quad's
    EXPECT_TRUE(DrawnLineBetween(device.lines[2], points[4], points[3]));
    EXPECT_TRUE(DrawnLineBetween(device.lines[6], points[3], points[0]));
  }
  {
    // Filled: the triangle and the quad themselves, in the mesh's colour.
    RecordingVtxInd device;
    with_base.mesh->draw(RED, true);
    ASSERT_EQ(device.tris.size(), 1u);
    ASSERT_EQ(device.quads.size(), 1u);
    EXPECT_EQ(device.tris[0], (std::vector<Vec>{points[3], points[2], points[4]}));
    EXPECT_EQ(device.quads[0], (std::vector<Vec>(points, points + 4)));
    for (const std::string &b : device.batches) EXPECT_EQ(b.substr(b.rfind(' ') + 1), RecordingVtxInd::Text(RED)) << b;
    // A base without faces draws nothing.
    with_base.mesh->base->del();
    with_base.mesh->draw(RED, true);
    with_base.mesh->draw(RED, false);
    EXPECT_EQ(device.tris.size() + device.quads.size() + device.lines.size(), 2u);
  }

  PhysBody body;  // a box part, then a cooked mesh part (its quad split in two)
  body.parts.setNum(2);
  body.parts[0].create(Shape(Box(Vec(0, 0, 0), Vec(1, 1, 1))));
  body.parts[1].createMesh(square, false);
  ASSERT_EQ(body.parts[1].mesh->base, nullptr);
  RecordingVtxInd device;
  body.draw(RED);
  ASSERT_EQ(device.lines.size(), 3u * 3u + 12u);  // the mesh's three triangles, then the box
  for (size_t i = 9; i < device.lines.size(); i++)
    for (const Vec &p : device.lines[i]) EXPECT_TRUE(p.x == 0 || p.x == 1) << i;
  PhysPart empty_mesh;
  empty_mesh.type = PHYS_MESH;
  empty_mesh.draw(RED);  // no mesh: nothing
  EXPECT_EQ(device.lines.size(), 21u);
}
