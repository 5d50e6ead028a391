#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <utility>

#include "engine/file/FileTestSupport.h"
#include "geometry/Box.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/RenderViewport.h"
#include "renderer/Water.h"
#include "support/PhysicsWorld.h"
#include "support/WorldFolder.h"
#include "world/World.h"

using namespace XN;

namespace {
// A world of mode 2 whose cells x -3..3, y -1..6 are active; cell (0, 0) has a height image of
// 3 everywhere.
struct WorldVisibleTest : testing::Test {
  XNTest::TempFolder folder;
  XNTest::PhysicsWorld physics;
  WorldClass world;
  Matrix camera_before = CameraMatrix;
  FrustumClass frustum_before = Frustum;

  void SetUp() override {
    const Str name = XNTest::Name(folder.path + "/World");
    ASSERT_TRUE(CreateWorld(name, WorldSettings()));
    File f;
    ASSERT_TRUE(f.write(name + "/Area/0, 0"));
    {
      ChunkWriter w(f);
      XNTest::WorldAreaHeightmap(w, 3);
      w.end();
    }
    ASSERT_TRUE(f.flushOK());
    f.del();
    world.mode(2);
    ASSERT_TRUE(world.loadTry(name));
    Memc<AreaState> states;
    for (Int y = -1; y <= 6; y++)
      for (Int x = -3; x <= 3; x++) states.add(AreaState{VecI2(x, y), 3});
    world.areaSetState(states, false);
  }
  void TearDown() override {
    world.del(false);
    CameraMatrix = camera_before;
    Frustum = frustum_before;
  }
  // The camera at pos looking along +z with a 90-degree view reaching 100.
  static void Look(const Vec &pos) {
    CameraMatrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), pos);
    RenderViewport v;
    v.set(RectI(VecI2(0, 0), VecI2(100, 100)), VecI2(100, 100), 0.5f, 100, Vec2(1.5707964f, 1.5707964f), FOV_XY);
    Frustum.setFrom(v, CameraMatrix, 100);
  }
};
}  // namespace

TEST_F(WorldVisibleTest, LookingDownZWalksTheRowsNearestFirst) {
  const Memc<Game::Area *> before = world.visible();
  EXPECT_EQ(before.elms(), 0);
  Look(Vec(16, 5, -16));
  ASSERT_EQ(D.view.range, 100.f);
  world.drawPrepare();
  world.drawPrepareUnsorted();
  const Memc<Game::Area *> &sorted = world.visible(), &unsorted = world.visibleUnsorted();
  ASSERT_GT(sorted.elms(), 0);
  // Rows never go back towards the camera, and within a row the columns run one way.
  for (Int i = 1; i < sorted.elms(); i++) {
    EXPECT_GE(sorted[i]->xy.y, sorted[i - 1]->xy.y) << i;
    if (sorted[i]->xy.y == sorted[i - 1]->xy.y) {
      EXPECT_GT(sorted[i]->xy.x, sorted[i - 1]->xy.x) << i;
    }
  }
  // Every active area whose ground box the frustum sees is in both lists, each once; the
  // sorted list also keeps to the reach of the view range (5 cells from the camera's cell).
  std::set<std::pair<Int, Int>> in_sorted, in_unsorted;
  for (Game::Area *a : sorted) EXPECT_TRUE(in_sorted.insert({a->xy.x, a->xy.y}).second);
  for (Game::Area *a : unsorted) EXPECT_TRUE(in_unsorted.insert({a->xy.x, a->xy.y}).second);
  for (Int i = 1; i < unsorted.elms(); i++)
    EXPECT_TRUE(unsorted[i]->xy.y > unsorted[i - 1]->xy.y || (unsorted[i]->xy.y == unsorted[i - 1]->xy.y && unsorted[i]->xy.x > unsorted[i - 1]->xy.x));
  for (Int y = -1; y <= 6; y++)
    for (Int x = -3; x <= 3; x++) {
      const Bool seen = Frustum(Box(Vec(x * 32.f, 0, y * 32.f), Vec(x * 32.f + 32, 5, y * 32.f + 32)));
      const Int dy = y + 1;
      if (seen) {
        EXPECT_TRUE(in_unsorted.count({x, y})) << x << ", " << y;
      }
      if (seen && x * x + dy * dy <= 25) {
        EXPECT_TRUE(in_sorted.count({x, y})) << x << ", " << y;
      }
      if (x * x + dy * dy > 25) {
        EXPECT_FALSE(in_sorted.count({x, y})) << x << ", " << y;
      }
    }
  EXPECT_FALSE(in_unsorted.count({-3, -1}));  // behind the camera's side planes
  EXPECT_FALSE(in_unsorted.count({-3, 0}));

  // Unloading empties the lists (no pointer to a deleted area stays); without a world the
  // collection does nothing.
  world.del(false);
  world.drawPrepare();
  world.drawPrepareUnsorted();
  EXPECT_EQ(world.visible().elms(), 0);
  EXPECT_EQ(world.visibleUnsorted().elms(), 0);
}

TEST_F(WorldVisibleTest, QueriesOutsideTheLoadedCellsFindNothing) {
  EXPECT_EQ(world.height(Vec2(16, 16), false), 3.f);
  EXPECT_EQ(world.height(Vec2(16, 16), true), 3.f);
  EXPECT_EQ(world.areaActive(VecI2(0, 0)), world.area(VecI2(0, 0)));
  EXPECT_EQ(world.activeAreas(), 56);
  EXPECT_EQ(world.activeArea(56), nullptr);
  EXPECT_EQ(world.activeArea(-1), nullptr);
  EXPECT_NE(world.activeArea(0), nullptr);
  // Cell (9, 9) exists (an area created for a request) but lies outside loaded_rect.
  AreaState s{VecI2(9, 9), 0};
  world.areaSetState(Memp<AreaState>(&s, 1), false);
  ASSERT_NE(world.area(VecI2(9, 9)), nullptr);
  EXPECT_EQ(world.areaLoaded(VecI2(9, 9)), nullptr);
  EXPECT_EQ(world.areaActive(VecI2(9, 9)), nullptr);
  EXPECT_EQ(world.height(Vec2(9 * 32 + 5, 9 * 32 + 5), true), 0.f);
  EXPECT_EQ(world.material(Vec2(9 * 32 + 5, 9 * 32 + 5)), nullptr);
  EXPECT_EQ(world.water(Vec(9 * 32 + 5, 0, 9 * 32 + 5)), nullptr);
  // A loaded cell without materials has none either.
  EXPECT_EQ(world.material(Vec2(16, 16)), nullptr);
}

TEST_F(WorldVisibleTest, WaterAgainstTheGlobalPlane) {
  const Bool draw = Water.draw;
  const Plane plane = Water.plane;
  Water.draw = true;
  Water.plane = Plane(Vec(0, 2, 0), Vec(0, 1, 0));
  Flt depth = -1;
  EXPECT_EQ(world.water(Vec(5, 0.5f, 5), &depth), &Water);
  EXPECT_FLOAT_EQ(depth, 1.5f);
  EXPECT_EQ(world.water(Vec(5, 2, 5), &depth), &Water);
  EXPECT_FLOAT_EQ(depth, 0);
  EXPECT_EQ(world.water(Vec(5, 2.5f, 5), &depth), nullptr);  // above it, and no water bodies
  Water.draw = false;
  EXPECT_EQ(world.water(Vec(5, 0.5f, 5), &depth), nullptr);
  Water.draw = draw;
  Water.plane = plane;
}
