// Terrain area files: the four chunks in order under the cell's name in the world's folder (made
// when missing); loading them back (heights, mesh, the part and its static actor in group 31,
// state and height image untouched); which chunks are read and which skipped, and the damaged
// files that answer false keeping what was read before; saves that fail keeping the previous
// file; and the first update of the streamed world saved and loaded back area by area with the
// same meshes, heights and ground under rays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "TerrainArea.h"
#include "TerrainWorld.h"
#include "engine/file/FileTestSupport.h"
#include "file/ChunkReader.h"
#include "file/ChunkWriter.h"
#include "file/File.h"
#include "graphics/Display.h"
#include "physics/Physics.h"
#include "support/Heightmaps.h"
#include "support/MemoryDisplay.h"
#include "support/PhysicsWorld.h"
#include "support/SafeSave.h"
#include "support/TestPaths.h"
#include "support/TutorialNoiseScope.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// One chunk of a chunk file.
struct AreaChunk {
  std::u16string name;
  UInt version;
  Bytes body;
  bool operator==(const AreaChunk &) const = default;
};

std::vector<AreaChunk> ChunksOf(const Bytes &file) {
  std::vector<AreaChunk> chunks;
  File f(file.data(), Int(file.size()));
  ChunkReader reader;
  EXPECT_TRUE(reader.read(f));
  while (File *body = reader.next()) {
    Bytes bytes(size_t(body->size()));
    body->get(bytes.data(), Int(bytes.size()));
    chunks.push_back({XNTest::Chars(reader.name()), reader.version(), bytes});
  }
  return chunks;
}

Bytes ChunkFile(const std::vector<AreaChunk> &chunks) {
  File f;
  f.writeMem();
  ChunkWriter writer(f);
  for (const AreaChunk &c : chunks) writer.beginChunk(Str(c.name.c_str()), c.version)->put(c.body.data(), Int(c.body.size()));
  writer.endChunk();
  return XNTest::Contents(f);
}

// What save (File &) writes into memory.
template <typename Save> Bytes AreaSavedBytes(Save &&save) {
  File f;
  f.writeMem();
  EXPECT_TRUE(save(f));
  return XNTest::Contents(f);
}

Bytes MeshBytes(const TerrainArea &area) {
  return AreaSavedBytes([&](File &f) { return area.mesh.save(f, u"Data/Worlds/W"); });
}

class TerrainAreaFile : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    XNTest::MemoryDisplay::SetUp();
    TerrainAreas.grass = MaterialPtr(u"grass");
    TerrainAreas.folder = u"W";
  }
  void TearDown() override {
    TerrainAreas.grass = nullptr;
    TerrainAreas.folder.clear();
    XNTest::MemoryDisplay::TearDown();
  }
  // The area built from smooth hills of its own, stitched alone and finished.
  static void Finish(TerrainArea &area) {
    area.height_image.create(65, 65, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
    for (Int y = 0; y < 65; y++)
      for (Int x = 0; x < 65; x++)
        area.height_image.setPixelF(x, y, 0.08f * std::sin(Flt(x) * 0.09f + Flt(area.cell.x)) * std::cos(Flt(y) * 0.07f) + 0.02f);
    area.build();
    area.stitch(Heightmap(), Heightmap());
    area.finish();
  }
  static void ExpectSameHeights(const TerrainArea &a, const TerrainArea &b) {
    ASSERT_EQ(a.heightmap.resolution(), b.heightmap.resolution());
    Int differ = 0;
    for (Int y = 0; y < a.heightmap.resolution(); y++)
      for (Int x = 0; x < a.heightmap.resolution(); x++) differ += a.heightmap.height(x, y) != b.heightmap.height(x, y);
    EXPECT_EQ(differ, 0);
  }

  XNTest::TempFolder dir;
  XNTest::InFolder in{dir.path};  // the data folder of the test: "Data/Worlds/W" goes there
  XNTest::AnyMaterials materials;
  XNTest::TutorialNoiseScope noise;
  XNTest::PhysicsWorld physics;
};
}  // namespace

TEST_F(TerrainAreaFile, SavesTheFourChunksInOrderInTheWorldsFolder) {
  TerrainArea area(VecI2(-1, 0));
  Finish(area);
  EXPECT_EQ(XNTest::Chars(area.fileName()), u"Data/Worlds/W/-1, 0");
  ASSERT_FALSE(std::filesystem::exists(dir / "Data"));
  ASSERT_TRUE(area.save());  // the folders made on the way
  const std::string path = dir / "Data/Worlds/W/-1, 0";
  ASSERT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_FALSE(std::filesystem::exists(path + "@new"));
  const CChar *folder = u"Data/Worlds/W";
  const std::vector<AreaChunk> expected = {
      {u"Heightmap", 0, AreaSavedBytes([&](File &f) { return area.heightmap.save(f, folder); })},
      {u"Mesh", 0, MeshBytes(area)},
      {u"Phys", 0, AreaSavedBytes([&](File &f) { return area.phys.save(f); })},
      {u"PathMesh", 0, {}},
  };
  EXPECT_GT(expected[1].body.size(), 1000u);
  EXPECT_EQ(ChunksOf(XNTest::ReadBytes(path)), expected);
}

TEST_F(TerrainAreaFile, LoadGivesTheAreaBackWithAStaticActorInGroup31) {
  TerrainArea area(VecI2(-1, 0));
  Finish(area);
  ASSERT_TRUE(area.save());

  TerrainArea fresh(VecI2(-1, 0));
  ASSERT_TRUE(fresh.load());
  EXPECT_EQ(fresh.state, 0);
  EXPECT_EQ(fresh.height_image.type(), IMAGE_NONE);
  ExpectSameHeights(fresh, area);
  EXPECT_EQ(MeshBytes(fresh), MeshBytes(area));
  ASSERT_EQ(fresh.phys.type, PHYS_MESH);
  EXPECT_EQ(fresh.phys.density, 1.0f);
  ASSERT_NE(fresh.actor.actor, nullptr);
  EXPECT_EQ(fresh.actor.dynamic, nullptr);
  EXPECT_EQ(fresh.actor.group(), 31);
  EXPECT_EQ(fresh.actor.pos(), Vec(-64, 0, 0));
  EXPECT_EQ(area.actor.group(), 0);

  // A built area of other heights takes the file's, keeping its state and height image.
  TerrainArea built(VecI2(-1, 0));
  built.height_image.create(65, 65, 1, IMAGE_F32, IMAGE_MODE_MEMORY, 1);
  built.height_image.clear();
  built.height_image.setPixelF(3, 3, 5);
  built.build();
  ASSERT_TRUE(built.load());
  EXPECT_EQ(built.state, 1);
  EXPECT_EQ(built.height_image.pixelF(3, 3), 5.0f);
  ExpectSameHeights(built, area);
  EXPECT_NE(built.actor.actor, nullptr);
  EXPECT_EQ(Physics.actors(), 3);

  // Loading again replaces the actor.
  ASSERT_TRUE(fresh.load());
  EXPECT_EQ(Physics.actors(), 3);
}

// Files written chunk by chunk: which chunks load, which are skipped, and which failures answer
// false, keeping what was read before them.
TEST_F(TerrainAreaFile, ChunksLoadOrAreSkippedAndFailuresKeepWhatCameBefore) {
  TerrainArea area(VecI2(4, -2));
  Finish(area);
  const CChar *folder = u"Data/Worlds/W";
  const Bytes heights = AreaSavedBytes([&](File &f) { return area.heightmap.save(f, folder); }), mesh = MeshBytes(area),
              phys = AreaSavedBytes([&](File &f) { return area.phys.save(f); });
  // A triangle-mesh part whose only geometry is a cooked stream none of our readers knows.
  PhysPart foreign_part;
  foreign_part.type = PHYS_MESH;
  foreign_part.density = 1;
  foreign_part.mesh = PhysMesh::New();
  foreign_part.mesh->type = PHYS_MESH;
  foreign_part.mesh->cooked.setNum(64);
  for (Int i = 0; i < 64; i++) foreign_part.mesh->cooked[i] = Byte(0xC3 ^ i * 29);
  const Bytes foreign = AreaSavedBytes([&](File &f) { return foreign_part.save(f); });

  const Bytes all = ChunkFile({{u"Heightmap", 0, heights}, {u"Mesh", 0, mesh}, {u"Phys", 0, phys}, {u"PathMesh", 0, {}}});
  Bytes other_magic = all;
  other_magic[3] = 'X';
  Bytes bad_header = ChunkFile({{u"Heightmap", 0, heights}});
  bad_header.insert(bad_header.end(), {0x05, 0x40, 'M', 0x00, 0x00, 0x00, 0x00, 0x00});
  Bytes cut = ChunkFile({{u"Heightmap", 0, heights}, {u"Mesh", 0, mesh}, {u"Phys", 0, phys}});
  cut.resize(cut.size() - 1);  // the last chunk's size reaches one byte past the end
  struct Case {
    const char *what;
    Bytes file;
    bool result, heights, mesh, actor;
  } cases[] = {
      {"the four chunks", all, true, true, true, true},
      {"a Heightmap of version 1 is skipped", ChunkFile({{u"Heightmap", 1, heights}, {u"Mesh", 0, mesh}, {u"Phys", 0, phys}}), true, false, true, true},
      {"names in other cases, a Mesh of any version",
       ChunkFile({{u"heightmap", 0, heights}, {u"MESH", 7, mesh}, {u"pHYS", 0, phys}, {u"pathmesh", 0, {1, 2}}}), true, true, true, true},
      {"unknown chunks are skipped", ChunkFile({{u"Roads", 0, XNTest::Pattern(40)}, {u"Heightmap", 0, heights}, {u"Heightmaps", 0, mesh}}), true, true, false, false},
      {"a foreign cooked stream fails its chunk alone", ChunkFile({{u"Phys", 0, foreign}, {u"Heightmap", 0, heights}, {u"Mesh", 0, mesh}}), false, true, true, false},
      {"a body its reader refuses", ChunkFile({{u"Mesh", 0, XNTest::Pattern(40)}, {u"Heightmap", 0, heights}}), false, true, false, false},
      {"another magic", other_magic, false, false, false, false},
      {"a damaged chunk header", bad_header, false, true, false, false},
      {"a chunk size past the end of the file", cut, false, true, true, false},
  };
  std::filesystem::create_directories(dir / "Data/Worlds/W");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    XNTest::WriteBytes(dir / "Data/Worlds/W/4, -2", c.file);
    TerrainArea loaded(VecI2(4, -2));
    EXPECT_EQ(loaded.load(), c.result);
    EXPECT_EQ(loaded.heightmap.is(), c.heights);
    EXPECT_EQ(loaded.mesh.partCount() > 0, c.mesh);
    EXPECT_EQ(loaded.actor.actor != nullptr, c.actor);
    EXPECT_EQ(loaded.phys.type, c.actor ? PHYS_MESH : PHYS_NONE);
    if (c.heights) ExpectSameHeights(loaded, area);
    if (c.mesh) {
      EXPECT_EQ(MeshBytes(loaded), mesh);
    }
    EXPECT_EQ(loaded.state, 0);
  }
  std::filesystem::remove(dir / "Data/Worlds/W/4, -2");
  TerrainArea missing(VecI2(4, -2));
  EXPECT_FALSE(missing.load());
  EXPECT_EQ(Physics.actors(), 1);
}

TEST_F(TerrainAreaFile, SavesThatFailKeepThePreviousFile) {
  TerrainArea area(VecI2(2, 3));
  Finish(area);
  // A full disk, a failed flush and a read-only file.
  XNTest::ExpectSafeSave("TerrainArea::save", [&](const Str &path) { return area.save(path); });

  // A read-only world folder gets nothing, also when the test runs as root.
  ASSERT_TRUE(area.save());
  const std::string folder = dir / "Data/Worlds/W", path = folder + "/2, 3";
  const Bytes before = XNTest::ReadBytes(path);
  area.heightmap.height(5, 5, 0.5f);
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  EXPECT_FALSE(area.save());
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(XNTest::ReadBytes(path), before);
  EXPECT_FALSE(std::filesystem::exists(path + "@new"));
  EXPECT_TRUE(area.save());
  EXPECT_NE(XNTest::ReadBytes(path), before);
}

// The real use: the 37 finished areas of the streamed world's first update on the tutorial's
// module file, each saved to the world's folder and loaded into a fresh area, give the same mesh
// and heights, and rays cast down through the loaded actor (group 31) meet the ground where they
// meet the world's own (group 0).
TEST_F(TerrainAreaFile, FirstUpdateOfTheWorldLoadsBackAreaByArea) {
  NoiseLoadModules(XNTest::Name(std::string(XNTest::TestSources) + "/tutorial/Test.modules"));
  const Flt range = D.view.range;
  D.viewRange(400);
  TerrainWorld world;
  world.folder = u"W";
  world.init();
  world.update(Vec2(32, 20));
  world.waitFinished();  // the active areas finished on the world's workers
  ASSERT_EQ(world.active.elms(), 37);
  const Vec2 points[] = {{0.5f, 0.5f}, {7.25f, 40.5f}, {20, 20}, {33.3f, 5.9f}, {47.5f, 63.5f}, {63.5f, 31}, {12, 58.8f}};
  for (Int i = 0; i < world.active.elms(); i++) {
    const TerrainArea &a = *world.active[i];
    SCOPED_TRACE(testing::Message() << a.cell.x << ", " << a.cell.y);
    ASSERT_EQ(a.state, 3);
    ASSERT_TRUE(a.save());
    TerrainArea loaded(a.cell);
    ASSERT_TRUE(loaded.load());
    ExpectSameHeights(loaded, a);
    EXPECT_EQ(MeshBytes(loaded), MeshBytes(a));
    ASSERT_NE(loaded.actor.actor, nullptr);
    for (const Vec2 &p : points) {
      const Vec from = a.matrix.pos + Vec(p.x, 1000, p.y);
      Backend::RayHit world_hit, file_hit;
      ASSERT_TRUE(XNTest::PhysicsWorld::Scene().raycast(from, Vec(0, -1, 0), 2000, 1u << 0, world_hit));
      ASSERT_TRUE(XNTest::PhysicsWorld::Scene().raycast(from, Vec(0, -1, 0), 2000, 1u << 31, file_hit));
      EXPECT_EQ(world_hit.actor, a.actor.actor);
      EXPECT_EQ(file_hit.actor, loaded.actor.actor);
      EXPECT_NEAR(file_hit.pos.y, world_hit.pos.y, 1e-4f) << p.x << ", " << p.y;
    }
  }
  world.shut();
  D.viewRange(range);
}
