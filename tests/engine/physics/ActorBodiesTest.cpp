#include <gtest/gtest.h>

#include "geometry/Shape.h"
#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/ActorShapes.h"
#include "physics/PhysPart.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"
#include "support/HeightGrids.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
constexpr Int TerrainCells = 32;
constexpr Flt TerrainScale = 2;  // world units per cell; heights stay as they are

// Rolling hills as a static actor at pos, made from a cooked mesh part with the mesh scaled.
struct Terrain {
  MeshBase base;
  PhysPart part;
  Actor actor;
  Vec pos;
  explicit Terrain(const Vec &pos) : pos(pos) {
    XNTest::HeightGrid(base, TerrainCells, XNTest::Hills);
    part.createMesh(base, false);
    actor.create(part, 1, Vec(TerrainScale, 1, TerrainScale), false).pos(pos);
  }
  // The surface height at world (x, z): the grid's two triangles per cell, interpolated.
  Flt height(Flt x, Flt z) const {
    Flt gx = (x - pos.x) / TerrainScale, gz = (z - pos.z) / TerrainScale;
    Int cx = Int(gx), cz = Int(gz);
    Flt fx = gx - Flt(cx), fz = gz - Flt(cz);
    Flt h00 = XNTest::Hills(cx, cz), h10 = XNTest::Hills(cx + 1, cz), h01 = XNTest::Hills(cx, cz + 1), h11 = XNTest::Hills(cx + 1, cz + 1);
    Flt h = fx + fz <= 1 ? h00 + (h10 - h00) * fx + (h01 - h00) * fz : h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
    return pos.y + h;
  }
};
}  // namespace

// A static mesh actor: rays from above land on the surface and name a triangle of the mesh; a
// dropped box comes to rest on it.
TEST(ActorBodies, TerrainMeshTakesRaysAndHoldsBoxes) {
  PhysicsWorld world;
  Terrain terrain(Vec(100, -5, 40));
  ASSERT_NE(terrain.actor.actor, nullptr);
  EXPECT_EQ(terrain.actor.dynamic, nullptr);
  EXPECT_EQ(terrain.actor.actor->mass(), 0);
  for (Flt x : {101.3f, 117.9f, 140.2f, 163.5f})
    for (Flt z : {41.1f, 66.6f, 98.4f}) {
      Backend::RayHit hit;
      ASSERT_TRUE(PhysicsWorld::Scene().raycast(Vec(x, 1000, z), Vec(0, -1, 0), 2000, 1u << 0, hit)) << x << " " << z;
      EXPECT_EQ(hit.actor, terrain.actor.actor);
      EXPECT_NEAR(hit.pos.y, terrain.height(x, z), 1e-3f);
      EXPECT_GE(hit.face, 0);
      EXPECT_LT(hit.face, terrain.base.triCount);
    }
  // Unit boxes dropped at several points settle on the surface.
  const Vec drops[] = {Vec(110, 0, 50), Vec(130, 0, 70), Vec(150, 0, 90)};
  Actor boxes[3];
  for (int i = 0; i < 3; i++) {
    Vec p = drops[i];
    p.y = terrain.height(p.x, p.z) + 3;
    boxes[i].create(Box(p - Vec(0.5f, 0.5f, 0.5f), p + Vec(0.5f, 0.5f, 0.5f)), 1, nullptr, false);
  }
  PhysicsWorld::Run(180);
  for (Actor &box : boxes) {
    OBox placed{Box(Vec(-0.5f, -0.5f, -0.5f), Vec(0.5f, 0.5f, 0.5f)), box.matrix()};
    Vec corners[8];
    placed.toCorners(corners);
    Flt lowest = 1e9f;
    for (const Vec &c : corners) lowest = std::min(lowest, c.y - terrain.height(c.x, c.z));
    EXPECT_NEAR(lowest, 0, 0.02f) << box.pos().x;
    EXPECT_LT(box.dynamic->linearVelocity().length(), 0.05f);
  }
}

// Kinematic bodies never sleep and move only when told; static bodies follow their pose at once.
TEST(ActorBodies, KinematicAndStaticBodies) {
  PhysicsWorld world;
  Actor lift, wall;
  lift.create(Box(Vec(-1, -0.25f, -1), Vec(1, 0.25f, 1)), 1, nullptr, true);
  wall.create(Box(Vec(-1, -1, -1), Vec(1, 1, 1)), 0, nullptr, false);
  EXPECT_GT(lift.dynamic->mass(), 0);
  PhysicsWorld::Run(300);
  EXPECT_FALSE(lift.dynamic->sleeping());
  EXPECT_EQ(lift.pos(), Vec(0, 0, 0));  // gravity does not move it
  wall.pos(Vec(20, 0, 0));
  Backend::RayHit hit;
  ASSERT_TRUE(PhysicsWorld::Scene().raycast(Vec(20, 10, 0), Vec(0, -1, 0), 20, 1, hit));
  EXPECT_EQ(hit.actor, wall.actor);
  EXPECT_NEAR(hit.pos.y, 1, 1e-4f);
  EXPECT_EQ(hit.face, -1);
  // Turned dynamic, the lift falls.
  lift.kinematic(false);
  PhysicsWorld::Run(30);
  EXPECT_LT(lift.pos().y, -0.5f);
}

// The shapes of one list: several make one compound body; a lone shape at the centre of mass
// stands alone.
TEST(ActorBodies, CompoundsOfShapes) {
  PhysicsWorld world;
  Actor floor;
  floor.create(Plane(Vec(0, 0, 0), Vec(0, 1, 0)));
  ActorShapes dumbbell;
  dumbbell.add(Ball(0.5f, Vec(-1, 3, 0)), 1).add(Ball(0.5f, Vec(1, 3, 0)), 1).add(Capsule(0.1f, 2, Vec(0, 3, 0), Vec(1, 0, 0)), 1);
  Actor bell;
  bell.create(dumbbell, 1, false);
  EXPECT_EQ(bell.actor->shapes(), 3);
  EXPECT_EQ(bell.pos(), Vec(0, 0, 0));
  PhysicsWorld::Run(240);
  // Both balls rest on the plane: the body neither sank nor tipped.
  EXPECT_NEAR(bell.pos().y, -2.5f, 0.02f);
  Matrix m = bell.matrix();
  EXPECT_NEAR(m.y.y, 1, 1e-3f);
  Backend::RayHit hit;
  ASSERT_TRUE(PhysicsWorld::Scene().raycast(Vec(1, 10, 0), Vec(0, -1, 0), 20, 1, hit));
  EXPECT_EQ(hit.actor, bell.actor);
  EXPECT_NEAR(hit.pos.y, 1, 0.03f);
}

// Shape flags: a shape without the simulation flag collides with nothing, one without the query
// flag takes no rays, and a trigger lets bodies through.
TEST(ActorBodies, ShapeFlagsAndTriggers) {
  PhysicsWorld world;
  auto floor_with = [](Byte flags, Bool trigger) {
    Backend::ActorDesc d;
    d.shape.type = Backend::SHAPE_BOX;
    d.shape.size = Vec(5, 0.5f, 5);
    d.shape.flags = flags;
    d.shape.trigger = trigger;
    d.pose.pos = Vec(0, -0.5f, 0);
    return PhysicsWorld::Scene().createActor(d);
  };
  struct Case {
    Byte flags;
    Bool trigger, holds, hit;
  } cases[] = {
      {Backend::ShapeFlagsDefault, false, true, true},
      {Backend::SHAPE_QUERY, false, false, true},
      {Backend::SHAPE_SIMULATION, false, true, false},
      {Backend::SHAPE_QUERY, true, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.flags) * 2 + c.trigger);
    Backend::RigidActor *floor = floor_with(c.flags, c.trigger);
    Actor ball;
    ball.create(Ball(0.5f, Vec(0, 2, 0)), 1, nullptr, false);
    Backend::RayHit hit;
    EXPECT_EQ(PhysicsWorld::Scene().raycast(Vec(3, 5, 3), Vec(0, -1, 0), 10, 1, hit), c.hit);
    PhysicsWorld::Run(90);
    EXPECT_EQ(ball.pos().y > 0, c.holds);
    ball.del();
    PhysicsWorld::Scene().releaseActor(floor);
  }
}
