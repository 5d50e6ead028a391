// A game's use of the world from start to end: a generated 5 x 5 world folder with placed
// objects of two types is streamed in mode 0, the game edits two areas, the viewer walks across
// it, objects are created, moved into unloaded cells and changed, the game is saved, the world
// unloaded, the saved game loaded and the walk repeated; then a new game over the same folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/file/FileTestSupport.h"
#include "support/PhysicsWorld.h"
#include "support/StrText.h"
#include "support/WorldFolder.h"
#include "support/WorldObjects.h"
#include "support/WorldStates.h"
#include "world/World.h"

using namespace XN;
using XNTest::WorldTestObj;
using XNTest::WorldTestPlacement;

namespace {
// Per cell: an ITEM of value 100 x + y near the cell's corner and, on the diagonal, a constant
// MARK.
std::vector<std::pair<Object, UID>> WorldRealUsePlaced(const VecI2 &cell) {
  std::vector<std::pair<Object, UID>> placed;
  UID id;
  id.i[0] = UInt(cell.x + 10), id.i[1] = UInt(cell.y + 10), id.i[2] = 1, id.i[3] = 0x77;
  placed.push_back({WorldTestPlacement(1, Vec(cell.x * 32 + 3.f, 0, cell.y * 32 + 3.f), 100 * cell.x + cell.y), id});
  if (cell.x == cell.y) {
    id.i[2] = 2;
    placed.push_back({WorldTestPlacement(2, Vec(cell.x * 32 + 9.f, 0, cell.y * 32 + 9.f), -1, true), id});
  }
  return placed;
}

// Area data the game edits: written back when the area unloads after an edit.
struct WorldRealUseData : Game::Area::Data {
  using Data::Data;
  Bool edited = false;
  Bool changed() override { return edited; }
};
Game::Area::Data *WorldRealUseDataCreate(Game::Area &owner) { return new WorldRealUseData(owner); }

// The area files the game edits: (0, 0)'s ground raised to 2.5, a decal put into (-2, 1).
const VecI2 WorldRealUseRaised(0, 0), WorldRealUseDecal(-2, 1);
void WorldRealUseEdit(WorldClass &world) {
  auto &raised = *static_cast<WorldRealUseData *>(world.area(WorldRealUseRaised)->data);
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 2; x++) raised.height.setPixelF(x, y, 2.5f);
  raised.edited = true;
  auto &decal = *static_cast<WorldRealUseData *>(world.area(WorldRealUseDecal)->data);
  decal.decals.New().color = Vec4(0, 1, 0, 1);
  decal.edited = true;
}

// What the edited files keep, and the path meshes, the rewritten one among them: a route from
// cell (-2, 0) to cell (2, 0) through (0, 0).
void WorldRealUseExpectEdits(WorldClass &world) {
  EXPECT_EQ(world.height(Vec2(16, 16), false), 2.5f);
  EXPECT_EQ(world.height(Vec2(48, 16), false), 0.f);
  const Game::Area *decal = world.area(WorldRealUseDecal);
  ASSERT_TRUE(decal && decal->data);
  ASSERT_EQ(decal->data->decals.elms(), 1);
  EXPECT_EQ(decal->data->decals[0].color, Vec4(0, 1, 0, 1));
  EXPECT_EQ(world.pathWorld().tiles(), 25);
  Memc<Vec> route;
  EXPECT_TRUE(world.pathWorld().findPath(Vec(-48, 0, 16), Vec(80, 0, 16), route));
  EXPECT_GT(route.elms(), 1);
}

std::string WorldRealUseFile(const std::string &folder, const VecI2 &cell) {
  return folder + "/Area/" + std::to_string(cell.x) + ", " + std::to_string(cell.y);
}
ino_t WorldRealUseInode(const std::string &path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Every live object: UID text -> (type, position, value).
using WorldRealUseObjects = std::map<std::string, std::tuple<Int, Flt, Flt, Flt, Int>>;
WorldRealUseObjects WorldRealUseLive(const XNTest::WorldTestTypes &types) {
  WorldRealUseObjects all;
  const auto add = [&all](const WorldTestObj &o, Int type) {
    EXPECT_TRUE(all.insert({XNTest::Narrow(o.id.asHex()), {type, o.position.x, o.position.y, o.position.z, o.value}}).second);
  };
  for (Int i = 0; i < types.items.elms(); i++) add(*types.items[i], 0);
  for (Int i = 0; i < types.marks.elms(); i++) add(*types.marks[i], 1);
  return all;
}

// Walks the centre from cell 0 to cell 10 on x and back; the objects of the folder's cells go
// into their streams and return.
void WorldRealUseWalk(WorldClass &world) {
  for (Int x = 0; x <= 10; x++) world.update(Vec2(x * 33 + 16.f, 16));
  EXPECT_TRUE(XNTest::WorldWaitState(world, VecI2(-2, 0), 0));
  for (Int x = 10; x >= 0; x--) world.update(Vec2(x * 33 + 16.f, 16));
  EXPECT_EQ(XNTest::WorldAreaState(world, VecI2(-2, 2)), 3);
}
}  // namespace

TEST(WorldRealUse, WalkSaveLoadAndWalkAgain) {
  XNTest::RelativeFolder folder;
  const std::string world_folder = folder.path + "/World";
  ASSERT_TRUE(XNTest::WriteWorldFolder(world_folder, 2, WorldRealUsePlaced));
  std::map<std::string, XNTest::Bytes> generated;
  for (const auto &e : std::filesystem::directory_iterator(world_folder + "/Area")) generated[e.path().string()] = XNTest::ReadBytes(e.path().string());
  ASSERT_EQ(generated.size(), 25u);

  const std::string raised_file = WorldRealUseFile(world_folder, WorldRealUseRaised), decal_file = WorldRealUseFile(world_folder, WorldRealUseDecal);
  const ino_t raised_inode = WorldRealUseInode(raised_file), decal_inode = WorldRealUseInode(decal_file);

  XNTest::PhysicsWorld physics;
  WorldClass world;
  world.data_create = WorldRealUseDataCreate;
  XNTest::WorldTestTypes types(world);
  const Str name = XNTest::Name(world_folder);
  ASSERT_TRUE(world.loadTry(name));
  world.update(Vec2(16, 16));
  EXPECT_EQ(types.items.elms(), 25);
  EXPECT_EQ(types.marks.elms(), 5);
  const WorldRealUseObjects placed = WorldRealUseLive(types);
  WorldRealUseEdit(world);
  WorldRealUseWalk(world);
  EXPECT_EQ(WorldRealUseLive(types), placed);
  // The edited areas were written when the walk unloaded them: each a new file renamed over the
  // old one, no sibling left; the walk back read them again.
  EXPECT_NE(XNTest::ReadBytes(raised_file), generated[raised_file]);
  EXPECT_NE(XNTest::ReadBytes(decal_file), generated[decal_file]);
  EXPECT_NE(WorldRealUseInode(raised_file), raised_inode);
  EXPECT_NE(WorldRealUseInode(decal_file), decal_inode);
  WorldRealUseExpectEdits(world);

  // New objects: one in a loaded cell, one far away in an unloaded one; one placement changed,
  // another moved into a cell out of reach.
  const UID near_id = UID().randomize(), far_id = UID().randomize();
  ASSERT_TRUE(world.objCreate(WorldTestPlacement(1, Vec(40, 0, 40), 5000), Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(40, 0, 40)), &near_id));
  ASSERT_TRUE(world.objCreate(WorldTestPlacement(2, Vec(640, 0, 8), 6000), Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(640, 0, 8)), &far_id));
  WorldTestObj *changed = nullptr, *moved = nullptr;
  for (Int i = 0; i < types.items.elms(); i++) {
    if (types.items[i]->value == 0) changed = types.items[i];
    if (types.items[i]->value == 101) moved = types.items[i];
  }
  ASSERT_TRUE(changed && moved);
  changed->value = 7;
  const UID changed_id = changed->id, moved_id = moved->id;
  moved->position = Vec(900, 0, 20);  // cell (28, 0): stored into its stream at the next update
  world.update(Vec2(16, 16));
  EXPECT_EQ(world.findObj(moved_id), nullptr);
  EXPECT_NE(world.findObj(near_id), nullptr);
  const WorldRealUseObjects live = WorldRealUseLive(types);
  EXPECT_EQ(live.size(), placed.size());  // one new, one moved away

  const Str save = XNTest::Name(folder.path + "/Game.sav");
  ASSERT_TRUE(world.save(save));
  world.del(false);
  EXPECT_EQ(types.items.elms() + types.marks.elms(), 0);
  // The areas the game did not edit keep their generated files byte for byte; no sibling is left.
  for (const auto &[path, bytes] : generated)
    if (path != raised_file && path != decal_file) {
      EXPECT_EQ(XNTest::ReadBytes(path), bytes) << path;
    }
  for (const auto &e : std::filesystem::directory_iterator(world_folder + "/Area")) EXPECT_TRUE(generated.count(e.path().string())) << e.path();

  for (Int round = 0; round < 2; round++) {  // the saved game read from disk twice
    ASSERT_TRUE(world.load(save, nullptr));
    world.update(Vec2(16, 16));
    EXPECT_EQ(WorldRealUseLive(types), live) << round;
    WorldRealUseExpectEdits(world);
    WorldRealUseWalk(world);
    EXPECT_EQ(WorldRealUseLive(types), live) << round;
    const WorldTestObj *back = static_cast<WorldTestObj *>(world.findObj(changed_id, 0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value, 7);
    // The far objects wait in their areas' streams.
    EXPECT_GT(world.area(VecI2(20, 0))->obj_stream.size(), 0);
    EXPECT_GT(world.area(VecI2(28, 0))->obj_stream.size(), 0);
    world.del(false);
  }

  // A new game over the folder read again from disk: every placement back as first placed, the
  // edits kept.
  ASSERT_TRUE(world.loadTry(name));
  world.update(Vec2(16, 16));
  EXPECT_EQ(WorldRealUseLive(types), placed);
  WorldRealUseExpectEdits(world);
  WorldRealUseWalk(world);
  EXPECT_EQ(WorldRealUseLive(types), placed);
  world.del(false);
  for (const auto &e : std::filesystem::directory_iterator(world_folder + "/Area")) EXPECT_TRUE(generated.count(e.path().string())) << e.path();
}
