#include <gtest/gtest.h>

#include <string>

#include "engine/file/FileTestSupport.h"
#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "support/PhysicsWorld.h"
#include "support/WorldObjects.h"
#include "world/World.h"

using namespace XN;
using XNTest::WorldTestObj;
using XNTest::WorldTestPlacement;

namespace {
// A world of mode 2 over a folder with settings only (areas without files) unless a test writes
// area files; the two test types registered.
struct WorldObjectsTest : testing::Test {
  XNTest::TempFolder folder;
  XNTest::PhysicsWorld physics;
  WorldClass world;
  XNTest::WorldTestTypes types{world};

  Str worldName() const { return XNTest::Name(folder.path + "/World"); }
  void SetUp() override {
    ASSERT_TRUE(CreateWorld(worldName(), WorldSettings()));
    world.mode(2);
  }
  void TearDown() override { world.del(false); }
  bool load() { return world.loadTry(worldName()); }
  void setState(const VecI2 &xy, Int target) {
    AreaState s{xy, target};
    world.areaSetState(Memp<AreaState>(&s, 1), false);
  }
  // Area files are written into the world folder before load.
  bool writeArea(const VecI2 &xy, const std::vector<std::pair<Object, UID>> &placements) {
    return XNTest::WriteWorldTestArea(worldName() + "/Area/" + xy.x + ", " + xy.y, placements);
  }
  WorldTestObj *item(const UID &id) { return static_cast<WorldTestObj *>(world.findObj(id, 0)); }
};

Matrix WorldAt(const Vec &pos) { return Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), pos); }

UID WorldObjectsID(UInt n) {
  UID id;
  id.i[0] = n, id.i[1] = 7, id.i[2] = 7, id.i[3] = 7;
  return id;
}
}  // namespace

TEST(GameObjBase, RecordIsSeventeenBytesAndOtherVersionsFail) {
  WorldTestObj obj;
  EXPECT_TRUE(obj.id.valid());
  EXPECT_EQ(obj.type_index, -1);
  EXPECT_EQ(obj.update_stamp, Byte(World.frame() - 128));
  File f;
  f.writeMem();
  ASSERT_TRUE(obj.Obj::save(f));
  ASSERT_EQ(f.size(), 17);
  f.pos(0);
  Byte record[17];
  f.get(record, 17);
  EXPECT_EQ(record[0], 0);
  EXPECT_TRUE(EqualMem(record + 1, obj.id.b, 16));

  WorldTestObj back;
  File in(record, 17);
  EXPECT_TRUE(back.Obj::load(in));
  EXPECT_EQ(back.id, obj.id);

  Byte version1[17];
  Copy(version1, record, 17);
  version1[0] = 1;
  struct Case {
    const Byte *bytes;
    Int size;
  } cases[] = {{version1, 17}, {record, 16}, {record, 1}, {record, 0}};
  for (const Case &c : cases) {
    WorldTestObj bad;
    File f2(c.bytes, c.size);
    EXPECT_FALSE(bad.Obj::load(f2)) << c.size;
    EXPECT_FALSE(bad.id.valid()) << c.size;
  }
}

TEST(GameObjBase, SetAreaKeepsOneEntryAndTheDestructorLeaves) {
  Game::Area a(VecI2(0, 0), nullptr), b(VecI2(1, 0), nullptr);
  {
    WorldTestObj obj;
    obj.setArea(&a);
    obj.setArea(&a);
    EXPECT_EQ(a.objs.elms(), 1);
    obj.setArea(&b);
    EXPECT_EQ(a.objs.elms(), 0);
    ASSERT_EQ(b.objs.elms(), 1);
    EXPECT_EQ(b.objs[0], &obj);
    // A move construction takes the area entry over.
    WorldTestObj moved(std::move(obj));
    ASSERT_EQ(b.objs.elms(), 1);
    EXPECT_EQ(b.objs[0], &moved);
    EXPECT_EQ(obj.area, nullptr);
    EXPECT_EQ(moved.self, &moved.position);
  }
  EXPECT_EQ(b.objs.elms(), 0);
}

TEST_F(WorldObjectsTest, TypeIndexIsAskedOnce) {
  WorldTestObj obj, fresh;
  obj.world(world);
  fresh.world(world);
  EXPECT_EQ(obj.typeIndex(), 0);
  Map<UID, WorldTestObj> other(8, XNTest::WorldTestCompare);
  world.setObjType(other, 5);  // asked now, the world answers the last entry of the type
  EXPECT_EQ(fresh.typeIndex(), 5);
  EXPECT_EQ(obj.typeIndex(), 0);
  EXPECT_EQ(obj.container(), world.objContainer(0));
  obj.type_index = 9;
  EXPECT_EQ(obj.container(), nullptr);
}

TEST_F(WorldObjectsTest, CreatedInAnUnloadedCellItWaitsInTheStream) {
  ASSERT_TRUE(load());
  setState(VecI2(0, 0), 3);
  const UID id = WorldObjectsID(1);
  // Cell (1, 0) is not loaded: the object goes into its area's stream only.
  ASSERT_TRUE(world.objCreate(WorldTestPlacement(1, Vec(40, 0, 5), 11), WorldAt(Vec(40, 0, 5)), &id));
  EXPECT_EQ(world.findObj(id), nullptr);
  ASSERT_NE(world.area(VecI2(1, 0)), nullptr);
  EXPECT_GT(world.area(VecI2(1, 0))->obj_stream.size(), 0);
  EXPECT_EQ(types.items.elms(), 0);
  // objCreateLoaded refuses the unloaded cell and makes nothing.
  EXPECT_EQ(world.objCreateLoaded(WorldTestPlacement(1, Vec(40, 0, 40), 12), WorldAt(Vec(40, 0, 40))), nullptr);
  EXPECT_EQ(types.items.elms(), 0);
  EXPECT_EQ(world.area(VecI2(1, 1)), nullptr);

  setState(VecI2(1, 0), 2);
  WorldTestObj *back = item(id);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->value, 11);
  EXPECT_EQ(back->position, Vec(40, 0, 5));
  EXPECT_EQ(back->area, world.area(VecI2(1, 0)));
  EXPECT_EQ(world.area(VecI2(1, 0))->obj_stream.size(), 0);
  EXPECT_EQ(types.items.elms(), 1);

  // In a loaded cell the object is made there at once.
  Game::Obj *loaded = world.objCreateLoaded(WorldTestPlacement(2, Vec(3, 0, 3), 13), WorldAt(Vec(3, 0, 3)));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->area, world.area(VecI2(0, 0)));
  EXPECT_EQ(loaded->type_index, 1);
  EXPECT_EQ(world.findObj(UIDZero), nullptr);
  EXPECT_EQ(world.findObj(loaded->id), loaded);
  EXPECT_EQ(world.findObj(loaded->id, 0), nullptr);
}

TEST_F(WorldObjectsTest, UnknownTypeOrTakenKeyLeavesNoObject) {
  ASSERT_TRUE(load());
  setState(VecI2(0, 0), 3);
  Object unknown = WorldTestPlacement(1, Vec(3, 0, 3), 1);
  unknown.type(true, WorldObjectsID(99));
  EXPECT_FALSE(world.objCreate(unknown, WorldAt(Vec(3, 0, 3))));
  EXPECT_EQ(world.objCreateLoaded(unknown, WorldAt(Vec(3, 0, 3))), nullptr);
  EXPECT_EQ(types.items.elms() + types.marks.elms(), 0);
  EXPECT_EQ(world.area(VecI2(0, 0))->objs.elms(), 0);
  const UID id = WorldObjectsID(2);
  EXPECT_TRUE(world.objCreate(WorldTestPlacement(1, Vec(3, 0, 3), 1), WorldAt(Vec(3, 0, 3)), &id));
  EXPECT_FALSE(world.objCreate(WorldTestPlacement(1, Vec(4, 0, 4), 2), WorldAt(Vec(4, 0, 4)), &id));
  EXPECT_EQ(types.items.elms(), 1);
  EXPECT_EQ(item(id)->value, 1);
}

TEST_F(WorldObjectsTest, DependenciesInActiveAreasUpdateFirst) {
  ASSERT_TRUE(load());
  setState(VecI2(0, 0), 3);
  setState(VecI2(1, 0), 2);
  std::string log;
  const auto make = [&](Int value, const Vec &pos) {
    Game::Obj *o = world.objCreateLoaded(WorldTestPlacement(1, pos, value), WorldAt(pos));
    static_cast<WorldTestObj *>(o)->log = &log;
    return static_cast<WorldTestObj *>(o);
  };
  WorldTestObj *a = make(1, Vec(1, 0, 1)), *b = make(2, Vec(2, 0, 2)), *c = make(3, Vec(3, 0, 3));
  WorldTestObj *inactive = make(4, Vec(40, 0, 3));
  // The area's objects run last to first: c, b, a. a relies on c (done already), b on a.
  b->relies = a;
  a->relies = c;
  c->relies = inactive;  // in an inactive area: not updated first
  world.update(Vec2(0, 0));
  EXPECT_EQ(log, "3 1 2 ");
  EXPECT_EQ(inactive->updates, 0);
  EXPECT_EQ(a->links, 1);  // the link pass of the objects created since the last update
  EXPECT_EQ(inactive->links, 1);
  // An object whose update answers false is removed.
  b->keep = false;
  const UID b_id = b->id;
  world.update(Vec2(0, 0));
  EXPECT_EQ(world.findObj(b_id), nullptr);
  EXPECT_EQ(world.area(VecI2(0, 0))->objs.elms(), 2);
}

TEST_F(WorldObjectsTest, QueriesReportOnlyLoadedCells) {
  ASSERT_TRUE(load());
  setState(VecI2(0, 0), 3);
  setState(VecI2(1, 0), 2);
  world.objCreateLoaded(WorldTestPlacement(1, Vec(30, 0, 4), 1), WorldAt(Vec(30, 0, 4)));
  world.objCreateLoaded(WorldTestPlacement(2, Vec(34, 0, 4), 2), WorldAt(Vec(34, 0, 4)));
  world.objCreateLoaded(WorldTestPlacement(1, Vec(10, 0, 30), 3), WorldAt(Vec(10, 0, 30)));
  // An object stored into the unloaded cell (0, 1), inside the ball but not live.
  world.objCreate(WorldTestPlacement(1, Vec(30, 0, 36), 4), WorldAt(Vec(30, 0, 36)));
  const auto values = [](const Memc<Game::Obj *> &found) {
    std::vector<Int> v;
    for (Game::Obj *o : found) v.push_back(static_cast<WorldTestObj *>(o)->value);
    std::sort(v.begin(), v.end());
    return v;
  };
  Memc<Game::Obj *> found;
  world.objQuery(Ball(8, Vec(32, 0, 4)), found);  // reaches cells y = -1, outside loaded_rect
  EXPECT_EQ(values(found), (std::vector<Int>{1, 2}));
  found.clear();
  world.objQuery(Ball(8, Vec(32, 0, 4)), found, 1);
  EXPECT_EQ(values(found), (std::vector<Int>{2}));
  found.clear();
  world.objQuery(Ball(100, Vec(0, 0, 0)), found);
  EXPECT_EQ(values(found), (std::vector<Int>{1, 2, 3}));
  found.clear();
  world.objQuery(Box(Vec(29, -1, 3), Vec(31, 1, 31)), found);
  EXPECT_EQ(values(found), (std::vector<Int>{1}));
  found.clear();
  world.objQuery(Capsule(1, 30, Vec(10, 0, 16), Vec(0, 0, 1)), found);  // the segment z 2..30 at x 10
  EXPECT_EQ(values(found), (std::vector<Int>{3}));
  found.clear();
  OBox obox;
  obox.box = Box(Vec(-1, -1, -1), Vec(1, 1, 1));
  obox.matrix = WorldAt(Vec(34, 0, 4));
  world.objQuery(obox, found);
  EXPECT_EQ(values(found), (std::vector<Int>{2}));
}

TEST_F(WorldObjectsTest, QueryIntoAPlainArrayStops) {
  ASSERT_TRUE(load());
  setState(VecI2(0, 0), 3);
  world.objCreateLoaded(WorldTestPlacement(1, Vec(3, 0, 3), 1), WorldAt(Vec(3, 0, 3)));
  Game::Obj *array[4];
  // The editor names the container MemPtr in its messages.
  EXPECT_DEATH(world.objQuery(Ball(5, Vec(3, 0, 3)), Memp<Game::Obj *>(array, 4)), "'Mem(p|Ptr)\\.New' does not support PTR mode");
}

TEST_F(WorldObjectsTest, MovesInAndOutOfGameContainers) {
  ASSERT_TRUE(load());
  setState(VecI2(0, 0), 3);
  Memx<WorldTestObj> game;
  WorldTestObj &held = game.New();
  held.position = Vec(5, 0, 5);
  held.value = 21;
  const UID id = held.id;
  ASSERT_TRUE(world.objMoveIn(held, game, 7));
  EXPECT_EQ(game.elms(), 0);
  WorldTestObj *in = item(id);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->value, 21);
  EXPECT_EQ(in->moved_in, 7);
  EXPECT_EQ(in->self, &in->position);  // moved by its move constructor, not by its bytes
  EXPECT_EQ(in->area, world.area(VecI2(0, 0)));
  EXPECT_EQ(world.area(VecI2(0, 0))->objs.elms(), 1);

  // A MARK is not an ITEM: the item container refuses it, nothing moves.
  Memx<XNTest::WorldTestMark> marks;
  XNTest::WorldTestMark &mark = marks.New();
  Memx<WorldTestObj> wrong;
  EXPECT_EQ(world.objMoveOut(static_cast<WorldTestObj &>(mark), wrong), nullptr);
  EXPECT_EQ(wrong.elms(), 0);

  WorldTestObj *out = world.objMoveOut(*in, game);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(game.elms(), 1);
  EXPECT_EQ(out, &game[0]);
  EXPECT_EQ(out->value, 21);
  EXPECT_EQ(out->id, id);
  EXPECT_EQ(out->self, &out->position);
  EXPECT_EQ(out->area, nullptr);
  EXPECT_EQ(world.findObj(id), nullptr);
  EXPECT_EQ(world.area(VecI2(0, 0))->objs.elms(), 0);
  // Moved into an unloaded cell, it goes into that area's stream.
  out->position = Vec(70, 0, 5);
  ASSERT_TRUE(world.objMoveIn(*out, game, 0));
  EXPECT_EQ(game.elms(), 0);
  EXPECT_EQ(world.findObj(id), nullptr);
  EXPECT_GT(world.area(VecI2(2, 0))->obj_stream.size(), 0);

  // MoveObj between plain containers.
  Memx<WorldTestObj> a, b;
  WorldTestObj &first = a.New();
  first.value = 3;
  WorldTestObj *moved = MoveObj(first, a, b);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(a.elms(), 0);
  EXPECT_EQ(moved->value, 3);
  EXPECT_EQ(moved->self, &moved->position);
  EXPECT_EQ(MoveObj(*moved, b, b), moved);
  EXPECT_EQ(MoveObj(*moved, a, b), nullptr);
}

TEST_F(WorldObjectsTest, PlacementsComeOnceAndConstantOnesOnEveryLoad) {
  const UID kept = WorldObjectsID(10), fixed = WorldObjectsID(11);
  ASSERT_TRUE(writeArea(VecI2(0, 0), {{WorldTestPlacement(1, Vec(4, 0, 4), 1), kept}, {WorldTestPlacement(2, Vec(5, 0, 5), 2, true), fixed}}));
  ASSERT_TRUE(load());
  setState(VecI2(0, 0), 3);
  ASSERT_NE(item(kept), nullptr);
  ASSERT_NE(world.findObj(fixed, 1), nullptr);
  EXPECT_FALSE(item(kept)->constant);
  EXPECT_TRUE(world.findObj(fixed, 1)->constant);
  item(kept)->value = 77;  // a change the stream keeps

  setState(VecI2(0, 0), 1);
  EXPECT_EQ(types.items.elms() + types.marks.elms(), 0);
  const Game::Area &area = *world.area(VecI2(0, 0));
  EXPECT_GT(area.obj_stream.size(), 0);  // only the non-constant object was stored
  setState(VecI2(0, 0), 2);
  EXPECT_EQ(types.items.elms(), 1);
  EXPECT_EQ(types.marks.elms(), 1);
  EXPECT_EQ(item(kept)->value, 77);
  EXPECT_EQ(area.objs.elms(), 2);
  setState(VecI2(0, 0), 0);
  setState(VecI2(0, 0), 3);
  EXPECT_EQ(types.items.elms(), 1);
  EXPECT_EQ(types.marks.elms(), 1);
  EXPECT_EQ(item(kept)->value, 77);
  // An object that may not be saved is gone after an unload.
  item(kept)->saveable = false;
  setState(VecI2(0, 0), 1);
  setState(VecI2(0, 0), 3);
  EXPECT_EQ(item(kept), nullptr);
  EXPECT_EQ(types.marks.elms(), 1);
}
