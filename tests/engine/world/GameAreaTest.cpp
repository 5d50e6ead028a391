/*
 * Checks how a game area's data is read from and written to chunk files, and how loaded data
 * answers height, material and physics queries. The tests build chunk files in memory with
 * ChunkWriter, load them into a Data object, and compare its lists or the bytes it saves again. A
 * recording subclass shows which chunks reach the user hooks. Files are rewound between writing
 * and loading, since both move the same position. The two tests that fill shared caches empty them
 * at the end, after the data referring to them is gone.
 */
#include "world/GameArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/file/FileTestSupport.h"
#include "file/ChunkReader.h"
#include "file/ChunkWriter.h"
#include "game/AreaPath.h"
#include "game/PathMesh.h"
#include "geometry/Shape.h"
#include "mesh/Material.h"
#include "physics/Physics.h"
#include "support/BuiltData.h"
#include "support/PhysicsWorld.h"
#include "support/WorldFolder.h"

using namespace XN;

namespace {
// Data that records the hooks the area file reaches.
struct AreaDataRecorder : Game::Area::Data {
  using Data::Data;
  // Name and version of each chunk handed to loadUser, in the order they came.
  std::vector<std::pair<std::string, UInt>> user_chunks;
  Bool add_user_chunk = false;

  // The payload is left unread on purpose of the checks: chunks that follow are found only if the
  // loader moves to the next chunk by itself.
  void loadUser(File &f, const Str &chunk_name, UInt version) override {
    (void)f;
    user_chunks.emplace_back(XNTest::Narrow(chunk_name), version);
  }
  Bool saveUser(ChunkWriter &w) override {
    if (add_user_chunk) w.beginChunk(u"Mine", 5)->putUInt(0x12345678);
    return true;
  }
};

// Reads from the start whatever the current position, and leaves the position at the end, so a
// caller that loads from f afterwards has to call pos(0) first.
XNTest::Bytes AreaBytes(File &f) {
  XNTest::Bytes bytes(size_t(f.size()));
  f.pos(0);
  f.get(bytes.data(), Int(bytes.size()));
  return bytes;
}

// A chunk file written by fill, read back as bytes.
template <typename Fill> XNTest::Bytes AreaChunks(Fill fill) {
  File f;
  f.writeMem();
  {
    // The writer lives in its own block, so it is finished and destroyed before the file under it
    // is read back.
    ChunkWriter w(f);
    fill(w);
    w.end();
  }
  return AreaBytes(f);
}

// The File reads straight from the vector's memory. The result is that of load; the tests with
// damaged or partly unknown files ignore it and look only at what data kept.
Bool AreaLoad(Game::Area::Data &data, const XNTest::Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return data.load(f);
}

struct GameAreaFile : testing::Test {
  // Cell (2, -1) is off the origin and has a negative coordinate, so the position tests also cover
  // the offset of the cell: with 32-unit areas it begins at (64, -32).
  Game::Area area{VecI2(2, -1), nullptr};
};
}  // namespace

TEST_F(GameAreaFile, UnknownChunkReachesLoadUserAndUnknownVersionsAreSkipped) {
  MeshGroup later;
  // A box away from zero, so that data.mesh.box would change if the chunk were read despite its
  // version.
  later.box = Box(Vec(1, 2, 3), Vec(4, 5, 6));
  const XNTest::Bytes bytes = AreaChunks([&](ChunkWriter &w) {
    w.beginChunk(u"Weather", 3)->putUInt(7);
    later.saveData(*w.beginChunk(u"Mesh", 1), nullptr);  // a version of "Mesh" this reader does not know
    w.beginChunk(u"decal", 0)->putUInt(0);               // names compare without case
  });
  AreaDataRecorder data(area);
  EXPECT_TRUE(AreaLoad(data, bytes));
  // One entry means that neither the "Mesh" chunk of version 1 nor the lower-case "decal" was
  // taken for a user chunk; a known name with an unknown version is dropped without reaching the
  // hook.
  ASSERT_EQ(data.user_chunks.size(), 1u);
  EXPECT_EQ(data.user_chunks[0], std::make_pair(std::string("Weather"), 3u));
  EXPECT_EQ(data.mesh.box.max, Vec(0, 0, 0));
}

TEST_F(GameAreaFile, LaterMeshAndBodyChunksReplaceEarlierOnes) {
  MeshGroup first, second;
  first.box = Box(Vec(-1, -1, -1), Vec(1, 1, 1));
  // Disjoint from the first box: a union of the two would have its minimum at -1, while
  // replacement gives 2.
  second.box = Box(Vec(2, 2, 2), Vec(3, 3, 3));
  PhysBody body_a, body_b;
  body_a.parts.New().create(Shape(Box(Vec(0, 0, 0), Vec(1, 1, 1))));
  body_b.parts.New().create(Shape(Ball(2, Vec(0, 0, 0))));
  body_b.parts.New().create(Shape(Ball(1, Vec(5, 0, 0))));
  const XNTest::Bytes bytes = AreaChunks([&](ChunkWriter &w) {
    first.saveData(*w.beginChunk(u"HeightmapMesh", 0), nullptr);
    body_a.saveData(*w.beginChunk(u"HeightmapPhys", 0));
    second.saveData(*w.beginChunk(u"ObjectMesh", 0), nullptr);
    body_b.saveData(*w.beginChunk(u"ObjectPhys", 0));
  });
  Game::Area::Data data(area);
  EXPECT_TRUE(AreaLoad(data, bytes));
  EXPECT_EQ(data.mesh.box.min, second.box.min);
  EXPECT_EQ(data.mesh.box.max, second.box.max);
  // Replacement leaves the two balls of body_b; appending to body_a's single box would give 3.
  EXPECT_EQ(data.phys.parts.elms(), 2);
}

TEST_F(GameAreaFile, ObjectVersion0GivesFreshIdsAndVersion1KeepsThem) {
  Object a, b;
  a.access(true, 3);
  b.access(true, 0).matrix.pos = Vec(1, 2, 3);
  const XNTest::Bytes v0 = AreaChunks([&](ChunkWriter &w) {
    // Version 0 holds bare object data back to back, with neither a count nor ids, so the reader
    // makes up the ids and stops at the end of the chunk.
    File &c = *w.beginChunk(u"Object", 0);
    a.saveData(c);
    b.saveData(c);
  });
  Game::Area::Data data(area);
  EXPECT_TRUE(AreaLoad(data, v0));
  ASSERT_EQ(data.objs.elms(), 2);
  EXPECT_TRUE(data.objs[0].id.valid());
  EXPECT_TRUE(data.objs[1].id.valid());
  EXPECT_NE(data.objs[0].id, data.objs[1].id);
  EXPECT_EQ(data.objs[1].obj.matrix.pos, Vec(1, 2, 3));

  // Saved as version 1 and read back: the same ids; a second read of version 0 gives new ones.
  File saved;
  saved.writeMem();
  ASSERT_TRUE(data.save(saved));
  saved.pos(0);
  Game::Area::Data again(area), fresh(area);
  EXPECT_TRUE(again.load(saved));
  ASSERT_EQ(again.objs.elms(), 2);
  EXPECT_EQ(again.objs[0].id, data.objs[0].id);
  EXPECT_EQ(again.objs[1].id, data.objs[1].id);
  // The same bytes give another id on a second read, so ids of version 0 objects last only once
  // the area has been saved as version 1.
  EXPECT_TRUE(AreaLoad(fresh, v0));
  EXPECT_NE(fresh.objs[0].id, data.objs[0].id);
}

TEST_F(GameAreaFile, ObjectRecordOfAnotherVersionEndsTheList) {
  Object a;
  const XNTest::Bytes bytes = AreaChunks([&](ChunkWriter &w) {
    File &c = *w.beginChunk(u"Object", 1);
    // A version 1 record is its own version number, then the id, then the object data. The chunk's
    // version and the record's version are separate.
    c.putVarUInt(0);
    c.put(UID().randomize());
    a.saveData(c);
    c.putVarUInt(1);  // a record version this reader does not know
    c.put(UID().randomize());
    a.saveData(c);
    w.beginChunk(u"Weather", 0);  // the chunk after it is still read
  });
  AreaDataRecorder data(area);
  AreaLoad(data, bytes);
  // The good record before the unknown one stays. The rest of the chunk is given up, as the length
  // of an unknown record cannot be told, yet "Weather" is still reached.
  EXPECT_EQ(data.objs.elms(), 1);
  EXPECT_EQ(data.user_chunks.size(), 1u);
}

TEST_F(GameAreaFile, DataWithNothingWritesOnlyTheUserChunksAndTheEndMark) {
  AreaDataRecorder data(area);
  File f;
  f.writeMem();
  ASSERT_TRUE(data.save(f));
  EXPECT_EQ(AreaBytes(f), (XNTest::Bytes{'C', 'H', 'N', 'K', 0}));

  data.add_user_chunk = true;
  // Starts the same File again as an empty one; without this the second save would follow the
  // first one's bytes.
  f.writeMem();
  ASSERT_TRUE(data.save(f));
  // The expected bytes come from the same writer calls as in saveUser, so equality shows that save
  // puts nothing else around the user chunk.
  const XNTest::Bytes with_user = AreaChunks([](ChunkWriter &w) { w.beginChunk(u"Mine", 5)->putUInt(0x12345678); });
  EXPECT_EQ(AreaBytes(f), with_user);
}

TEST_F(GameAreaFile, FullAreaSavesLoadsAndSavesTheSameBytes) {
  File generated;
  generated.writeMem();
  XNTest::WorldAreaFile(generated, area.xy);
  generated.pos(0);
  Game::Area::Data data(area);
  ASSERT_TRUE(data.load(generated));
  EXPECT_EQ(data.height.size().x, 2);
  EXPECT_EQ(data.phys.parts.elms(), 1);
  EXPECT_EQ(data.objs.elms(), 1);
  ASSERT_NE(data.path_mesh, nullptr);
  EXPECT_EQ(XNTest::PathPair(data.path_mesh->info().cell), XNTest::PathPair(area.xy));
  ASSERT_NE(data.area_path, nullptr);
  EXPECT_EQ(data.area_path->resolution(), 32);
  // Adds a decal and an overlay, which the generated file lacks, so that these lists take part in
  // the round trip too.
  data.decals.New().color = Vec4(1, 0, 0, 1);
  data.overlays.New();

  File saved, resaved;
  saved.writeMem();
  ASSERT_TRUE(data.save(saved));
  saved.pos(0);
  Game::Area::Data again(area);
  ASSERT_TRUE(again.load(saved));
  EXPECT_EQ(again.decals.elms(), 1);
  EXPECT_EQ(again.overlays.elms(), 1);
  resaved.writeMem();
  ASSERT_TRUE(again.save(resaved));
  // The second save is held against the first, not against the generated file, so this checks that
  // loading loses nothing that save writes.
  EXPECT_EQ(AreaBytes(resaved), AreaBytes(saved));
}

TEST_F(GameAreaFile, DamagedFilesKeepWhatWasReadAndNeverReadPastAChunk) {
  // A count far beyond the chunk's bytes empties the list without allocating it; the chunk
  // after it is read.
  const XNTest::Bytes huge = AreaChunks([](ChunkWriter &w) {
    // Each of these two chunks holds only a four-byte count. The first is the largest signed
    // 32-bit number; the second is 4294967280 unsigned but -16 if taken as signed, so both kinds
    // of bounds check are exercised.
    w.beginChunk(u"Water", 0)->putUInt(0x7FFFFFFF);
    w.beginChunk(u"Decal", 0)->putUInt(0xFFFFFFF0);
    w.beginChunk(u"Weather", 1);
  });
  AreaDataRecorder data(area);
  AreaLoad(data, huge);
  EXPECT_EQ(data.waters.elms(), 0);
  EXPECT_EQ(data.decals.elms(), 0);
  EXPECT_EQ(data.user_chunks.size(), 1u);

  // Every cut of a full area file loads without reading beyond it, keeping the chunks before the cut.
  File generated;
  generated.writeMem();
  XNTest::WorldAreaFile(generated, area.xy);
  const XNTest::Bytes whole = AreaBytes(generated);
  // Gives at most 24 cuts, the first being an empty file; the + 1 keeps the step above zero for a
  // file shorter than 24 bytes. With 1000 bytes the step is 41 + 1 = 42 and the cuts run 0, 42,
  // ... 966.
  for (size_t cut = 0; cut < whole.size(); cut += whole.size() / 24 + 1) {
    SCOPED_TRACE(cut);
    // A copy of exactly the cut's length, so reading past the cut would leave the vector instead
    // of finding the rest of the file.
    const XNTest::Bytes part(whole.begin(), whole.begin() + cut);
    Game::Area::Data cut_data(area);
    AreaLoad(cut_data, part);
    EXPECT_LE(cut_data.objs.elms(), 1);
  }
}

TEST_F(GameAreaFile, PlacementsGroupByMeshBodyAndVariation) {
  // Bodies named by UIDs in a data folder of the test's own, as objects refer to them by id.
  XNTest::TempFolder folder;
  XNTest::BuiltData data_folder{folder.path};
  Char names[3][UID::FileNameLength + 1];
  UID ids[3];
  for (Int i = 0; i < 3; i++) ids[i].randomize().fileName(names[i]);
  PhysBody body;
  // The top of the box is at y = 2, the height the ray below has to hit.
  body.parts.New().create(Shape(Box(Vec(-1, 0, -1), Vec(1, 2, 1))));
  body.setBox();
  ASSERT_TRUE(body.save(XNTest::Name(folder / XNTest::Narrow(names[0]))));
  ASSERT_TRUE(body.save(XNTest::Name(folder / XNTest::Narrow(names[1]))));
  Object base;
  // The body is set on the base only; the placement made from it has none of its own and must get
  // it through the base.
  base.physBody(true, PhysBodyPtr(ids[0]));
  ASSERT_TRUE(base.save(XNTest::Name(folder / XNTest::Narrow(names[2]))));
  {
    // The block ends the body pointers, the data and the physics world before the caches are
    // emptied after it.
    const PhysBodyPtr a(ids[0]), b(ids[1]);
    Game::Area::Data data(area);
    const auto place = [&](Byte access, const PhysBodyPtr *phys, Flt x) {
      Game::AreaPlacement &p = data.objs.New();
      p.obj.access(true, access).matrix.pos = Vec(x, 0, 0);
      if (phys) p.obj.physBody(true, *phys);
    };
    // Access 2 makes instances: a at 0 and 20 share the first group although b at 10 stands
    // between them, and b opens the second. Access 0 and 3 add to neither list.
    place(2, &a, 0);
    place(2, &b, 10);
    place(2, &a, 20);
    place(0, &a, 30);
    place(3, &a, 40);
    data.objs.New().obj.base(ObjectPtr(ids[2])).access(true, 1).matrix.pos = Vec(50, 0, 0);
    data.objs.New().obj.access(true, 1);  // access 1 without a base adds nothing
    data.groupPlacements();
    ASSERT_EQ(data.mesh_groups.elms(), 2);
    EXPECT_EQ(data.mesh_groups[0].phys, a);
    EXPECT_EQ(data.mesh_groups[0].instances.elms(), 2);
    EXPECT_EQ(data.mesh_groups[0].instances[1].matrix.pos, Vec(20, 0, 0));
    EXPECT_EQ(data.mesh_groups[1].phys, b);
    EXPECT_EQ(data.mesh_groups[1].instances.elms(), 1);
    ASSERT_EQ(data.static_objs.elms(), 1);
    // Index 5 is the placement with a base, after the five made by place.
    EXPECT_EQ(data.static_objs[0].matrix.pos, data.objs[5].obj.alignedMatrix().pos);
    ASSERT_TRUE(data.static_objs[0].base);
    EXPECT_TRUE(data.static_objs[0].base->physBody());

    // Loaded, the area makes its terrain actor (none without parts), one per static placement
    // with a body and one per instance.
    XNTest::PhysicsWorld physics;
    data.createActors();
    // No terrain actor, 1 static placement and 2 + 1 instances make 4.
    EXPECT_EQ(Physics.actors(), 4);
    PhysHit hit;
    EXPECT_TRUE(Physics.ray(Vec(50, 10, 0), Vec(0, -20, 0), &hit));
    EXPECT_NEAR(hit.pos.y, 2, 1e-3);
    data.deleteActors();
    EXPECT_EQ(Physics.actors(), 0);
  }
  ObjectCache.del();
  PhysBodies.del();
}

TEST_F(GameAreaFile, HeightAndMaterialAtWorldPositions) {
  Game::Area::Data &data = *(area.data = new Game::Area::Data(area));
  EXPECT_EQ(area.height(Vec2(70, -20), false), 0);
  data.height.create(3, 3, 1, IMAGE_F32, IMAGE_MODE_MEMORY);
  // The value spells the pixel: units are the column, tens the row, so 12 is column 2, row 1.
  for (Int y = 0; y < 3; y++)
    for (Int x = 0; x < 3; x++) data.height.setPixelF(x, y, Flt(x + 10 * y));
  // The cell (2, -1) of 32-unit areas starts at (64, -32); a pixel is 16 units.
  EXPECT_EQ(area.height(Vec2(64, -32), false), 0);
  EXPECT_EQ(area.height(Vec2(64 + 24, -32 + 8), false), 12);  // (1.5, 0.5) rounds away from zero
  // Filtered at pixel (1.5, 0.5): 1.5 + 10 * 0.5 = 6.5.
  EXPECT_FLOAT_EQ(area.height(Vec2(64 + 24, -32 + 8), true), 6.5f);
  EXPECT_EQ(area.material(Vec2(70, -20)), nullptr);
}


namespace {
// Accepts every material, so names without a file behind them still give distinct entries to
// compare.
Bool GameAreaAnyMaterial(Material &, const Str &, Ptr) { return true; }
}  // namespace

TEST_F(GameAreaFile, MaterialsAreStoredLastFirstAndIndexedByTheMaterialMap) {
  Materials.setLoadUser(GameAreaAnyMaterial, nullptr);
  {
    Game::Area::Data &data = *(area.data = new Game::Area::Data(area));
    data.material_map.create(2, 2, 1, IMAGE_I8, IMAGE_MODE_MEMORY);
    for (Int y = 0; y < 2; y++)
      for (Int x = 0; x < 2; x++) data.material_map.setPixel(x, y, x);  // column 0 material 0, column 1 material 1
    data.materials.New().require(u"first.mtrl");
    data.materials.New().require(u"second.mtrl");
    // Offset 4 of the area's 32 units falls in column 0 and offset 30 in column 1; the map's pixel
    // value is then the index into data.materials.
    EXPECT_EQ(area.material(Vec2(64 + 4, -32 + 4))->get(), data.materials[0].get());
    EXPECT_EQ(area.material(Vec2(64 + 30, -32 + 4))->get(), data.materials[1].get());
    File saved;
    saved.writeMem();
    ASSERT_TRUE(data.save(saved));
    const XNTest::Bytes bytes = AreaBytes(saved);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_LT(text.find("second.mtrl"), text.find("first.mtrl"));
    saved.pos(0);
    Game::Area::Data again(area);
    ASSERT_TRUE(again.load(saved));
    // Loading undoes the reversed order of the file, so the indices stored in the material map
    // still point at the same materials.
    ASSERT_EQ(again.materials.elms(), 2);
    EXPECT_EQ(again.materials[0].get(), data.materials[0].get());
    EXPECT_EQ(again.materials[1].get(), data.materials[1].get());
    // The area's data goes before Materials.del, as its list refers to entries of that cache; the
    // pointer is cleared so that the fixture's area is not left with a deleted one.
    delete area.data;
    area.data = nullptr;
  }
  Materials.del();
  // The loader hook is global and would otherwise stay in force for later tests.
  Materials.setLoadUser(nullptr, nullptr);
}
