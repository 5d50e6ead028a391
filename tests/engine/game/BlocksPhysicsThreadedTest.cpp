/*
 * Checks that areas can make their physics parts and static actors on worker threads while the
 * scene is being stepped. Each worker touches only its own area, so nothing here locks the two
 * against each other. An atomic counter keeps the main thread stepping until both are finished,
 * and rays then compare the surface with the height formula that filled the cells.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "game/Blocks.h"
#include "physics/backend/Scene.h"
#include "support/Heightmaps.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

// Two areas build their layers' physics and actors on two workers, as the tutorial's volume
// world does, while the main thread steps the scene; then rays find both.
TEST(BlocksPhysicsThreaded, TwoAreasBuiltWhileTheSceneSteps) {
  XNTest::AnyMaterials any;
  PhysicsWorld world;
  const MaterialPtr stone(u"stone");
  constexpr Int R = 8;
  Blocks areas[2];
  for (Int i = 0; i < 2; i++) {
    areas[i].create(R, 1);
    for (Int z = 0; z < R; z++)
      for (Int x = 0; x < R; x++)
        for (Int y = 0; y <= (x + z + i) % 4; y++) ASSERT_TRUE(areas[i].set(x, y, z, stone));
  }
  std::atomic<int> done{0};
  std::vector<std::thread> workers;
  for (Int i = 0; i < 2; i++)
    workers.emplace_back([&, i] {
      areas[i].buildPhysics(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(Flt(i * R), 0, 0)), nullptr, false);
      areas[i].createActors();
      done++;
    });
  while (done.load() < 2) PhysicsWorld::Run(1);
  for (std::thread &t : workers) t.join();
  PhysicsWorld::Run(2);
  // Column heights run from 1 to 4 in both areas, so each has four layers and the scene holds
  // eight actors.
  EXPECT_EQ(Physics.actors(), areas[0].layers().elms() + areas[1].layers().elms());
  for (Int i = 0; i < 2; i++)
    for (Int x = 0; x < R; x++) {
      Backend::RayHit hit;
      ASSERT_TRUE(PhysicsWorld::Scene().raycast(Vec(Flt(i * R + x) + 0.5f, 20, 0.5f), Vec(0, -1, 0), 40, 1, hit));
      EXPECT_NEAR(hit.pos.y, Flt((x + i) % 4 + 1), 1e-4f);
    }
  for (Blocks &b : areas) b.delActors();
}
