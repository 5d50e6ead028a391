// The streamed heightmap world (areas built and unloaded on worker threads, finished on the
// world's own workers after the update that hands them over): the cell of a ground position,
// the list operations, the first update's lists and records (the active areas handed over, none
// drawn until finished), a move across a cell boundary (only the newly reached areas built, the
// far ones unloaded and their records deleted) and within a cell (nothing moves), the counter
// texts, and drawing the finished areas in the prepare pass. No "Test1": flat terrain, except
// for the crossings on hilly terrain whose heights, and meshes of every finished area, match
// those of stitching every cached area serially (a mesh built once when its area is finished),
// also when the workers are held so that finishing overlaps later crossings and an area is
// unloaded before its finishing began.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "TerrainWorld.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "math/VecGeometry.h"
#include "mesh/DrawLists.h"
#include "NoisePerlin.h"
#include "physics/Physics.h"
#include "support/HeightmapMeshes.h"
#include "support/MemoryDisplay.h"
#include "support/PhysicsWorld.h"
#include "support/TutorialNoiseScope.h"
#include "support/VecInts.h"

using namespace XN;

namespace {
class TerrainWorldThreaded : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    XNTest::MemoryDisplay::SetUp();
    range = D.view.range;
    D.viewRange(400);  // radius 3
    world.init();
  }
  void TearDown() override {
    world.shut();
    D.viewRange(range);
    DrawListsClear();
    static_cast<RendererDraw &>(Renderer) = RendererDraw();
    Renderer.mode = RM_NONE;
    XNTest::MemoryDisplay::TearDown();
  }

  Int records() const {
    Int n = 0;
    world.areas.func([](_Cell &cell, Ptr count) { *static_cast<Int *>(count) += cell.data != nullptr; }, &n);
    return n;
  }
  static std::set<TerrainArea *> Of(const TerrainAreaList &list) {
    std::set<TerrainArea *> s;
    for (Int i = 0; i < list.elms(); i++) s.insert(list[i]);
    return s;
  }
  std::set<TerrainArea *> listed() const {
    std::set<TerrainArea *> s = Of(world.active), c = Of(world.cached);
    s.insert(c.begin(), c.end());
    return s;
  }
  // Every area of active finished within Dist2 10 of the camera's cell, every area of cached
  // built at Dist2 13: heights, and a mesh only when finished (drawn).
  void expectSteadyLists() const {
    ASSERT_EQ(world.active.elms(), 37);
    ASSERT_EQ(world.cached.elms(), 8);
    EXPECT_EQ(world.unloading.elms(), 0);
    for (Int i = 0; i < world.active.elms(); i++) {
      const TerrainArea &a = *world.active[i];
      EXPECT_LE(Dist2(a.cell, world.cell), 10);
      EXPECT_EQ(a.state, 3);
      EXPECT_NE(a.actor.actor, nullptr);
      EXPECT_EQ(a.actor.pos(), Vec(Flt(64 * a.cell.x), 0, Flt(64 * a.cell.y)));
    }
    for (Int i = 0; i < world.cached.elms(); i++) {
      const TerrainArea &a = *world.cached[i];
      EXPECT_EQ(Dist2(a.cell, world.cell), 13);
      EXPECT_TRUE(a.heightmap.is());
      EXPECT_EQ(a.mesh.partCount() > 0, a.state == 3);
    }
  }

  // Renders in another mode and in the prepare pass: only the prepare pass draws, exactly the
  // finished areas of both lists (finished ones in cached too, built ones not), and the
  // level-of-detail setting B the world found comes back. The meshes of finishing areas belong
  // to their workers and are left alone.
  void expectRenderDrawsTheFinishedAreas(size_t finished) {
    for (const TerrainAreaList *list : {&world.active, &world.cached})
      for (Int i = 0; i < list->elms(); i++) {
        TerrainArea &a = *(*list)[i];
        if (a.state == 2) continue;
        for (Int l = 0; l < a.mesh.lodCount(); l++)
          for (MeshPart &p : a.mesh.lod(l).parts) p.defaultVariation.technique[0] = reinterpret_cast<ShaderTech *>(uintptr_t(0x100));
      }
    D.lodFactorB(2.5f);
    Renderer.phase = RT_SIMPLE;
    Renderer.mode = RM_SOLID;
    world.render();
    EXPECT_EQ(DrawInstances.elms(), 0);
    Renderer.mode = RM_PREPARE;
    world.render();
    EXPECT_EQ(D.lodFactorB(), 2.5f);
    std::set<std::pair<Flt, Flt>> corners;
    for (Int i = 0; i < DrawInstances.elms(); i++) corners.insert({DrawInstances[i].matrix.pos.x, DrawInstances[i].matrix.pos.z});
    ASSERT_EQ(corners.size(), finished);
    for (const auto &c : corners) {
      const TerrainArea *a = Grid<TerrainArea>::data(world.areas.find(VecI2(Int(c.first) / 64, Int(c.second) / 64)));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->state, 3);
    }
    DrawListsClear();
  }

  // Every record's state, heights and, when finished (drawn), its mesh, by cell.
  struct AreaRecord {
    Int state;
    std::vector<Flt> heights;
    std::vector<Byte> mesh;
  };
  using AreaMeshes = std::map<std::pair<Int, Int>, AreaRecord>;
  AreaMeshes areaMeshes() const {
    AreaMeshes out;
    world.areas.func(
        [](_Cell &cell, Ptr map) {
          const TerrainArea *a = Grid<TerrainArea>::data(&cell);
          if (!a) return;
          AreaRecord &r = (*static_cast<AreaMeshes *>(map))[{a->cell.x, a->cell.y}];
          r.state = a->state;
          const Int res = a->heightmap.is() ? a->heightmap.resolution() : 0;
          for (Int y = 0; y < res; y++)
            for (Int x = 0; x < res; x++) r.heights.push_back(a->heightmap.height(x, y));
          if (a->state == 3) r.mesh = XNTest::TerrainMeshBytes(a->mesh);
        },
        &out);
    return out;
  }
  // An update that stitches as the world once did: after the builds, every cached area's
  // borders copied and its mesh rebuilt, one area after the other. An area's heights change only
  // in its own copy and only the meshes of finished areas are compared, so the meshes that gave
  // are rebuilt here for the areas about to be handed over alone (on this thread, from their
  // heights after the copies): rebuilding those of the areas left unfinished took half the time
  // of the tests on hills.
  void updateStitchingSerially(const Vec2 &pos) {
    world.cell = world.cellOf(pos);
    world.queueAreas();
    if (!world.dirty) return;
    world.demote();
    world.buildCached();
    const Heightmap none;
    for (Int i = 0; i < world.cached.elms(); i++) {
      TerrainArea &a = *world.cached[i];
      const TerrainArea *right = Grid<TerrainArea>::data(world.areas.get(VecI2(a.cell.x + 1, a.cell.y)));
      const TerrainArea *below = Grid<TerrainArea>::data(world.areas.get(VecI2(a.cell.x, a.cell.y - 1)));
      a.copyBorders(right ? right->heightmap : none, below ? below->heightmap : none);
    }
    world.promoteOrUnload();
    world.unloadFar();
    world.removeUnloaded();
    for (Int i = 0; i < world.active.elms(); i++)
      if (world.active[i]->state == 1) world.active[i]->buildMesh();
    world.finishActive();
    world.dirty = false;
    world.waitFinished();
  }

  // Hills (heights 0 to 0.56) whose borders differ between neighbours (each area filters its
  // own image at its edges), the world made again at view range 200: radius 1.
  void hillsOfRadiusOne() {
    XNTest::PutModule(NoiseModuleMap, "Test1", new noise::PerlinModule);
    NoiseHeightGradient = XNTest::GradientOf({{-1, Color(0, 0, 0, 0)}, {1, Color(255, 255, 255, 255)}});
    NoisePlaneScale = 1;
    D.viewRange(200);
    world.shut();
    world.init();
  }

  // Every area of both lists drawn by a prepare pass is finished, and the finished ones are
  // drawn; the count drawn.
  size_t drawnAreFinished() {
    size_t finished = 0;
    for (const TerrainAreaList *list : {&world.active, &world.cached})
      for (Int i = 0; i < list->elms(); i++) finished += (*list)[i]->state == 3;
    expectRenderDrawsTheFinishedAreas(finished);
    return finished;
  }

  XNTest::TutorialNoiseScope noise;
  XNTest::PhysicsWorld physics;
  TerrainWorld world;
  Flt range = 0;
};
}  // namespace

TEST_F(TerrainWorldThreaded, CellOfAGroundPosition) {
  EXPECT_EQ(world.radius, 3);
  EXPECT_EQ(world.area_size, 64);
  EXPECT_EQ(TerrainAreas.grass.get(), &world.grass);
  EXPECT_FALSE(world.grass.cull);
  EXPECT_EQ(world.earth.color, Vec4(128 / 255.0f, 64 / 255.0f, 0, 1));
  EXPECT_EQ(world.grass.color_map.get(), nullptr);  // no "Data/Grass.gfx": untextured
  struct Case {
    Vec2 pos;
    VecI2 cell;
  } cases[] = {{{-10, 5}, {-1, 0}}, {{-64, 0}, {-1, 0}}, {{-64.5f, 0}, {-2, 0}}, {{0, 0}, {0, 0}}, {{63.9f, -0.1f}, {0, -1}}, {{128, 640}, {2, 10}}};
  for (const Case &c : cases) EXPECT_EQ(XNTest::ToInts(world.cellOf(c.pos)), XNTest::ToInts(c.cell)) << c.pos.x << ", " << c.pos.y;
}

TEST_F(TerrainWorldThreaded, ListsIncludeOnceAndExcludeByMovingTheLast) {
  TerrainArea a(VecI2(0, 0)), b(VecI2(1, 0)), c(VecI2(2, 0));
  TerrainAreaList list;
  EXPECT_TRUE(AreaInclude(list, &a));
  EXPECT_TRUE(AreaInclude(list, &b));
  EXPECT_TRUE(AreaInclude(list, &c));
  EXPECT_FALSE(AreaInclude(list, &b));
  EXPECT_EQ(list.elms(), 3);
  EXPECT_TRUE(AreaExclude(list, &a));
  ASSERT_EQ(list.elms(), 2);
  EXPECT_EQ(list[0], &c);
  EXPECT_EQ(list[1], &b);
  EXPECT_FALSE(AreaExclude(list, &a));
  EXPECT_EQ(list.elms(), 2);
}

TEST_F(TerrainWorldThreaded, FirstUpdateRenderThenMovesWithinAndAcrossACell) {
  world.update(Vec2(32, 20));
  EXPECT_EQ(XNTest::ToInts(world.cell), (XNTest::Ints{0, 0}));
  // The update hands the 37 active areas over (finished at once only without workers); what is
  // drawn meanwhile is finished.
  Int handed = 0;
  for (Int i = 0; i < world.active.elms(); i++) {
    EXPECT_TRUE(world.active[i]->state == 2 || world.active[i]->state == 3);
    handed += world.active[i]->state == 2;
  }
  EXPECT_EQ(world.finishing.elms(), handed);
  if (world.workers.threads() == 0) {
    EXPECT_EQ(handed, 0);
  }
  drawnAreFinished();
  world.waitFinished();
  EXPECT_EQ(world.finishing.elms(), 0);
  expectSteadyLists();
  EXPECT_EQ(records(), 81);
  EXPECT_FALSE(world.dirty);
  EXPECT_EQ(Physics.actors(), 37);
  TerrainCounterText texts[3];
  world.counterTexts(texts);
  struct Text {
    Flt y;
    const char *text;
  } expected[3] = {{0.8f, "Active Areas: 37"}, {0.7f, "Cached Areas: 8"}, {0.6f, "Unloading Areas: 0"}};
  for (Int i = 0; i < 3; i++) {
    EXPECT_EQ(texts[i].x, 0.0f);
    EXPECT_EQ(texts[i].y, expected[i].y);
    EXPECT_STREQ(static_cast<CChar8 *>(texts[i].text), expected[i].text);
  }
  expectRenderDrawsTheFinishedAreas(37);

  // Within the cell: no list changes, not even their order.
  TerrainArea *first_active = world.active[0], *last_cached = world.cached.last();
  world.update(Vec2(63.5f, 0.5f));
  EXPECT_EQ(world.active[0], first_active);
  EXPECT_EQ(world.cached.last(), last_cached);
  EXPECT_EQ(records(), 81);

  // One cell to the right: the 7 newly reached areas are built; the 7 now beyond Dist2 15 are
  // unloaded and their records deleted; the areas that left the active circle keep their
  // physics and are not rebuilt.
  const std::set<TerrainArea *> before = listed();
  std::set<TerrainArea *> finished_before;
  for (TerrainArea *a : before)
    if (a->state == 3) finished_before.insert(a);
  world.update(Vec2(64, 20));
  world.waitFinished();
  EXPECT_EQ(XNTest::ToInts(world.cell), (XNTest::Ints{1, 0}));
  const std::set<TerrainArea *> after = listed();
  Int built = 0;
  for (TerrainArea *a : after) built += !before.count(a);
  EXPECT_EQ(built, 7);
  EXPECT_EQ(records(), 83);
  Int kept = 0;
  for (Int i = 0; i < world.cached.elms(); i++)
    if (finished_before.count(world.cached[i])) {
      kept++;
      EXPECT_EQ(world.cached[i]->state, 3);
      EXPECT_NE(world.cached[i]->actor.actor, nullptr);
    }
  EXPECT_EQ(kept, 4);  // (-2, +-2) and (-1, +-3), moved back from active
  expectSteadyLists();
  EXPECT_EQ(Physics.actors(), 41);
  expectRenderDrawsTheFinishedAreas(41);
  for (Int x = -4; x <= 5; x++)
    for (Int y = -4; y <= 4; y++) {
      const TerrainArea *a = Grid<TerrainArea>::data(world.areas.find(VecI2(x, y)));
      if (a && Dist2(VecI2(x, y), VecI2(1, 0)) > 15) {
        EXPECT_EQ(a->state, 0) << x << ", " << y;
      }
    }
}

TEST_F(TerrainWorldThreaded, CrossingsOnHillsBuildTheMeshesOfSerialStitching) {
  // Hills, radius 1: 21 areas built, 5 more in each crossing.
  hillsOfRadiusOne();
  ASSERT_EQ(world.radius, 1);
  const Vec2 path[] = {{32, 32}, {96, 32}, {96, 96}};
  std::vector<AreaMeshes> parallel, serial;
  for (const Vec2 &p : path) {
    world.update(p);
    world.waitFinished();
    parallel.push_back(areaMeshes());
  }
  world.shut();
  world.init();
  for (const Vec2 &p : path) {
    updateStitchingSerially(p);
    serial.push_back(areaMeshes());
  }
  Int meshes = 0;
  for (size_t step = 0; step < std::size(path); step++) {
    ASSERT_EQ(parallel[step].size(), serial[step].size()) << step;
    for (const auto &[xy, area] : serial[step]) {
      const auto found = parallel[step].find(xy);
      ASSERT_NE(found, parallel[step].end()) << step << ": " << xy.first << ", " << xy.second;
      EXPECT_EQ(found->second.state, area.state) << step << ": " << xy.first << ", " << xy.second;
      EXPECT_TRUE(found->second.heights == area.heights) << step << ": " << xy.first << ", " << xy.second;
      EXPECT_TRUE(found->second.mesh == area.mesh) << step << ": " << xy.first << ", " << xy.second;
      meshes += !area.mesh.empty();
    }
  }
  EXPECT_EQ(meshes, 35);  // the finished areas of the three steps
  // The hills reach the borders: a flat world would copy nothing and prove nothing.
  const TerrainArea *a = Grid<TerrainArea>::data(world.areas.find(VecI2(1, 1)));
  ASSERT_NE(a, nullptr);
  Flt low = 1e9f, high = -1e9f;
  for (Int n = 0; n < 65; n++) low = std::min(low, a->heightmap.height(64, n)), high = std::max(high, a->heightmap.height(64, n));
  EXPECT_GT(high - low, 0.01f);
}

namespace {
// A call that keeps a worker until the gate opens.
void TerrainWorldHoldWorker(Ptr gate, Ptr, Int) { static_cast<std::shared_future<void> *>(gate)->wait(); }
}  // namespace

TEST_F(TerrainWorldThreaded, HeldFinishingOverlapsCrossingsAndGivesTheMeshesOfSerialStitching) {
  // Hills, radius 1 (active while Dist2 <= 2, built while Dist2 <= 7); the camera jumps two cells
  // and back, so areas handed over at (2, 0) are unloaded at (0, 0) while their finishing waits.
  hillsOfRadiusOne();
  ASSERT_EQ(world.radius, 1);
  if (world.workers.threads() == 0) GTEST_SKIP() << "one processor thread: finishing runs within the update";
  const Vec2 path[] = {{32, 32}, {160, 32}, {32, 32}, {32, 96}};
  std::promise<void> open;
  std::shared_future<void> gate = open.get_future().share();
  for (Int w = 0; w < world.workers.threads(); w++) world.workers.queue(&gate, TerrainWorldHoldWorker, nullptr);
  Int step = 0;
  for (const Vec2 &p : path) {
    world.update(p);
    step++;
    // Nothing is finished while the workers are held; the handed-over areas wait, nearest first
    // within each update's share.
    EXPECT_EQ(drawnAreFinished(), 0u) << step;
    for (Int i = 0; i < world.finishing.elms(); i++) EXPECT_EQ(world.finishing[i]->state, 2) << step;
    if (step == 1) {
      ASSERT_EQ(world.finishing.elms(), 9);
      for (Int i = 1; i < 9; i++) EXPECT_LE(Dist2(world.finishing[i - 1]->cell, world.cell), Dist2(world.finishing[i]->cell, world.cell));
    }
    if (step == 3) {
      // (3, 1) was handed over at (2, 0) and is beyond the built limit at (0, 0): unloaded and
      // its record deleted before its finishing began.
      EXPECT_EQ(world.areas.find(VecI2(3, 1)), nullptr);
      for (Int i = 0; i < world.finishing.elms(); i++) EXPECT_LE(Dist2(world.finishing[i]->cell, world.cell), 7) << step;
    }
  }
  EXPECT_EQ(Physics.actors(), 0);
  open.set_value();
  world.waitFinished();
  EXPECT_EQ(world.finishing.elms(), 0);
  const AreaMeshes held = areaMeshes();
  Int finished = 0;
  for (const auto &[xy, area] : held) finished += area.state == 3;
  EXPECT_EQ(Physics.actors(), finished);  // none left behind by the areas unloaded while waiting
  EXPECT_EQ(size_t(finished), drawnAreFinished());

  world.shut();
  world.init();
  for (const Vec2 &p : path) updateStitchingSerially(p);
  const AreaMeshes serial = areaMeshes();
  ASSERT_EQ(held.size(), serial.size());
  Int meshes = 0;
  for (const auto &[xy, area] : serial) {
    const auto found = held.find(xy);
    ASSERT_NE(found, held.end()) << xy.first << ", " << xy.second;
    EXPECT_EQ(found->second.state, area.state) << xy.first << ", " << xy.second;
    EXPECT_TRUE(found->second.heights == area.heights) << xy.first << ", " << xy.second;
    EXPECT_TRUE(found->second.mesh == area.mesh) << xy.first << ", " << xy.second;
    meshes += !area.mesh.empty();
  }
  EXPECT_EQ(meshes, finished);
  EXPECT_GT(meshes, 9);
}
