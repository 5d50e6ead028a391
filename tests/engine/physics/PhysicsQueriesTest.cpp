// Physics queries: rays, overlaps and sweeps of the physics object and of actors, their group
// masks, hit records and callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/Tri.h"
#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/ActorShapes.h"
#include "physics/PhysPart.h"
#include "support/HeightGrids.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

namespace {
// A static box of half extent 1 at pos, in group.
void StaticBox(Actor &a, const Vec &pos, Byte group = 0) {
  a.create(Box(pos - Vec(1, 1, 1), pos + Vec(1, 1, 1)), 0);
  a.group(group);
}

// Counts the hits (their groups too) and answers `more` each time.
struct CountHits : PhysHitCallback {
  Bool more = true;
  std::vector<Int> groups;
  Bool hit(PhysHit &h) override {
    groups.push_back(h.group);
    return more;
  }
};
struct CountActors : PhysCutsCallback {
  Bool more = true;
  std::vector<Backend::RigidActor *> actors;
  Bool hit(ActorInfo &info) override {
    actors.push_back(info.actor);
    return more;
  }
};
}  // namespace

// The query table: a zero mask, misses, fractions, stopping callbacks, one report per actor,
// the actor's own shapes, a free move and a mesh-only actor.
TEST(PhysicsQueries, EdgeCaseTable) {
  PhysicsWorld world;
  Actor below, beyond;
  StaticBox(below, Vec(0, 0, 0));    // top at y 1
  StaticBox(beyond, Vec(0, -5, 0));  // top at y -4

  PhysHit hit;
  hit.dist = 123;
  CountHits hits;
  EXPECT_FALSE(Physics.ray(Vec(0, 10, 0), Vec(0, -20, 0), &hit, 0));
  Physics.ray(Vec(0, 10, 0), Vec(0, -20, 0), hits, 0);
  EXPECT_TRUE(hits.groups.empty());
  EXPECT_FALSE(Physics.cuts(Ball(5, Vec(0, 0, 0)), 0));
  EXPECT_FALSE(Physics.ray(Vec(0, 10, 0), Vec(0, -8, 0), &hit));  // ends at y 2
  EXPECT_EQ(hit.dist, 123);
  EXPECT_FALSE(Physics.ray(Vec(0, 10, 0), Vec(0, Flt(NAN), 0), &hit));

  ASSERT_TRUE(Physics.ray(Vec(0, 10, 0), Vec(0, -20, 0), &hit));
  EXPECT_NEAR(hit.dist, 9, 1e-4f);
  EXPECT_NEAR(hit.frac, 9.0f / 20, 1e-5f);
  EXPECT_EQ(hit.actor, below.actor);
  EXPECT_EQ(hit.face, -1);
  EXPECT_EQ(hit.faceNormal, hit.normal);
  EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
  PhysHit zero;
  zero.set(Backend::RayHit(), 0);
  EXPECT_EQ(zero.frac, 0);

  Physics.ray(Vec(0, 10, 0), Vec(0, -20, 0), hits);
  EXPECT_EQ(hits.groups.size(), 2u);
  hits.groups.clear();
  hits.more = false;
  Physics.ray(Vec(0, 10, 0), Vec(0, -20, 0), hits);
  EXPECT_EQ(hits.groups.size(), 1u);

  // Three shapes of one actor inside the query ball: reported once.
  ActorShapes three;
  three.add(Ball(0.3f, Vec(10, 0, 0))).add(Ball(0.3f, Vec(11, 0, 0))).add(Box(Vec(9.5f, 0.5f, -0.5f), Vec(10.5f, 1.5f, 0.5f)));
  Actor trio;
  trio.create(three, 0);
  CountActors actors;
  Physics.cuts(Ball(3, Vec(10.5f, 0, 0)), actors);
  ASSERT_EQ(actors.actors.size(), 1u);
  EXPECT_EQ(actors.actors[0], trio.actor);
  EXPECT_TRUE(Physics.cuts(Box(Vec(9, -1, -1), Vec(12, 1, 1))));
  EXPECT_FALSE(Physics.cuts(Ball(0.5f, Vec(10, 5, 0))));

  // An actor never meets itself: alone it cuts nothing, and its sweep reaches the box below.
  Actor ball;
  ball.create(Ball(0.5f, Vec(0, 5, 0)), 0);
  EXPECT_FALSE(ball.cuts());
  CountActors none;
  ball.cuts(none);
  EXPECT_TRUE(none.actors.empty());
  ASSERT_TRUE(ball.sweep(Vec(0, -10, 0), &hit));
  EXPECT_EQ(hit.actor, below.actor);
  EXPECT_NEAR(hit.dist, 3.5f, 1e-3f);
  ball.pos(Vec(0, 1.2f, 0));
  EXPECT_TRUE(ball.cuts());
  CountActors touching;
  ball.cuts(touching);
  ASSERT_EQ(touching.actors.size(), 1u);
  EXPECT_EQ(touching.actors[0], below.actor);
  ball.del();

  // Nothing in the way: moved by exactly the vector.
  Ball free(0.5f, Vec(50, 50, 50));
  EXPECT_FALSE(Physics.move(free, Vec(1.25f, -2.5f, 3)));
  EXPECT_EQ(free.pos, Vec(51.25f, 47.5f, 53));
  Ball falling(0.5f, Vec(0, 5, 0));
  EXPECT_TRUE(Physics.move(falling, Vec(0, -10, 0)));
  EXPECT_NEAR(falling.pos.y, 1.5f, 1e-3f);

  // A mesh-only actor cuts nothing, even across a box.
  MeshBase grid;
  HeightGrid(grid, 4, [](Int, Int) { return 0.0f; });
  PhysPart part;
  part.createMesh(grid, false);
  Actor mesh;
  mesh.create(part, 0, Vec(1, 1, 1), false).pos(Vec(-2, 0.5f, -2));
  EXPECT_FALSE(mesh.cuts());
}

// A ray onto a scaled triangle mesh names the source triangle and gives that triangle's own
// normal, upward from below too, where the backend's normal faces the ray.
TEST(PhysicsQueries, ScaledMeshTriangles) {
  PhysicsWorld world;
  const Int n = 8;
  MeshBase grid;
  HeightGrid(grid, n, [](Int x, Int) { return 0.5f * Flt(x); });
  PhysPart part;
  part.createMesh(grid, false);
  Actor mesh;
  const Vec scale(2, 1, 2);
  mesh.create(part, 0, scale, false);
  struct Case {
    Flt x, z;
    Int face;
  } cases[] = {{5.2f, 3.1f, (1 * n + 2) * 2 + 1}, {4.4f, 2.4f, (1 * n + 2) * 2}, {0.5f, 14.5f, (7 * n + 0) * 2}};
  for (const Case &c : cases) {
    for (Flt from : {100.0f, -100.0f}) {
      SCOPED_TRACE(testing::Message() << c.x << " " << c.z << " from " << from);
      PhysHit hit;
      ASSERT_TRUE(Physics.ray(Vec(c.x, from, c.z), Vec(0, -2 * from, 0), &hit));
      EXPECT_EQ(hit.face, c.face);
      const VecI &t = grid.triVertices[c.face];
      Vec want = GetNormal(grid.position[t.x] * scale, grid.position[t.y] * scale, grid.position[t.z] * scale);
      EXPECT_NEAR(hit.faceNormal.x, want.x, 1e-5f);
      EXPECT_NEAR(hit.faceNormal.y, want.y, 1e-5f);
      EXPECT_GT(hit.faceNormal.y, 0.9f);
      EXPECT_EQ(hit.normal.y > 0, from > 0);
      EXPECT_NEAR(hit.pos.y, 0.25f * c.x, 1e-3f);
    }
  }
}

// Each shape kind swept down onto a box top at a known distance; an actor's hull likewise.
TEST(PhysicsQueries, SweepsOfEachShape) {
  PhysicsWorld world;
  Actor floor;
  StaticBox(floor, Vec(0, 0, 0));
  OBox turned;
  turned.box = Box(Vec(-0.5f, -0.5f, -0.5f), Vec(0.5f, 0.5f, 0.5f));
  turned.matrix.setRotateY(0.6f).pos = Vec(0, 5, 0);
  struct Case {
    const char *what;
    Shape shape;
    Flt dist;
  } cases[] = {
      {"ball", Shape(Ball(0.5f, Vec(0, 5, 0))), 3.5f},
      {"box", Shape(Box(Vec(-0.5f, 4.5f, -0.5f), Vec(0.5f, 5.5f, 0.5f))), 3.5f},
      {"oriented box", Shape(turned), 3.5f},
      {"capsule", Shape(Capsule(0.5f, 2, Vec(0, 5, 0), Vec(0, 1, 0))), 3},
      {"lying capsule", Shape(Capsule(0.5f, 2, Vec(0, 5, 0), Vec(1, 0, 0))), 3.5f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PhysHit hit;
    ASSERT_TRUE(Physics.sweep(c.shape, Vec(0, -10, 0), &hit));
    EXPECT_NEAR(hit.dist, c.dist, 1e-4f);
    EXPECT_NEAR(hit.frac, c.dist / 10, 1e-5f);
    EXPECT_EQ(hit.actor, floor.actor);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_FALSE(Physics.sweep(c.shape, Vec(0, 10, 0), &hit));
  }
  EXPECT_FALSE(Physics.sweep(Shape(Vec(0, 5, 0)), Vec(0, -10, 0)));

  const Vec corners[8] = {Vec(-1, -1, -1), Vec(1, -1, -1), Vec(-1, 1, -1), Vec(1, 1, -1), Vec(-1, -1, 1), Vec(1, -1, 1), Vec(-1, 1, 1), Vec(1, 1, 1)};
  MeshBase cube;
  cube.createConvex(corners, 8, 0);
  PhysPart hull;
  hull.createConvex(cube, 1, true);
  Actor body;
  body.create(hull, 1, Vec(0.5f, 0.5f, 0.5f), false).pos(Vec(0, 5, 0));
  PhysHit hit;
  ASSERT_TRUE(body.sweep(Vec(0, -10, 0), &hit));
  EXPECT_EQ(hit.actor, floor.actor);
  EXPECT_NEAR(hit.dist, 3.5f - body.actor->shape().contact_offset, 1e-4f);  // a hull wears its margin
  EXPECT_FALSE(body.sweep(Vec(3, -3, 0), &hit));  // its lowest corner passes beside the box
}

// A group mask selects exactly the groups asked, in every query form.
TEST(PhysicsQueries, GroupMaskSelectsGroups) {
  PhysicsWorld world;
  Actor boxes[4];
  for (Int g = 0; g < 4; g++) StaticBox(boxes[g], Vec(0, Flt(-4 * g), 0), Byte(g + 1));
  UInt mask = (1u << 1) | (1u << 3);
  CountHits hits;
  Physics.ray(Vec(0, 10, 0), Vec(0, -30, 0), hits, mask);
  std::sort(hits.groups.begin(), hits.groups.end());
  EXPECT_EQ(hits.groups, (std::vector<Int>{1, 3}));
  PhysHit hit;
  ASSERT_TRUE(Physics.ray(Vec(0, 10, 0), Vec(0, -30, 0), &hit, 1u << 3));
  EXPECT_EQ(hit.group, 3);
  hits.groups.clear();
  Physics.sweep(Ball(0.5f, Vec(0, 10, 0)), Vec(0, -30, 0), hits, mask);
  std::sort(hits.groups.begin(), hits.groups.end());
  EXPECT_EQ(hits.groups, (std::vector<Int>{1, 3}));
  CountActors actors;
  Physics.cuts(Box(Vec(-2, -20, -2), Vec(2, 2, 2)), actors, 1u << 2);
  ASSERT_EQ(actors.actors.size(), 1u);
  EXPECT_EQ(actors.actors[0], boxes[1].actor);
  EXPECT_FALSE(Physics.cuts(Box(Vec(-2, -20, -2), Vec(2, 2, 2)), 1u << 9));
}

// Four threads query (rays, their callbacks, sweeps and overlaps) while another makes, moves and
// deletes actors, some of them hit: the rays beside them still find the floor.
TEST(PhysicsQueriesThreaded, QueriesWhileActorsChange) {
  PhysicsWorld world;
  Actor floor;
  floor.create(Box(Vec(-10, -2, -10), Vec(10, 0, 10)), 0);
  std::atomic<int> misses{0};
  std::vector<std::thread> threads;
  threads.emplace_back([] {
    for (int i = 0; i < 200; i++) {
      Actor a;
      a.create(Ball(0.5f, Vec(Flt(i % 5), 3, 0)), 1);
      a.pos(Vec(Flt(i % 3), 0.5f, 0));
    }
  });
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&misses, &floor, t] {
      for (int i = 0; i < 200; i++) {
        PhysHit hit;
        if (!Physics.ray(Vec(Flt(t), 10, 5), Vec(0, -20, 0), &hit) || hit.actor != floor.actor) misses++;
        CountHits hits;
        Physics.ray(Vec(Flt(t), 10, 0), Vec(0, -20, 0), hits);
        Physics.sweep(Ball(0.2f, Vec(Flt(t), 10, 0)), Vec(0, -20, 0), &hit);
        Physics.cuts(Box(Vec(-1, -1, -1), Vec(4, 2, 1)));
      }
    });
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(misses.load(), 0);
}
