// The streamed voxel world (its worker queues, builds, moves, unloads and finishes the areas
// while the main thread renders): the first pass with the camera standing still, a move across
// a cell boundary, the voxel colours that make blocks, a new volume starting empty, and shut
// while the worker is inside a parallel build. Areas of 8 voxels (the radius stays the one of
// area size 64 and view range 400: 3), "Test1" a constant 0 unless said: every area a slab of
// one dirt layer under five grass layers.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

#include "NoiseConstant.h"
#include "VolumeWorld.h"
#include "graphics/Display.h"
#include "graphics/Frustum.h"
#include "graphics/Renderer.h"
#include "math/VecGeometry.h"
#include "mesh/DrawLists.h"
#include "physics/Physics.h"
#include "support/MemoryDisplay.h"
#include "support/PhysicsWorld.h"
#include "support/TutorialNoiseScope.h"
#include "support/VecInts.h"

using namespace XN;

namespace {
constexpr Int VolumeTestSide = 8;

// A constant module whose evaluations wait while its gate is closed, telling when the first one
// arrived: holds the worker inside a parallel build for as long as a test needs.
struct GateParams : noise::SlotModule<0> {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  mutable bool entered = false;
  bool open = false;
  void release() {
    std::lock_guard<std::mutex> hold(mutex);
    open = true;
    changed.notify_all();
  }
  void waitEntered() const {
    std::unique_lock<std::mutex> hold(mutex);
    changed.wait(hold, [this] { return entered; });
  }
};
template <typename BASE> struct GateElement : BASE {
  const GateParams &m;
  GateElement(const noise::Pipeline<BASE> &, const ULong *, const GateParams &module) : m(module) {}
  Dbl getValue(typename BASE::Point, noise::CacheEntry *) const override {
    std::unique_lock<std::mutex> hold(m.mutex);
    m.entered = true;
    m.changed.notify_all();
    m.changed.wait(hold, [this] { return m.open; });
    return 0;
  }
};
struct GateModule : noise::ModuleElements<GateParams, GateElement> {};

class VolumeWorldThreaded : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    XNTest::MemoryDisplay::SetUp();
    range = D.view.range;
    frustum = Frustum;
    D.viewRange(400);  // radius 3
    world.init();
  }
  void TearDown() override {
    world.shut();
    D.viewRange(range);
    Frustum = frustum;
    DrawListsClear();
    static_cast<RendererDraw &>(Renderer) = RendererDraw();
    Renderer.mode = RM_NONE;
    XNTest::MemoryDisplay::TearDown();
  }

  void smallSlabAreas() {
    world.area_size = VolumeTestSide;
    auto *slab = new noise::ConstantModule;
    slab->setValue(0);
    XNTest::PutModule(NoiseModuleMap, "Test1", slab);
  }

  Int records() const {
    SyncLocker hold(world.lock);
    Int n = 0;
    world.areas.func([](_Cell &cell, Ptr count) { *static_cast<Int *>(count) += cell.data != nullptr; }, &n);
    return n;
  }
  // The worker has finished a pass and has nothing left to do: 37 finished areas in active, 8 in
  // cached, none unloading, and records areas in the grid.
  bool settled(Int expected_records) const {
    SyncLocker hold(world.lock);
    if (world.active.elms() != 37 || world.cached.elms() != 8 || world.unloading.elms() != 0) return false;
    for (Int i = 0; i < world.active.elms(); i++)
      if (world.active[i]->state != 3) return false;
    return records() == expected_records;
  }
  // Renders in the prepare pass (as the main thread does every frame) until the worker has
  // settled; fails after a minute.
  void renderUntilSettled(Int expected_records) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Renderer.mode = RM_PREPARE;
    while (!settled(expected_records)) {
      ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the worker did not settle";
      world.render();
      DrawListsClear();
      std::this_thread::yield();
    }
    Renderer.mode = RM_NONE;
  }

  // Every area of active finished within Dist2 10 of the camera's cell with an actor on each
  // layer, every area of cached built (a mesh, no actors) at Dist2 13; the counter texts.
  void expectSteadyLists() const {
    const VecI2 cell = world.cell.load();
    Int actors = 0;
    for (Int i = 0; i < world.active.elms(); i++) {
      const VolumeArea &a = *world.active[i];
      EXPECT_LE(Dist2(VecI2(a.cell.x, a.cell.z), cell), 10);
      EXPECT_EQ(a.cell.y, 0);
      EXPECT_EQ(a.matrix.pos, Vec(Flt(VolumeTestSide * a.cell.x), 0, Flt(VolumeTestSide * a.cell.z)));
      ASSERT_EQ(a.blocks.layers().elms(), 6);
      for (const BlocksLayer &l : a.blocks.layers()) {
        EXPECT_NE(l.actor.actor, nullptr);
        actors += l.actor.actor != nullptr;
      }
    }
    for (Int i = 0; i < world.cached.elms(); i++) {
      const VolumeArea &a = *world.cached[i];
      EXPECT_EQ(Dist2(VecI2(a.cell.x, a.cell.z), cell), 13);
      EXPECT_GT(a.blocks.mesh.partCount(), 0);
      EXPECT_EQ(a.voxels.size().x, 0);  // released after the build
      if (a.state == 1) {
        for (const BlocksLayer &l : a.blocks.layers()) EXPECT_EQ(l.actor.actor, nullptr);
      }
    }
    TerrainCounterText texts[3];
    world.counterTexts(texts);
    EXPECT_STREQ(static_cast<CChar8 *>(texts[0].text), "Active Areas: 37");
    EXPECT_STREQ(static_cast<CChar8 *>(texts[1].text), "Cached Areas: 8");
    EXPECT_STREQ(static_cast<CChar8 *>(texts[2].text), "Unloading Areas: 0");
    EXPECT_EQ(texts[2].y, 0.6f);
    Int finished_cached = 0;
    for (Int i = 0; i < world.cached.elms(); i++)
      if (world.cached[i]->state == 3) finished_cached += world.cached[i]->blocks.layers().elms();
    EXPECT_EQ(Physics.actors(), actors + finished_cached);
  }

  // The corners of the finished areas the render draws when the view sees the world box view:
  // nothing in render modes other than the prepare pass (16), and the level-of-detail setting
  // B the world found comes back after each.
  std::set<std::pair<Int, Int>> drawnCorners(const Box &view) {
    for (const VolumeAreaList *list : {&world.active, &world.cached})
      for (Int i = 0; i < list->elms(); i++)
        for (MeshPart &p : (*list)[i]->blocks.mesh.lod(0).parts) p.defaultVariation.technique[0] = reinterpret_cast<ShaderTech *>(uintptr_t(0x100));
    Matrix camera;
    camera.identity();
    Frustum.setBox(view, camera);
    Renderer.phase = RT_SIMPLE;
    for (RENDER_MODE mode : {RM_SOLID, RM_SHADOW, RM_PREPARE}) {
      D.lodFactorB(2.5f);
      Renderer.mode = mode;
      world.render();
      EXPECT_EQ(D.lodFactorB(), 2.5f);
      if (mode != RM_PREPARE) {
        EXPECT_EQ(DrawInstances.elms(), 0) << Int(mode);
      }
    }
    std::set<std::pair<Int, Int>> corners;
    for (const DrawInstance &d : DrawInstances) corners.insert({Int(d.matrix.pos.x), Int(d.matrix.pos.z)});
    DrawListsClear();
    Renderer.mode = RM_NONE;
    return corners;
  }

  XNTest::TutorialNoiseScope noise;
  XNTest::PhysicsWorld physics;
  VolumeWorld world;
  Flt range = 0;
  FrustumClass frustum;
};
}  // namespace

TEST_F(VolumeWorldThreaded, InitAndTheCellOfAGroundPosition) {
  EXPECT_EQ(world.radius, 3);
  EXPECT_EQ(world.area_size, 64);
  for (const Material *m : {&world.grass, &world.earth, &world.dirt}) EXPECT_FALSE(m->cull);
  EXPECT_EQ(world.earth.color, Vec4(128 / 255.0f, 64 / 255.0f, 0, 1));
  EXPECT_EQ(world.dirt.color_map.get(), nullptr);  // no "Data/Dirt.gfx": untextured
  const struct {
    Vec2 pos;
    VecI2 cell;
  } cases[] = {{{-10, 5}, {-1, 0}}, {{-64, 0}, {-1, 0}}, {{-64.5f, 0}, {-2, 0}}, {{63.9f, -0.1f}, {0, -1}}};
  for (const auto &c : cases) EXPECT_EQ(XNTest::ToInts(world.cellOf(c.pos)), XNTest::ToInts(c.cell)) << c.pos.x << ", " << c.pos.y;
}

TEST_F(VolumeWorldThreaded, FirstPassThenACellCrossingWhileRendering) {
  smallSlabAreas();
  world.update(Vec2(4, 3));
  EXPECT_TRUE(world.worker.active());
  renderUntilSettled(81);
  if (HasFatalFailure()) return;
  std::set<VolumeArea *> before;
  {
    SyncLocker hold(world.lock);
    EXPECT_EQ(XNTest::ToInts(world.cell.load()), (XNTest::Ints{0, 0}));
    expectSteadyLists();
    EXPECT_EQ(drawnCorners(Box(Vec(-1000, -100, -1000), Vec(1000, 100, 1000))).size(), 37u);
    // Only areas with both corner coordinates >= 0 within Dist2 10: 4 + 4 + 3 + 2.
    const std::set<std::pair<Int, Int>> corners = drawnCorners(Box(Vec(0.5f, -100, 0.5f), Vec(1000, 100, 1000)));
    EXPECT_EQ(corners.size(), 13u);
    for (const auto &c : corners) {
      EXPECT_GE(c.first, 0);
      EXPECT_GE(c.second, 0);
      EXPECT_LE(Dist2(VecI2(c.first / VolumeTestSide, c.second / VolumeTestSide), VecI2(0, 0)), 10);
    }
    for (const VolumeAreaList *list : {&world.active, &world.cached})
      for (Int i = 0; i < list->elms(); i++) before.insert((*list)[i]);
  }

  // One cell to the right: the 7 newly reached areas built, the 7 beyond Dist2 15 unloaded (and
  // their records deleted, then made anew, empty, by the worker's next queueing: the square
  // around (1, 0) and the column x = -4 left from the first square); the areas that left the
  // active circle keep their actors.
  world.update(Vec2(8.5f, 3));
  renderUntilSettled(90);
  if (HasFatalFailure()) return;
  SyncLocker hold(world.lock);
  EXPECT_EQ(XNTest::ToInts(world.cell.load()), (XNTest::Ints{1, 0}));
  expectSteadyLists();
  EXPECT_EQ(drawnCorners(Box(Vec(-1000, -100, -1000), Vec(1000, 100, 1000))).size(), 41u);  // 37 active, 4 finished in cached
  Int built = 0, kept = 0;
  for (const VolumeAreaList *list : {&world.active, &world.cached})
    for (Int i = 0; i < list->elms(); i++) built += !before.count((*list)[i]);
  for (Int i = 0; i < world.cached.elms(); i++)
    if (before.count(world.cached[i])) {
      kept++;
      EXPECT_EQ(world.cached[i]->state, 3);
    }
  EXPECT_EQ(built, 7);
  EXPECT_EQ(kept, 4);  // (-2, +-2) and (-1, +-3), moved back from active
  for (Int x = -4; x <= 5; x++)
    for (Int y = -4; y <= 4; y++) {
      const VolumeArea *a = Grid<VolumeArea>::data(world.areas.find(VecI2(x, y)));
      if (a && Dist2(VecI2(x, y), VecI2(1, 0)) > 15) {
        EXPECT_EQ(a->state, 0) << x << ", " << y;
      }
    }
}

TEST_F(VolumeWorldThreaded, VoxelColoursMakeBlocksOnlyWhenAllFourBytesMatch) {
  world.area_size = VolumeTestSide;
  VolumeArea area(VecI2(2, -1), world);
  EXPECT_EQ(XNTest::ToInts(area.cell), (XNTest::Ints{2, 0, -1}));
  EXPECT_EQ(area.matrix.pos, Vec(16, 0, -8));
  area.voxels.create(VolumeTestSide, VolumeTestSide, VolumeTestSide, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
  area.voxels.clear();
  struct Case {
    VecI pos;
    Color color;
    const Material *material;
  } cases[] = {{{1, 2, 3}, Color(0, 255, 0, 255), &world.grass},   {{2, 2, 3}, Color(0, 255, 0, 254), nullptr},
               {{3, 2, 3}, Color(255, 0, 0, 255), &world.earth},   {{4, 2, 3}, Color(0, 0, 255, 255), &world.dirt},
               {{5, 2, 3}, Color(255, 255, 255, 255), nullptr},    {{6, 2, 3}, Color(255, 0, 0, 254), nullptr},
               {{0, 7, 0}, Color(0, 0, 255, 255), &world.dirt},    {{7, 0, 7}, Color(0, 254, 0, 255), nullptr}};
  for (const Case &c : cases) area.voxels.setColor3D(c.pos.x, c.pos.y, c.pos.z, c.color);
  area.build();  // the volume given is used as it is
  EXPECT_EQ(area.state, 1);
  EXPECT_EQ(area.voxels.size().x, 0);
  EXPECT_EQ(area.blocks.resolution(), VolumeTestSide);
  EXPECT_EQ(area.blocks.subDivision(), 1);
  EXPECT_EQ(area.occlusion.range(), 2);
  EXPECT_EQ(area.occlusion.strength(), 1.0f);
  EXPECT_GT(area.blocks.mesh.partCount(), 0);
  for (const Case &c : cases) EXPECT_EQ(area.blocks.material(c.pos).get(), c.material) << c.pos.x << ", " << c.pos.y << ", " << c.pos.z;

  area.releasePhysics();  // nothing to release yet
  area.finish();
  EXPECT_EQ(area.state, 3);
  ASSERT_EQ(area.blocks.layers().elms(), 2);
  for (const BlocksLayer &l : area.blocks.layers()) EXPECT_NE(l.actor.actor, nullptr);
  EXPECT_EQ(Physics.actors(), 2);
  area.releasePhysics();  // a finished area keeps its actors
  area.build();           // and is not rebuilt
  EXPECT_EQ(Physics.actors(), 2);
  EXPECT_EQ(area.state, 3);
  area.unload();
  EXPECT_EQ(area.state, 0);
  EXPECT_EQ(area.blocks.resolution(), 0);
  EXPECT_EQ(area.blocks.layers().elms(), 0);
  EXPECT_EQ(Physics.actors(), 0);
}

TEST_F(VolumeWorldThreaded, ANewVolumeStartsEmptyWhateverItsMemoryHeld) {
  // No "Test1": the generator writes nothing, so a new volume must be cleared first, else it
  // shows what a freed volume (here one full of grass) left in the memory it gets.
  world.area_size = VolumeTestSide;
  {
    Image stale(VolumeTestSide, VolumeTestSide, VolumeTestSide, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1);
    for (Int x = 0; x < VolumeTestSide; x++)
      for (Int y = 0; y < VolumeTestSide; y++)
        for (Int z = 0; z < VolumeTestSide; z++) stale.setColor3D(x, y, z, Color(0, 255, 0, 255));
  }
  VolumeArea area(VecI2(0, 0), world);
  area.build();
  EXPECT_EQ(area.state, 1);
  EXPECT_EQ(area.blocks.resolution(), VolumeTestSide);
  EXPECT_EQ(area.blocks.layers().elms(), 0);
  EXPECT_EQ(area.blocks.mesh.partCount(), 0);
  area.finish();
  EXPECT_EQ(Physics.actors(), 0);
  // A finished area without a mesh draws nothing.
  Renderer.mode = RM_PREPARE;
  area.draw();
  EXPECT_EQ(DrawInstances.elms(), 0);
}

TEST_F(VolumeWorldThreaded, ShutDuringAParallelBuildWaitsForIt) {
  world.area_size = VolumeTestSide;
  GateModule &gate = XNTest::PutModule(NoiseModuleMap, "Test1", new GateModule);
  world.update(Vec2(4, 3));
  gate.waitEntered();  // the worker is inside its parallel build step

  std::atomic<bool> shut_done{false};
  std::thread shutting([&] {
    world.shut();
    shut_done = true;
  });
  while (!world.worker.wantStop()) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time to return early, if it would
  EXPECT_FALSE(shut_done);
  EXPECT_TRUE(world.worker.active());
  gate.release();
  shutting.join();
  EXPECT_TRUE(shut_done);
  EXPECT_FALSE(world.worker.active());
  EXPECT_EQ(world.active.elms(), 0);
  EXPECT_EQ(world.cached.elms(), 0);
  EXPECT_EQ(world.unloading.elms(), 0);
  EXPECT_EQ(records(), 0);
  EXPECT_EQ(Physics.actors(), 0);
}
