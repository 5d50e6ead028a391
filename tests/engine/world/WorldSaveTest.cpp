/*
 * Round-trips a world's run-time state (area records with their flags and object streams) through
 * memory and through a named save file, and checks that a refused state leaves the world unloaded.
 * The fixture writes a world folder with one placed object; tests load it, raise areas to a target
 * state by hand, create objects and compare saved bytes or live items. Objects become live only
 * when their area is raised, so a loaded state has to be followed by setState before its objects
 * can be counted. A last test covers creating the world folder itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/file/FileTestSupport.h"
#include "support/PhysicsWorld.h"
#include "support/StrText.h"
#include "support/WorldObjects.h"
#include "world/World.h"

using namespace XN;
using XNTest::WorldTestObj;
using XNTest::WorldTestPlacement;

namespace {
// A world of mode 2 in a temporary folder with the test object types; area (0, 0) holds one
// placement of each kind.
struct WorldSaveTest : testing::Test {
  // Has to be relative: the saved state holds the world's name, and load refuses an absolute one.
  XNTest::RelativeFolder folder;
  XNTest::PhysicsWorld physics;
  WorldClass world;
  // Built from world, so it is declared after it; members are destroyed in reverse order, which
  // ends types before world and removes the folder last.
  XNTest::WorldTestTypes types{world};
  UID placed;

  Str worldName() const { return XNTest::Name(folder.path + "/World"); }
  void SetUp() override {
    ASSERT_TRUE(CreateWorld(worldName(), WorldSettings()));
    placed.randomize();
    // Comes after CreateWorld, which makes the Area folder this file goes into.
    ASSERT_TRUE(XNTest::WriteWorldTestArea(worldName() + "/Area/0, 0", {{WorldTestPlacement(1, Vec(4, 0, 4), 1), placed}}));
    world.mode(2);
  }
  void TearDown() override { world.del(false); }
  void setState(const VecI2 &xy, Int target) {
    AreaState s{xy, target};
    world.areaSetState(Memp<AreaState>(&s, 1), false);
  }
  static Matrix At(const Vec &pos) { return Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), pos); }
  XNTest::Bytes saved() {
    File f;
    f.writeMem();
    EXPECT_TRUE(world.save(f));
    XNTest::Bytes bytes(size_t(f.size()));
    // Writing leaves the position at the end, so it goes back to 0 before the bytes are read.
    f.pos(0);
    f.get(bytes.data(), Int(bytes.size()));
    return bytes;
  }
  // The ids and values of the live items, sorted.
  std::vector<std::pair<std::string, Int>> items() const {
    std::vector<std::pair<std::string, Int>> v;
    for (Int i = 0; i < types.items.elms(); i++) v.push_back({XNTest::Narrow(types.items[i]->id.asHex()), types.items[i]->value});
    // The order of live items follows their creation, which differs after a load; sorting makes
    // the lists comparable.
    std::sort(v.begin(), v.end());
    return v;
  }
};

// The saved state's head: version 0 and the name as the File string form.
XNTest::Bytes WorldSaveHead(const Str &name) {
  File f;
  f.writeMem();
  f.putVarUInt(0);
  f.putStr(name);
  XNTest::Bytes bytes(size_t(f.size()));
  f.pos(0);
  f.get(bytes.data(), Int(bytes.size()));
  return bytes;
}
// Closes the area records. With no areas it follows the head directly, and a state lacking it must
// fail to load.
const XNTest::Bytes WorldSaveEnd = {0, 0, 0, 0x80, 0, 0, 0, 0x80};
}  // namespace

TEST_F(WorldSaveTest, NoLoadedAreasGiveVersionNameAndEndMark) {
  ASSERT_TRUE(world.loadTry(worldName()));
  XNTest::Bytes expected = WorldSaveHead(worldName());
  expected.insert(expected.end(), WorldSaveEnd.begin(), WorldSaveEnd.end());
  EXPECT_EQ(saved(), expected);
}

TEST_F(WorldSaveTest, RoundTripRestoresObjectsOnceWithoutDuplicates) {
  ASSERT_TRUE(world.loadTry(worldName()));
  setState(VecI2(0, 0), 3);
  setState(VecI2(1, 0), 2);
  const UID a = UID().randomize(), b = UID().randomize(), c = UID().randomize();
  // With 32-unit cells x 40 falls in cell (1, 0), which is only at state 2, yet the object is live
  // at once.
  ASSERT_TRUE(world.objCreate(WorldTestPlacement(1, Vec(40, 0, 4), 2), At(Vec(40, 0, 4)), &a));
  ASSERT_TRUE(world.objCreate(WorldTestPlacement(1, Vec(4, 0, 70), 3), At(Vec(4, 0, 70)), &b));  // unloaded (0, 2)
  ASSERT_TRUE(world.objCreate(WorldTestPlacement(2, Vec(5, 0, 5), 4), At(Vec(5, 0, 5)), &c));
  static_cast<WorldTestObj *>(world.findObj(placed))->value = 10;  // changed after its creation
  world.update(Vec2(0, 0));
  const std::vector<std::pair<std::string, Int>> before = items();
  // c is of the second type and so is held in types.marks, not counted here.
  ASSERT_EQ(before.size(), 2u);  // the placement and a; b waits in its area's stream
  const XNTest::Bytes state = saved();
  EXPECT_EQ(saved(), state);  // saving again changes nothing

  world.del(false);
  EXPECT_EQ(types.items.elms(), 0);
  File in(state.data(), Int(state.size()));
  ASSERT_TRUE(world.load(in));
  EXPECT_EQ(XNTest::Narrow(world.name()), XNTest::Narrow(worldName()));
  // Loading restores the area records but raises no area: the flag is back while the state is 0
  // and no object is live.
  ASSERT_NE(world.area(VecI2(0, 0)), nullptr);
  EXPECT_TRUE(world.area(VecI2(0, 0))->loaded_once);
  EXPECT_EQ(world.area(VecI2(0, 0))->state, 0);
  EXPECT_EQ(types.items.elms(), 0);
  // Loading the areas again: the placement is not made a second time (loaded_once restored).
  setState(VecI2(0, 0), 3);
  setState(VecI2(1, 0), 3);
  setState(VecI2(0, 2), 3);
  std::vector<std::pair<std::string, Int>> after = before;
  // b was not live before saving; raising (0, 2) now takes it out of the restored stream, giving
  // three items with values 10, 2 and 3.
  after.push_back({XNTest::Narrow(b.asHex()), 3});
  std::sort(after.begin(), after.end());
  EXPECT_EQ(items(), after);
  ASSERT_NE(world.findObj(c, 1), nullptr);
  // The area file still says 1, so 10 can only have come from the saved state.
  EXPECT_EQ(static_cast<WorldTestObj *>(world.findObj(placed))->value, 10);
  EXPECT_EQ(world.findObj(placed)->area, world.area(VecI2(0, 0)));
}

TEST_F(WorldSaveTest, BadStatesFailWithTheWorldUnloaded) {
  // Builds a state in the same layout as a real one, so each case below can spoil a single part.
  const auto state = [&](UInt version, const Str &name, const XNTest::Bytes &records) {
    File f;
    f.writeMem();
    f.putVarUInt(version);
    f.putStr(name);
    f.put(records.data(), Int(records.size()));
    XNTest::Bytes bytes(size_t(f.size()));
    f.pos(0);
    f.get(bytes.data(), Int(bytes.size()));
    return bytes;
  };
  // A record of cell (0, 0), loaded once, whose stream claims 100 bytes of which 3 follow.
  const XNTest::Bytes long_stream = {0, 0, 0, 0, 0, 0, 0, 0, 1, 100, 1, 2, 3};
  // Leads to the same existing world as worldName(), so a refusal comes from the form of the name
  // and not from a missing folder.
  const Str absolute = XNTest::Name(std::filesystem::absolute(folder.path + "/World").string());
  struct Case {
    const char *what;
    XNTest::Bytes bytes;
  } cases[] = {
      {"version 1", state(1, worldName(), WorldSaveEnd)},
      {"stream longer than the file", state(0, worldName(), long_stream)},
      {"no end mark", state(0, worldName(), {})},
      {"absolute name", state(0, absolute, WorldSaveEnd)},
      {"dot dot", state(0, worldName() + "/../World", WorldSaveEnd)},
      {"dot dot backslash", state(0, Str(u"..\\World"), WorldSaveEnd)},
      {"missing world", state(0, Str(u"NoSuchWorld"), WorldSaveEnd)},
  };
  for (const Case &c : cases) {
    // A world is loaded before each case, so the checks show that a failed load also drops what
    // was there before.
    ASSERT_TRUE(world.loadTry(worldName()));
    File f(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_FALSE(world.load(f)) << c.what;
    EXPECT_EQ(XNTest::Narrow(world.path()), "") << c.what;
    RectI cells;
    EXPECT_FALSE(world.gridRect(cells)) << c.what;
  }
  // The relative name itself is accepted.
  const XNTest::Bytes good = state(0, worldName(), WorldSaveEnd);
  File f(good.data(), Int(good.size()));
  EXPECT_TRUE(world.load(f));
}

TEST_F(WorldSaveTest, SavingByNameKeepsThePreviousGameOnFailure) {
  ASSERT_TRUE(world.loadTry(worldName()));
  setState(VecI2(0, 0), 3);
  const Str name = XNTest::Name(folder.path + "/Game.sav");
  ASSERT_TRUE(world.save(name));
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/Game.sav@new"));
  const XNTest::Bytes first = XNTest::ReadBytes(folder.path + "/Game.sav");
  EXPECT_EQ(first, saved());
  // Changes the state after the first save, so a failed save that still replaced the file would
  // show in the bytes.
  world.objCreate(WorldTestPlacement(1, Vec(6, 0, 6), 5), At(Vec(6, 0, 6)));
  // A callback answering false fails the whole save.
  EXPECT_FALSE(world.save(name, [](File &) { return false; }));
  EXPECT_EQ(XNTest::ReadBytes(folder.path + "/Game.sav"), first);
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/Game.sav@new"));
  // A game callback that reads what it wrote after the world's state.
  ASSERT_TRUE(world.save(name, [](File &f) { return f.putInt(1234).ok(); }));
  world.del(false);
  // Static, so the lambda can write to it without a capture.
  static Int extra = 0;
  ASSERT_TRUE(world.load(name, [](File &f) { return f.get(extra); }));
  EXPECT_EQ(extra, 1234);
  // The world's own part is valid here; the callback's false alone fails the load and unloads the
  // world.
  EXPECT_FALSE(world.load(name, [](File &) { return false; }));
  EXPECT_EQ(XNTest::Narrow(world.path()), "");
}

TEST(WorldCreate, AnswersWhetherTheSettingsWereSaved) {
  XNTest::TempFolder folder;
  WorldSettings settings;
  // The parent folder New does not exist yet and is made along the way.
  EXPECT_TRUE(CreateWorld(XNTest::Name(folder.path + "/New/World"), settings));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path + "/New/World/Area"));
  WorldSettings back;
  EXPECT_TRUE(back.load(XNTest::Name(folder.path + "/New/World/Settings")));
  EXPECT_TRUE(CreateWorld(XNTest::Name(folder.path + "/New/World"), settings));  // over an existing folder
  // A plain file stands where a parent folder is needed, so neither the folder nor its settings
  // can be written.
  XNTest::WriteBytes(folder.path + "/File", {1});
  EXPECT_FALSE(CreateWorld(XNTest::Name(folder.path + "/File/World"), settings));
}
