/*
 * Drives WorldClass over real area files on disk and checks the state each tested cell ends in: 0
 * unloaded, 1 data only, 2 inactive, 3 active, with 4 used only as a request to read the data.
 * Mode 0 picks states by distance from the centre, mode 1 takes the area files it finds, and mode
 * 2 follows explicit requests. The mode is set before the world is loaded, because changing it
 * unloads the world. Tests share one generated folder and work on a copy when they alter files.
 * Some also change process-wide objects such as Time, D, Paks and the data path, and restore them
 * at the end.
 */
#include "world/World.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "engine/file/PakFixture.h"
#include "file/PakSet.h"
#include "game/PathObstacle.h"
#include "graphics/Display.h"
#include "physics/Physics.h"
#include "platform/DataPath.h"
#include "services/Time.h"
#include "support/PathAreas.h"
#include "support/PhysicsWorld.h"
#include "support/WorldFolder.h"
#include "support/WorldStates.h"

using namespace XN;
using XNTest::WorldAreaState;

namespace {
// One generated world of 7 x 7 areas (-3 .. 3), written once for the whole program.
struct WorldFolderTest : testing::Test {
  // The function-local statics write the folder on the first call and hand the same one to later
  // tests, so a test must not modify it. The result is checked on each call, so a failed write
  // shows up in each test that uses the folder.
  static const XNTest::TempFolder &Folder() {
    static XNTest::TempFolder folder;
    static const bool written = XNTest::WriteWorldFolder(folder.path + "/World", 3);
    EXPECT_TRUE(written);
    return folder;
  }
  static Str WorldName() { return XNTest::Name(Folder().path + "/World"); }
  // Area files are named by cell as "x, y" in decimal, with a comma and one space, for example "1,
  // 1". Names without the space are not taken as cells.
  static std::string AreaPath(const VecI2 &cell) { return Folder().path + "/World/Area/" + std::to_string(cell.x) + ", " + std::to_string(cell.y); }

  // Declared before world, so it is constructed first and destroyed last; the areas' actors then
  // still have their physics while the world is torn down.
  XNTest::PhysicsWorld physics;
  WorldClass world;
};

// Data that records its hooks and answers changed as the test says.
struct WorldHookData : Game::Area::Data {
  using Data::Data;
  // The hooks write through this pointer without a check, so it must be set before the world calls
  // the first one.
  std::string *log = nullptr;
  // The answer given to changed(); true makes the world write the area's file when it unloads the
  // area.
  Bool change = false;
  void unload() override { *log += "unload "; }
  void loaded() override { *log += "loaded "; }
  void inactive() override { *log += "inactive "; }
  void active() override { *log += "active "; }
  Bool changed() override { return change; }
};
// Shared by the data objects of a test. Hooks append their name and a space, so the string records
// the call order as well as the calls.
std::string WorldHookLog;
Game::Area::Data *WorldHookCreate(Game::Area &owner) {
  WorldHookData *data = new WorldHookData(owner);
  data->log = &WorldHookLog;
  return data;
}
std::vector<std::string> WorldErrors;
void WorldRecordError(const Str &message) { WorldErrors.push_back(XNTest::Narrow(message)); }

// Gives min x, min y, max x, max y. The rectangles include their max cell, so "-5 -5 5 5" spans 11
// cells a side.
std::string WorldRect(const RectI &r) {
  return std::to_string(r.min.x) + " " + std::to_string(r.min.y) + " " + std::to_string(r.max.x) + " " + std::to_string(r.max.y);
}

// A file that cannot be read gives an empty result, the same as an empty file.
XNTest::Bytes WorldFileBytes(const std::string &path) {
  File f;
  if (!f.read(XNTest::Name(path))) return {};
  XNTest::Bytes bytes(size_t(f.size()));
  f.get(bytes.data(), Int(bytes.size()));
  return bytes;
}
}  // namespace

TEST(WorldRanges, ThresholdsFollowTheRangeAndAreaSize) {
  WorldClass world;
  // The default range of 100 gives r = trunc(100 / 32 + 2.2) = trunc(5.325) = 5. The squared
  // thresholds follow from r: 5.5² = 30.25 gives 30, 6.914² = 47.8 gives 48 and 7.914² = 62.6
  // gives 62. The middle one is therefore not simply truncated, while the last one is not rounded
  // up.
  EXPECT_EQ(world.range(), 100.f);
  EXPECT_EQ(world.rangeAreas(), 5);
  EXPECT_EQ(world.activeD2(), 30);
  EXPECT_EQ(world.loadedD2(), 48);
  EXPECT_EQ(world.cacheD2(), 62);
  world.range(200);  // r = trunc(200 / 32 + 2.2) = 8
  EXPECT_EQ(world.rangeAreas(), 8);
  EXPECT_EQ(world.activeD2(), 72);   // 8.5² = 72.25
  EXPECT_EQ(world.loadedD2(), 98);   // 9.914² = 98.29
  EXPECT_EQ(world.cacheD2(), 119);   // 10.914² = 119.12
  struct Case {
    VecI2 cell;
    Int target;
  } cases[] = {{{0, 0}, 3}, {{5, 0}, 3}, {{5, 4}, 2}, {{7, 2}, 1}, {{8, 0}, 0}, {{-5, 0}, 3}, {{-4, -5}, 2}};
  // The cells are judged by squared distance from centre (0, 0) against 30, 48 and 62: (5, 4) has
  // 41 and is inactive, (7, 2) has 53 and is data only, (8, 0) has 64 and is out. With the range
  // left at 200, (5, 4) would be active, as 41 is below 72.
  world.range(100);
  for (const Case &c : cases) EXPECT_EQ(world.targetState(c.cell), c.target) << c.cell.x << ", " << c.cell.y;
  // Distance plays no part in the other modes: mode 1 wants even a far cell active, and mode 2
  // wants nothing by itself, not even the centre cell.
  world.mode(1);
  EXPECT_EQ(world.targetState(VecI2(100, 100)), 3);
  world.mode(2);
  EXPECT_EQ(world.targetState(VecI2(0, 0)), 0);
}

TEST_F(WorldFolderTest, StreamsAroundTheCentreInMode0) {
  ASSERT_TRUE(world.loadTry(WorldName()));
  EXPECT_EQ(XNTest::Narrow(world.path()), XNTest::Narrow(WorldName()) + "\\");
  // Active and inactive cells have their state when update returns. Data-only cells are filled
  // later by the loader thread, so (7, 2) is waited for instead of being read at once.
  world.update(Vec2(16, 16));
  EXPECT_EQ(XNTest::PathPair(world.centre()), std::make_pair(0, 0));
  EXPECT_EQ(WorldAreaState(world, VecI2(5, 0)), 3);
  EXPECT_EQ(WorldAreaState(world, VecI2(5, 4)), 2);
  EXPECT_TRUE(XNTest::WorldWaitState(world, VecI2(7, 2), 1));  // read by the loader thread
  EXPECT_EQ(WorldAreaState(world, VecI2(8, 0)), 0);
  EXPECT_EQ(WorldRect(world.activeRect()), "-5 -5 5 5");
  // The loaded rectangle also covers data-only cells: (7, 0) has squared distance 49, beyond 48
  // for inactive but within 62.
  EXPECT_EQ(WorldRect(world.loadedRect()), "-7 -7 7 7");

  // Every area of the folder is active and holds its data, its terrain and its path tile.
  for (Int y = -3; y <= 3; y++)
    for (Int x = -3; x <= 3; x++) {
      const Game::Area *a = world.area(VecI2(x, y));
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->state, 3);
      ASSERT_NE(a->data, nullptr);
      PhysHit hit;
      EXPECT_TRUE(Physics.ray(Vec(x * 32 + 7.f, 5, y * 32 + 9.f), Vec(0, -10, 0), &hit, 1u << 31)) << x << ", " << y;
      EXPECT_NEAR(hit.pos.y, 0, 1e-3);
    }
  EXPECT_EQ(world.pathWorld().tiles(), 49);
  Memc<Vec> path;
  // The path runs from x = 4 in cell 0 to x = 60 in cell 1, so it exists only if the tiles of
  // neighbouring areas are joined at x = 32.
  EXPECT_TRUE(world.pathWorld().findPath(Vec(4, 0, 16), Vec(60, 0, 16), path));
  // An area without a file is active without data.
  EXPECT_EQ(world.area(VecI2(5, 0))->data, nullptr);

  // Moves shorter than an area never move the centre, even into the next cell.
  world.update(Vec2(16 + 31, 16));
  // The offset from (16, 16) is now 31 on both axes, about 43.8 along the diagonal, yet the centre
  // stays: each axis is compared with the area size of 32 on its own.
  world.update(Vec2(16 + 31, 16 - 31));
  EXPECT_EQ(XNTest::PathPair(world.centre()), std::make_pair(0, 0));
  world.update(Vec2(16 + 33, 16));
  EXPECT_EQ(XNTest::PathPair(world.centre()), std::make_pair(1, 0));
  // Seen from centre (1, 0), cell (6, 0) is 5 away and becomes active, while (-5, 0) is 6 away,
  // squared 36, and drops from active to inactive.
  EXPECT_EQ(WorldAreaState(world, VecI2(6, 0)), 3);
  EXPECT_EQ(WorldAreaState(world, VecI2(-5, 0)), 2);

  // Unloading writes nothing for areas without a file, and the folder's files stay as they were.
  const XNTest::Bytes before = WorldFileBytes(AreaPath(VecI2(1, 1)));
  world.del(false);
  EXPECT_FALSE(std::filesystem::exists(AreaPath(VecI2(5, 0))));
  EXPECT_EQ(WorldFileBytes(AreaPath(VecI2(1, 1))), before);
  EXPECT_EQ(Physics.actors(), 0);
  EXPECT_EQ(XNTest::Narrow(world.path()), "");
}

TEST_F(WorldFolderTest, TargetsThatDoNothing) {
  world.mode(2);
  ASSERT_TRUE(world.loadTry(WorldName()));
  AreaState states[] = {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 3}, {{3, 0}, 4}};
  world.background_loading = false;
  // Targets 2 and 3 read the file and go on to that state. Target 4 reads it and stops at data
  // only, so (3, 0) ends at 1, while target 1 leaves the unloaded (0, 0) as it was.
  world.areaSetState(Memp<AreaState>(states, 4), false);
  EXPECT_EQ(WorldAreaState(world, VecI2(1, 0)), 2);
  EXPECT_EQ(WorldAreaState(world, VecI2(2, 0)), 3);
  EXPECT_EQ(WorldAreaState(world, VecI2(3, 0)), 1);
  EXPECT_EQ(WorldAreaState(world, VecI2(0, 0)), 0);  // data only is no request to read it
  File file;
  for (Int x = 1; x <= 3; x++) {
    const Int state = WorldAreaState(world, VecI2(x, 0));
    // Cells 1 to 3 are in states 2, 3 and 1 and already hold their data, so a request to read it
    // must neither raise nor lower them.
    world.applyTarget(*world.area(VecI2(x, 0)), 4, file);
    EXPECT_EQ(WorldAreaState(world, VecI2(x, 0)), state);
  }
  // Held states ignore requests until the next update.
  world.holdStates();
  world.applyTarget(*world.area(VecI2(2, 0)), 0, file);
  EXPECT_EQ(WorldAreaState(world, VecI2(2, 0)), 3);
  world.update(Vec2(0, 0));
  world.applyTarget(*world.area(VecI2(2, 0)), 0, file);
  EXPECT_EQ(WorldAreaState(world, VecI2(2, 0)), 0);

  // With unload_others every other area goes.
  AreaState keep[] = {{{3, 0}, 3}};
  // The kept cell still moves to its own target, from 1 to 3, in the same call that unloads the
  // others, and the loaded rectangle shrinks to that single cell.
  world.areaSetState(Memp<AreaState>(keep, 1), true);
  EXPECT_EQ(WorldAreaState(world, VecI2(1, 0)), 0);
  EXPECT_EQ(WorldAreaState(world, VecI2(3, 0)), 3);
  EXPECT_EQ(WorldRect(world.loadedRect()), "3 0 3 0");

  // Outside mode 2 the requests do nothing; a mode change unloads the world.
  world.mode(0);
  EXPECT_EQ(XNTest::Narrow(world.path()), "");
  ASSERT_TRUE(world.loadTry(WorldName()));
  world.areaSetState(Memp<AreaState>(keep, 1), false);
  // A request made in mode 0 does not even create the area object, so the lookup gives null and
  // not an area in state 0.
  EXPECT_EQ(world.area(VecI2(3, 0)), nullptr);
}

TEST_F(WorldFolderTest, LoadsByNameOrNot) {
  ASSERT_TRUE(world.loadTry(WorldName()));
  EXPECT_TRUE(world.loadTry(Str()));
  EXPECT_EQ(XNTest::Narrow(world.path()), "");
  XNTest::TempFolder empty;
  std::filesystem::create_directories(empty.path + "/Area");
  // A failed load leaves no path behind, so the world does not look loaded afterwards.
  EXPECT_FALSE(world.loadTry(XNTest::Name(empty.path)));  // no "Settings"
  EXPECT_EQ(XNTest::Narrow(world.path()), "");
  EXPECT_FALSE(world.loadTry(XNTest::Name(empty.path + "/missing")));
  EXPECT_TRUE(world.loadTry(UIDZero));
}

TEST_F(WorldFolderTest, ModeOneActivatesEveryAreaFileAndSkipsOtherNames) {
  XNTest::TempFolder copy;
  std::filesystem::copy(Folder().path + "/World", copy.path + "/W", std::filesystem::copy_options::recursive);
  XNTest::WriteBytes(copy.path + "/W/Area/not an area", {1, 2, 3});
  // Without the space this is no cell name, although cell (1, 2) exists under its proper name "1,
  // 2".
  XNTest::WriteBytes(copy.path + "/W/Area/1,2", {1, 2, 3});
  world.mode(1);
  ASSERT_TRUE(world.loadTry(XNTest::Name(copy.path + "/W")));
  // The position lies in cell (31, 31), far outside the folder's areas, which shows that mode 1
  // ignores distance: all 7 x 7 = 49 areas are active.
  world.update(Vec2(1000, 1000));
  EXPECT_EQ(world.active().elms(), 49);
  EXPECT_EQ(WorldRect(world.loadedRect()), "-3 -3 3 3");
}

TEST_F(WorldFolderTest, ModeOneListsTheArchivesTheDataFolderAndTheDisk) {
  // A relative world "PW": its Settings and area (0, 0) on disk under the working folder, area
  // (1, 0) in the data folder, area (2, 0) in an archive with a name that is no cell and a folder.
  XNTest::TempFolder work, data;
  const XNTest::Bytes no_chunks = {'C', 'H', 'N', 'K', 0};
  std::filesystem::create_directories(work.path + "/PW/Area");
  std::filesystem::create_directories(data.path + "/PW/Area");
  std::filesystem::copy_file(Folder().path + "/World/Settings", work.path + "/PW/Settings");
  XNTest::WriteBytes(work.path + "/PW/Area/0, 0", no_chunks);
  XNTest::WriteBytes(data.path + "/PW/Area/1, 0", no_chunks);
  // Text after the coordinates makes the name invalid, even though it starts like the cell next to
  // it.
  XNTest::WriteBytes(data.path + "/PW/Area/1, 0 old", no_chunks);
  XNTest::PakFixture fixture;
  XNTest::Bytes archive = fixture.write({{"PW/Area/2, 0", no_chunks}, {"PW/Area/3,0", no_chunks}, {"PW/Area/4, 0/inside", no_chunks}});
  // The archive is registered in the global Paks and removed at the end by the same data pointer,
  // so this vector must not be resized or moved from in between.
  ASSERT_TRUE(Paks.addMemTry(archive.data(), Int(archive.size())));
  const Str saved = DataPath();
  DataPathSet(XNTest::Name(data.path));
  {
    // The world name is relative, so loading and reading its areas depend on the working folder
    // for the length of this block.
    XNTest::InFolder in(work.path);
    world.mode(1);
    ASSERT_TRUE(world.loadTry(u"PW"));
    world.update(Vec2(0, 0));
    EXPECT_EQ(world.active().elms(), 3);
    for (Int x = 0; x < 3; x++) {
      const Game::Area *a = world.area(VecI2(x, 0));
      ASSERT_NE(a, nullptr) << x;
      EXPECT_EQ(a->state, 3);
      EXPECT_NE(a->data, nullptr) << x;  // its file was read wherever it lies
    }
    EXPECT_EQ(world.area(VecI2(3, 0)), nullptr);
    EXPECT_EQ(world.area(VecI2(4, 0)), nullptr);  // a folder is no area file
    EXPECT_EQ(WorldRect(world.loadedRect()), "0 0 2 0");
    // Unloads while the relative world path still resolves, before the block and its working
    // folder end.
    world.del(false);
  }
  DataPathSet(saved);
  EXPECT_TRUE(Paks.removeMem(archive.data()));
}

TEST_F(WorldFolderTest, TimedDecalsAndOverlaysAgeWithTheFrameAndTheDisplayAdvances) {
  ASSERT_TRUE(world.loadTry(WorldName()));
  const Dbl delta = Time.delta;
  const Flt bend = D.bendTime;
  // 0.25 is exact in binary, so the decal with time 0.25 lands on exactly 0 and tests that the
  // limit itself counts as expired.
  Time.delta = 0.25;
  const Flt decal_times[] = {0.3f, 0.25f, 1}, overlay_times[] = {0.6f, 0.1f};
  for (Int i = 0; i < 3; i++) {
    WorldTimedDecal &d = world.timed_decals.New();
    d.time = decal_times[i];
    // The colour serves as a tag that tells which decal survived and in what order.
    d.decal.color.x = Flt(i);
  }
  for (Flt t : overlay_times) world.timed_overlays.New().time = t;
  world.update(Vec2(16, 16));
  // Each frame takes its step from every element; those at 0 or below leave, the rest in order.
  ASSERT_EQ(world.timed_decals.elms(), 2);
  EXPECT_EQ(world.timed_decals[0].decal.color.x, 0.f);
  EXPECT_FLOAT_EQ(world.timed_decals[0].time, 0.05f);
  EXPECT_EQ(world.timed_decals[1].decal.color.x, 2.f);
  ASSERT_EQ(world.timed_overlays.elms(), 1);
  EXPECT_FLOAT_EQ(world.timed_overlays[0].time, 0.35f);
  EXPECT_FLOAT_EQ(D.bendTime, bend + 0.25f);  // the display's clock of the frame
  // The second step takes the first decal from 0.05 to below 0 and the last from 0.75 to 0.5. The
  // overlay goes from 0.35 to 0.1 and stays.
  world.update(Vec2(16, 16));
  ASSERT_EQ(world.timed_decals.elms(), 1);
  EXPECT_EQ(world.timed_decals[0].decal.color.x, 2.f);
  EXPECT_EQ(world.timed_overlays.elms(), 1);
  EXPECT_FLOAT_EQ(D.bendTime, bend + 0.5f);
  // Unloading the world lets them go.
  EXPECT_TRUE(world.loadTry(Str()));
  EXPECT_EQ(world.timed_decals.elms(), 0);
  EXPECT_EQ(world.timed_overlays.elms(), 0);
  Time.delta = delta;
  D.bendTime = bend;
}

// A copy of the generated world that the test may change, loaded in mode 2 with recording data.
struct WorldTransitions : WorldFolderTest {
  XNTest::TempFolder copy;
  std::string area_file;
  // The recorders are globals that outlive a test, so they are cleared here. The mode, the data
  // factory and the error callback are set before the load, so that data is created as
  // WorldHookData from the first area on.
  WorldTransitions() {
    std::filesystem::copy(Folder().path + "/World", copy.path + "/W", std::filesystem::copy_options::recursive);
    area_file = copy.path + "/W/Area/0, 0";
    WorldHookLog.clear();
    WorldErrors.clear();
    world.mode(2);
    world.data_create = WorldHookCreate;
    world.error = WorldRecordError;
    EXPECT_TRUE(world.loadTry(XNTest::Name(copy.path + "/W")));
  }
  // Asks for cell (0, 0) only and leaves other areas alone.
  void request(Int target) {
    AreaState state{{0, 0}, target};
    world.areaSetState(Memp<AreaState>(&state, 1), false);
  }
  // The cast holds because data_create is WorldHookCreate. The area must exist and hold data, so
  // call this after a request that reads the area, and not after a successful unload. Fetch it
  // anew after a reload, since the object is a different one.
  WorldHookData &data() { return *static_cast<WorldHookData *>(world.area(VecI2(0, 0))->data); }
};

TEST_F(WorldTransitions, LoadingTwiceMakesTheActorsOnce) {
  request(2);
  const Int actors = Physics.actors();
  EXPECT_EQ(actors, 1);
  EXPECT_EQ(world.pathWorld().tiles(), 1);
  // Repeating the state the area is already in must not add a second actor or call the hooks
  // again.
  request(2);
  EXPECT_EQ(Physics.actors(), actors);
  EXPECT_EQ(WorldHookLog, "loaded inactive ");
  request(3);
  EXPECT_EQ(WorldHookLog, "loaded inactive active ");
  // Active to data only: only the unload hook; actors and the path tile go, the data stays.
  request(1);
  EXPECT_EQ(WorldHookLog, "loaded inactive active unload ");
  EXPECT_EQ(Physics.actors(), 0);
  EXPECT_EQ(world.pathWorld().tiles(), 0);
  EXPECT_EQ(WorldAreaState(world, VecI2(0, 0)), 1);
  EXPECT_NE(world.area(VecI2(0, 0))->data, nullptr);
  // The flag outlasts the drop to data only; it does not mirror the current state.
  EXPECT_TRUE(world.area(VecI2(0, 0))->loaded_once);
}

TEST_F(WorldTransitions, ChangedAreaIsWrittenThroughASibling) {
  request(3);
  data().change = true;
  data().decals.New().color = Vec4(0, 1, 0, 1);
  struct stat before {};
  ASSERT_EQ(stat(area_file.c_str(), &before), 0);
  // Because changed() answers true, the unload saves the area first and drops it only once the
  // file is written.
  request(0);
  EXPECT_EQ(WorldAreaState(world, VecI2(0, 0)), 0);
  EXPECT_TRUE(WorldErrors.empty());
  struct stat after {};
  ASSERT_EQ(stat(area_file.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed over the old one
  EXPECT_FALSE(std::filesystem::exists(area_file + "@new"));
  // Reads the new file into a fresh data object, so the decal found there came from disk.
  request(4);
  EXPECT_EQ(data().decals.elms(), 1);
}

TEST_F(WorldTransitions, ReadOnlyAreaFileFailsTheSaveUntilItIsWritable) {
  request(3);
  data().change = true;
  data().decals.New();
  const XNTest::Bytes old = WorldFileBytes(area_file);
  // A POSIX rename depends on the rights of the folder, not of the file it replaces, so a
  // read-only target would not stop the swap by itself; the save has to notice it.
  ASSERT_EQ(chmod(area_file.c_str(), 0444), 0);
  request(0);
  ASSERT_EQ(WorldErrors.size(), 1u);
  EXPECT_NE(WorldErrors[0].find("0, 0"), std::string::npos);
  // The unload stops at state 1 instead of 0, so the unsaved decal stays in memory and a later
  // request can try again.
  EXPECT_EQ(WorldAreaState(world, VecI2(0, 0)), 1);  // kept as data
  ASSERT_NE(world.area(VecI2(0, 0))->data, nullptr);
  EXPECT_EQ(data().decals.elms(), 1);
  EXPECT_EQ(WorldFileBytes(area_file), old);
  data().change = false;  // the failed save is remembered by the world, not by the game's flag
  ASSERT_EQ(chmod(area_file.c_str(), 0644), 0);
  request(0);
  EXPECT_EQ(WorldErrors.size(), 1u);
  EXPECT_EQ(WorldAreaState(world, VecI2(0, 0)), 0);
  EXPECT_NE(WorldFileBytes(area_file), old);
  request(4);
  EXPECT_EQ(data().decals.elms(), 1);

  // An unload of the whole world that cannot save reports the changes it drops.
  data().change = true;
  ASSERT_EQ(chmod(area_file.c_str(), 0444), 0);
  world.del(false);
  // The total goes from 1 to 3: unloading the whole world adds two messages, where the failed
  // request added one.
  EXPECT_EQ(WorldErrors.size(), 3u);
  chmod(area_file.c_str(), 0644);
}

TEST_F(WorldTransitions, CoverageStopsAt16384Cells) {
  // Both ends count, so 0 to 16383 covers exactly 16384 cells and is still accepted. One cell
  // further is fatal, and the message prints the width as max minus min, 16384.
  AreaState wide[] = {{{0, 0}, 2}, {{16383, 0}, 2}};
  world.areaSetState(Memp<AreaState>(wide, 2), false);
  EXPECT_EQ(WorldRect(world.loadedRect()), "0 0 16383 0");
  AreaState wider[] = {{{0, 0}, 2}, {{16384, 0}, 2}};
  // The death test runs the call in a child process, so the abort leaves this process and its
  // world as they were.
  EXPECT_DEATH(world.areaSetState(Memp<AreaState>(wider, 2), false),
               "Loaded 'Game.Area' coverage exceeds allowed memory limits!\nLoaded Area coordinates:\nMin: 0, 0, Max: 16384, 0\n"
               "Width: 16384, Height: 0\nTotal Areas: 0");
}

TEST_F(WorldFolderTest, ObstaclesWithoutAWorldGoToTheLoadedWorld) {
  PathObstacle obstacle;
  const Shape ball(Ball(2, Vec(16, 0, 16)));
  EXPECT_FALSE(obstacle.set(ball, nullptr));
  // This is the global World, not the fixture's world: an obstacle given no world looks there, and
  // set fails while nothing is loaded in it.
  ASSERT_TRUE(World.loadTry(WorldName()));
  EXPECT_TRUE(obstacle.set(ball, nullptr));
  EXPECT_EQ(World.pathWorld().obstacles().elms(), 1);
  obstacle.del();
  // The global outlives the test, so it is unloaded here; the obstacle then has no world to go to
  // again.
  World.del(false);
  EXPECT_FALSE(obstacle.set(ball, nullptr));
}
