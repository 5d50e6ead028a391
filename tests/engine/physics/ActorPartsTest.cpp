#include <gtest/gtest.h>

#include <cmath>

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
Flt PartsFlat(Int, Int) { return 0; }

// The y of the first ray hit straight down at (x, z); -1000 when nothing is hit.
Flt PartsGroundAt(Flt x, Flt z, Backend::RayHit &hit) {
  if (!PhysicsWorld::Scene().raycast(Vec(x, 100, z), Vec(0, -1, 0), 200, 1, hit)) return -1000;
  return hit.pos.y;
}
}  // namespace

// Actors made from one mesh part share its cooked mesh: each holds a reference, which keeps the
// mesh (and its shape) alive after the part goes, until the last actor is deleted.
TEST(ActorParts, ActorsShareTheCookedMesh) {
  PhysicsWorld world;
  MeshBase grid;
  XNTest::HeightGrid(grid, 8, PartsFlat);  // 8 x 8 cells at y = 0
  Int live = PhysMeshes();
  PhysPart part;
  part.createMesh(grid, false);
  ASSERT_EQ(part.type, PHYS_MESH);
  PhysMesh *mesh = part.mesh;
  Actor a, b;
  a.create(part, 1, Vec(1, 1, 1), false);
  b.create(part, 0, Vec(2, 3, 2), false).pos(Vec(100, 0, 0));
  ASSERT_EQ(a.meshes.elms(), 1);
  EXPECT_EQ(a.meshes[0], mesh);
  EXPECT_EQ(b.meshes[0], mesh);
  EXPECT_EQ(mesh->refs, 3);
  {
    ActorShapes shapes;  // a list holds a reference of its own while it lives
    shapes.add(part, Vec(1, 1, 1));
    EXPECT_EQ(shapes.triangle_meshes.elms(), 1);
    EXPECT_EQ(mesh->refs, 4);
  }
  EXPECT_EQ(mesh->refs, 3);

  part.del();
  EXPECT_EQ(mesh->refs, 2);
  Backend::RayHit hit;
  EXPECT_NEAR(PartsGroundAt(3.3f, 4.6f, hit), 0, 1e-4f);
  EXPECT_EQ(hit.actor, a.actor);
  EXPECT_GE(hit.face, 0);
  EXPECT_LT(hit.face, grid.triCount);
  EXPECT_NEAR(PartsGroundAt(115.1f, 3.2f, hit), 0, 1e-4f);  // b: scaled by 2 across, placed at x 100
  EXPECT_EQ(hit.actor, b.actor);
  EXPECT_LT(hit.face, grid.triCount);
  EXPECT_EQ(PartsGroundAt(117.0f, 3.2f, hit), -1000);  // past b's 16 units

  a.del();
  EXPECT_EQ(a.meshes.elms(), 0);
  EXPECT_EQ(PhysMeshes(), live + 1);
  b.del();
  EXPECT_EQ(PhysMeshes(), live);
  EXPECT_EQ(PartsGroundAt(115.1f, 3.2f, hit), -1000);
}

// A hull part makes a dynamic actor over the cooked hull, scaled per actor, that comes to rest
// on a mesh part's ground with its lowest point on the surface.
TEST(ActorParts, HullPartsFallOntoMeshParts) {
  PhysicsWorld world;
  MeshBase grid;
  XNTest::HeightGrid(grid, 8, PartsFlat);
  PhysPart ground;
  ground.createMesh(grid, false);
  Actor floor;
  floor.create(ground, 1, Vec(4, 1, 4), false).pos(Vec(-16, 0, -16));
  const Vec corners[8] = {Vec(-1, -1, -1), Vec(1, -1, -1), Vec(-1, 1, -1), Vec(1, 1, -1), Vec(-1, -1, 1), Vec(1, -1, 1), Vec(-1, 1, 1), Vec(1, 1, 1)};
  MeshBase cube;
  cube.createConvex(corners, 8, 0);
  PhysPart hull;
  hull.createConvex(cube, 1, true);
  ASSERT_EQ(hull.type, PHYS_CONVEX);
  struct Drop {
    Vec at, scale;
    Flt half_height;
  } drops[] = {{Vec(-5, 4, 10), Vec(1, 1, 1), 1}, {Vec(5, 4, 10), Vec(0.5f, 0.25f, 0.5f), 0.25f}};
  Actor bodies[2];
  for (int i = 0; i < 2; i++) {
    bodies[i].create(hull, 2, drops[i].scale, false).pos(drops[i].at);
    ASSERT_NE(bodies[i].dynamic, nullptr);
    Vec s = drops[i].scale;
    EXPECT_NEAR(bodies[i].dynamic->mass(), 2 * 8 * s.x * s.y * s.z, 1e-3f) << i;
  }
  EXPECT_EQ(hull.mesh->refs, 3);
  PhysicsWorld::Run(180);
  for (int i = 0; i < 2; i++) {
    EXPECT_NEAR(bodies[i].pos().y - drops[i].half_height, 0, 0.02f) << i;  // on a face
    EXPECT_NEAR(std::fabs(bodies[i].matrix().y.y), 1, 1e-3f) << i;
  }
}
