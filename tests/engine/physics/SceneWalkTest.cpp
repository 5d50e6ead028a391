#include <gtest/gtest.h>

#include <vector>

#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/CookedStream.h"
#include "physics/PhysPart.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"
#include "support/HeightGrids.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
Flt WalkFlat(Int, Int) { return 0; }

// Records the actors a walk hands over, in order, with what a drawer reads of each.
struct WalkRecorder : Backend::ActorWalker {
  struct Seen {
    Backend::RigidActor *actor;
    Backend::Pose pose;
    Vec min, max;
    Backend::SHAPE_TYPE type;
    const CookedData *geometry;
  };
  std::vector<Seen> seen;
  void actor(Backend::RigidActor &a) override {
    Seen s{&a, a.pose(), {}, {}, a.shape(0).type, a.geometry(0)};
    a.bounds(s.min, s.max);
    EXPECT_EQ(a.geometry(a.shapes()), nullptr);
    EXPECT_EQ(a.geometry(-1), nullptr);
    seen.push_back(s);
  }
};
}  // namespace

// A drawer walks the actors last first, reading poses, world bounds and the cooked geometry of
// hull and mesh shapes, which stays with the actors after their parts are gone.
TEST(SceneWalk, ActorsLastFirstWithTheirShapesGeometry) {
  PhysicsWorld world;
  Backend::Scene &scene = PhysicsWorld::Scene();
  Int before = scene.actors();
  Backend::RigidActor *ball = PhysicsWorld::Ball(0.5f, Vec(0, 5, 0));

  const Vec corners[8] = {Vec(-1, -1, -1), Vec(1, -1, -1), Vec(-1, 1, -1), Vec(1, 1, -1), Vec(-1, -1, 1), Vec(1, -1, 1), Vec(-1, 1, 1), Vec(1, 1, 1)};
  MeshBase cube, grid;
  cube.createConvex(corners, 8, 0);
  XNTest::HeightGrid(grid, 4, WalkFlat);
  Actor hull, ground;
  {
    PhysPart hull_part, mesh_part;
    hull_part.createConvex(cube, 1, true);
    mesh_part.createMesh(grid, false);
    hull.create(hull_part, 1, Vec(2, 2, 2), true).pos(Vec(10, 0, 0));
    ground.create(mesh_part, 0).pos(Vec(0, 0, 20));
  }  // the parts and their cooked records go; the actors keep the shapes

  WalkRecorder walk;
  scene.walkActors(walk);
  ASSERT_EQ(Int(walk.seen.size()), before + 3);
  const WalkRecorder::Seen &g = walk.seen[0], &h = walk.seen[1], &b = walk.seen[2];
  EXPECT_EQ(g.actor, ground.actor);
  EXPECT_EQ(h.actor, hull.actor);
  EXPECT_EQ(b.actor, ball);

  ASSERT_EQ(b.type, Backend::SHAPE_SPHERE);
  EXPECT_EQ(b.geometry, nullptr);
  EXPECT_NEAR(b.pose.pos.y, 5, 1e-5f);
  EXPECT_NEAR(b.min.y, 4.5f, 0.05f);
  EXPECT_NEAR(b.max.y, 5.5f, 0.05f);

  ASSERT_EQ(h.type, Backend::SHAPE_CONVEX);
  ASSERT_NE(h.geometry, nullptr);
  EXPECT_EQ(h.geometry->type, 2);
  EXPECT_EQ(h.geometry->positions.elms(), 8);
  ASSERT_EQ(h.geometry->polygons.elms(), 6);
  for (Int p = 0; p < 6; p++) EXPECT_EQ(h.geometry->polygons[p].count, 4) << p;
  EXPECT_EQ(hull.actor->shape(0).size.x, 2);  // the walker applies the actor's scale itself
  EXPECT_NEAR(h.pose.pos.x, 10, 1e-5f);
  EXPECT_NEAR(h.min.x, 8, 0.05f);  // the scaled cube of half size 2
  EXPECT_NEAR(h.max.z, 2, 0.05f);

  ASSERT_EQ(g.type, Backend::SHAPE_TRIANGLE_MESH);
  ASSERT_NE(g.geometry, nullptr);
  EXPECT_EQ(g.geometry->type, 3);
  EXPECT_EQ(g.geometry->triangles, grid.triCount);
  EXPECT_EQ(g.geometry->positions.elms(), grid.vertexCount);
  EXPECT_NEAR(g.min.z, 20, 0.05f);

  // A released actor is no longer walked; the others keep their order.
  hull.del();
  walk.seen.clear();
  scene.walkActors(walk);
  ASSERT_EQ(Int(walk.seen.size()), before + 2);
  EXPECT_EQ(walk.seen[0].actor, ground.actor);
  EXPECT_EQ(walk.seen[1].actor, ball);
  ground.del();
  scene.releaseActor(ball);
  walk.seen.clear();
  scene.walkActors(walk);
  EXPECT_EQ(Int(walk.seen.size()), before);
}
