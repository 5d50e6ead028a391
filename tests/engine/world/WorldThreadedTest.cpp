// The loader thread against the main thread: the centre walks back and forth across a generated
// world while the loader reads the data-only areas (run under ThreadSanitizer in the threaded
// build).
#include <gtest/gtest.h>

#include "engine/file/FileTestSupport.h"
#include "support/PhysicsWorld.h"
#include "support/WorldFolder.h"
#include "support/WorldStates.h"
#include "world/World.h"

using namespace XN;

TEST(WorldStreamingThreaded, LoaderFillsDataOnlyAreasWhileTheCentreMoves) {
  XNTest::TempFolder folder;
  ASSERT_TRUE(XNTest::WriteWorldFolder(folder.path + "/World", 3));
  XNTest::PhysicsWorld physics;
  WorldClass world;
  world.range(40);  // three areas: thresholds 12, 24, 34
  ASSERT_TRUE(world.loadTry(XNTest::Name(folder.path + "/World")));
  for (Int round = 0; round < 3; round++)
    for (Int step = -12; step <= 12; step++) {
      const Flt x = (round & 1 ? -step : step) * 17.f, z = step * 7.f;
      world.update(Vec2(x, z));
      SyncLocker locker(world.lock());  // the lists agree with the states while the loader works
      for (const Game::Area *a : world.active()) EXPECT_EQ(a->state, 3);
      for (const Game::Area *a : world.inactive()) EXPECT_EQ(a->state, 2);
      for (const Game::Area *a : world.dataOnly()) EXPECT_EQ(a->state, 1);
    }
  // Settled: every cell around the centre has its target once the loader is done.
  const VecI2 centre = world.centre();
  for (Int y = -world.rangeAreas() - 1; y <= world.rangeAreas() + 1; y++)
    for (Int x = -world.rangeAreas() - 1; x <= world.rangeAreas() + 1; x++) {
      const VecI2 cell(centre.x + x, centre.y + y);
      EXPECT_TRUE(XNTest::WorldWaitState(world, cell, world.targetState(cell))) << cell.x << ", " << cell.y;
      const Game::Area *a = world.area(cell);
      const Bool has_file = cell.x >= -3 && cell.x <= 3 && cell.y >= -3 && cell.y <= 3;
      if (a && a->state) {
        EXPECT_EQ(a->data != nullptr, has_file) << cell.x << ", " << cell.y;
      }
    }
  world.del(false);
  EXPECT_EQ(Physics.actors(), 0);
}
