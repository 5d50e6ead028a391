// The global world inside the renderer's frame on the memory image device: the frame's list of
// visible areas and the water reflection's own list, each collected from its own view.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/file/FileTestSupport.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/RendererTargetsScope.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "math/Plane.h"
#include "renderer/RendererPartsEngine.h"
#include "support/PhysicsWorld.h"
#include "world/World.h"

using namespace XN;

namespace {
// The frame's parts: the world's calls as the engine's parts make them, and water asking for a
// reflection in the upright plane x = 0, so that the mirrored view sees other areas.
struct WorldRendererParts : RendererPartCalls {
  Int prepares = 0, shadows = 0;
  void waterPrepare() override { Renderer.requestReflection(Plane{{0, 0, 0}, {1, 0, 0}}, 0, false, 1); }
  void visibleAreasUpdate() override { RendererWorld.used().visibleAreasUpdate(); }
  void visibleAreasSwap() override { RendererWorld.used().visibleAreasSwap(); }
  void worldDraw() override {
    prepares += Renderer.modeGet() == RM_PREPARE;
    RendererWorld.used().draw();
  }
};

std::set<std::pair<Int, Int>> WorldRendererCells(const Memc<Game::Area *> &list) {
  std::set<std::pair<Int, Int>> cells;
  for (const Game::Area *a : list) cells.insert({a->xy.x, a->xy.y});
  return cells;
}

class WorldRendererTest : public ::testing::Test {
 protected:
  static constexpr Int W = 32, H = 24;
  void SetUp() override {
    scope_.device.setBackBuffer(W, H, IMAGE_R8G8B8A8);
    D.renderRes = {W, H};
    D.bloomScale(0);
    ASSERT_TRUE(Renderer.rtCreate());
    // A world of mode 2 whose cells x -6..6, y -1..8 are active (no area files: active without
    // data).
    const Str name = XNTest::Name(folder_.path + "/World");
    ASSERT_TRUE(CreateWorld(name, WorldSettings()));
    World.mode(2);
    ASSERT_TRUE(World.loadTry(name));
    Memc<AreaState> states;
    for (Int y = -1; y <= 8; y++)
      for (Int x = -6; x <= 6; x++) states.add(AreaState{VecI2(x, y), 3});
    World.areaSetState(states, false);
  }
  void TearDown() override {
    World.del(false);
    World.mode(0);
    RendererParts.use(nullptr);
    SetCamera(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)), true);
    D.bloomScale(0.6f);
    Renderer.type(RT_DEFERRED);
    Renderer.waterReflectionType = RT_DEFERRED;
    D.renderRes = {1, 1};
  }

  XNTest::MemoryDeviceScope scope_;
  XNTest::RendererTargetsScope targets_;
  XNTest::TempFolder folder_;
  XNTest::PhysicsWorld physics_;
};
}  // namespace

TEST_F(WorldRendererTest, ReflectionCollectsItsOwnAreasAndTheFrameKeepsItsList) {
  // Before any frame nothing is collected.
  EXPECT_EQ(World.visible().elms(), 0);
  EXPECT_EQ(World.visibleReflection().elms(), 0);
  WorldRendererParts parts;
  RendererParts.use(&parts);
  Renderer.type(RT_DEFERRED);
  Renderer.waterReflectionType = RT_FORWARD;
  // The camera 100 units right of the mirror, looking along +z.
  const Matrix camera(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(100, 3, 8));
  SetCamera(camera, true);
  Renderer(nullptr);
  const auto seen = WorldRendererCells(World.visible()), reflected = WorldRendererCells(World.visibleReflection());
  // The prepare stage ran for the mirrored view and the frame's own.
  EXPECT_EQ(parts.prepares, 2);
  // What each view collects on its own.
  SetCamera(Matrix(camera).mirror(Plane{{0, 0, 0}, {1, 0, 0}}), true);
  World.drawPrepare();
  const auto mirrored_alone = WorldRendererCells(World.visible());
  SetCamera(camera, true);
  World.drawPrepare();
  const auto frame_alone = WorldRendererCells(World.visible());
  ASSERT_FALSE(seen.empty());
  ASSERT_FALSE(reflected.empty());
  EXPECT_EQ(seen, frame_alone);
  EXPECT_EQ(reflected, mirrored_alone);
  // The frame's view lies right of the mirror, the mirrored one left of it; the collection widens
  // each cell a view's edge touches to its neighbours, so the cell just past the mirror (x -1 for
  // the frame's, x 0 for the mirrored one) may be listed.
  for (const auto &c : seen) EXPECT_GE(c.first, -1) << c.first << "," << c.second;
  for (const auto &c : reflected) EXPECT_LE(c.first, 0) << c.first << "," << c.second;
  // Unloading the world empties both lists.
  World.del(false);
  EXPECT_EQ(World.visible().elms(), 0);
  EXPECT_EQ(World.visibleReflection().elms(), 0);
}

TEST_F(WorldRendererTest, ShadowViewsCollectTheirOwnListAndKeepTheFrames) {
  const Matrix camera(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(16, 3, 8));
  SetCamera(camera, true);
  World.drawPrepare();
  const auto frame = WorldRendererCells(World.visible());
  ASSERT_FALSE(frame.empty());
  // A shadow view looking the other way (along -z from the far rows).
  SetCamera(Matrix(Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, 0, -1), Vec(16, 3, 8 * 32)), true);
  Renderer.setMode(RM_SHADOW);
  RendererWorld.used().draw();
  Renderer.setMode(RM_NONE);
  const auto shadow = WorldRendererCells(World.visibleShadow());
  World.drawPrepareUnsorted();
  EXPECT_EQ(shadow, WorldRendererCells(World.visibleUnsorted()));
  EXPECT_FALSE(shadow.empty());
  EXPECT_NE(shadow, frame);
  EXPECT_EQ(WorldRendererCells(World.visible()), frame);
}
