#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/SkeletonCache.h"
#include "application/Application.h"
#include "cache/Enum.h"
#include "file/File.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "mesh/MeshFile.h"
#include "mesh/MeshGroup.h"
#include "engine/animation/SkeletonSupport.h"
#include "support/BuiltData.h"
#include "support/ByteWriter.h"
#include "support/MemoryDisplay.h"
#include "support/RenderGrid.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Bytes;

namespace {
// Succeeds without touching the object, so requiring a material or enumeration by any name gives a
// blank one and needs no file.
template <typename T> Bool LoadBlank(T &, const Str &, Ptr) { return true; }
// Materials and enumerations load from nothing, named after their cache names; skeletons from
// their files in a data folder of the test's own, which holds "skel.skel" with the bone "root".
class MeshFile : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    MemoryDisplay::SetUp();
    Materials.setLoadUser(LoadBlank<Material>, nullptr);
    Enums.setLoadUser(LoadBlank<Enum>, nullptr);
    data_ = std::make_unique<XNTest::BuiltData>(folder_.path);
    writeSkeleton("skel.skel", XNTest::TestSkeleton({{"root", -1}}));
  }
  // Undoes SetUp in reverse: cached objects go first, while the data folder and display they were
  // made with still exist, and the base class comes last.
  void TearDown() override {
    for (_Cache *c : {static_cast<_Cache *>(&Materials), static_cast<_Cache *>(&Enums)}) {
      c->del();
      c->setLoadUser({nullptr, nullptr}, nullptr);
    }
    Skeletons.del();
    data_.reset();
    MemoryDisplay::TearDown();
  }
  // Writes to the full path inside the folder, while tests ask the cache for the bare name. A
  // failed ASSERT here leaves only this helper, so the calling test would run on.
  void writeSkeleton(const std::string &name, const Skeleton &skel) { ASSERT_TRUE(skel.save(XNTest::Name(folder_ / name))); }

 private:
  // Declared before data_ so that it is built first and destroyed last; data_ is set up on its
  // path.
  XNTest::TempFolder folder_;
  std::unique_ptr<XNTest::BuiltData> data_;
};

// The grid has n vertices along each side, so n = 3 gives 9 vertices spanning 0 to 2. The render
// data is made last, from the finished base geometry.
void AddPart(MeshLod &lod, CChar8 *name, Int n) {
  MeshPart &p = lod.New();
  XNTest::RenderGrid(p.base, n, VERTEX_NORMAL | VERTEX_UV0);
  p.setName(name);
  p.setRender();
}

Bytes MeshBytes(const Mesh &m, CChar *path) {
  return XNTest::Written([&](File &f) { return m.save(f, path); });
}
bool LoadMesh(Mesh &m, const Bytes &b, CChar *path) {
  File f(b.data(), Int(b.size()));
  return m.load(f, path);
}
}  // namespace

TEST_F(MeshFile, Version6RoundTripIsByteIdentical) {
  Mesh m;
  m.setLods(3);
  for (Int l = 0; l < 3; l++) {
    // The levels get grids of 4, 3 and 2 vertices a side and distances 0, 10 and 20, so mixed-up
    // levels would show.
    AddPart(m.lod(l), "body", 4 - l);
    AddPart(m.lod(l), "head", 3);
    m.lod(l).dist = Flt(l * 10);
  }
  MeshPart &multi = m.parts[0];
  multi.setMaterials(MaterialPtr(u"a.mtrl"), MaterialPtr(u"b.mtrl"), nullptr, nullptr);
  m.variations(2);
  m.variationName(1, "red");
  multi.variations(2);
  multi.variation(1, MaterialPtr(u"red.mtrl"));
  m.skeleton(Skeletons.require(u"skel.skel", nullptr, false));
  m.drawGroupEnum(Enums.require(u"groups.enum", nullptr, false));
  m.setBox();
  // Setting the skeleton has already filled the bone map with the single bone "root".
  ASSERT_EQ(m.boneMap.count(), 1);

  Bytes saved = MeshBytes(m, nullptr);
  Mesh back;
  ASSERT_TRUE(LoadMesh(back, saved, nullptr));
  // Equal bytes cover whatever save writes, but a field that both save and load left out would go
  // unnoticed, hence the separate checks below.
  EXPECT_EQ(MeshBytes(back, nullptr), saved);
  EXPECT_EQ(back.lodCount(), 3);
  EXPECT_STREQ(back.parts[1].name, "head");
  // Comparing pointers works because both meshes get their materials by name from the same cache.
  EXPECT_EQ(back.parts[0].material(1).get(), multi.material(1).get());
  EXPECT_NE(back.parts[0].multiKey, nullptr);
  EXPECT_EQ(back.parts[0].variation(1).material.get(), multi.variation(1).material.get());
  EXPECT_STREQ(back.variationName(1), "red");
  EXPECT_EQ(back.skeleton(), m.skeleton());
  EXPECT_EQ(back.drawGroupEnum(), m.drawGroupEnum());
  EXPECT_EQ(back.lod(2).dist, 20);
  // Each attempt loads into a new mesh, so nothing left by an earlier one can influence the
  // result; none may succeed.
  EXPECT_EQ(XNTest::CutFilesAccepted(saved, [](File &f) { Mesh t; return t.load(f, nullptr); }), 0);
}

TEST_F(MeshFile, NamedSkeletonFileLoadsAndBindsByName) {
  // A mesh skinned to root, arm and hand (vertex bone bytes 1, 2, 3) is saved naming rig.skel.
  writeSkeleton("rig.skel", XNTest::TestSkeleton({{"root", -1}, {"arm", 0}, {"hand", 1}}));
  Mesh m;
  m.create(0);
  MeshPart &p = m.New();
  p.base.create(3, 0, 1, 0, VERTEX_BONES | VERTEX_WEIGHTS);
  // The byte stored for a vertex is the bone's index plus one: index 0, root, is stored as 1.
  for (Int i = 0; i < 3; i++) p.base.bones[i] = VecB4(Byte(i + 1), 0, 0, 0), p.base.weights[i] = VecB4(255, 0, 0, 0);
  p.base.triVertices[0] = VecI(0, 1, 2);
  m.skeleton(Skeletons.require(u"rig.skel", nullptr, false));
  ASSERT_NE(m.skeleton(), nullptr);
  ASSERT_EQ(m.boneMap.count(), 3);
  Bytes saved = MeshBytes(m, nullptr);
  // The file now lists the bones in another order: loading the mesh loads it through the cache
  // and renumbers the vertex bones by name (root 0 -> 1, arm 1 -> 2, hand 2 -> 0).
  Skeletons.del();
  writeSkeleton("rig.skel", XNTest::TestSkeleton({{"hand", -1}, {"root", -1}, {"arm", 1}}));
  Mesh back;
  ASSERT_TRUE(LoadMesh(back, saved, nullptr));
  ASSERT_NE(back.skeleton(), nullptr);
  EXPECT_STREQ(back.skeleton()->bones[0].name, "hand");
  EXPECT_EQ(XNTest::Narrow(Skeletons.name(back.skeleton())), "rig.skel");
  // Root now has index 1, arm 2 and hand 0, which with the one added gives 2, 3 and 1. Joining
  // them in one string shows all three when the check fails.
  std::string bytes;
  for (Int i = 0; i < 3; i++) bytes += std::to_string(back.parts[0].base.bones[i].x) + ",";
  EXPECT_EQ(bytes, "2,3,1,");
  EXPECT_TRUE(back.boneMap.same(*back.skeleton()));
}

// The same mesh receives one kind of file after another, so each successful load must also replace
// what the previous one left.
TEST_F(MeshFile, LoadDispatchByMagic) {
  MeshBase geometry;
  XNTest::RenderGrid(geometry, 3, 0);
  Bytes mshb = XNTest::Written([&](File &f) { return geometry.saveFile(f); });
  Mesh m;
  ASSERT_TRUE(LoadMesh(m, mshb, nullptr));
  EXPECT_EQ(m.partCount(), 1);
  EXPECT_EQ(m.parts[0].base.vertexCount, 9);
  EXPECT_FALSE(m.parts[0].hasRender());
  EXPECT_EQ(m.box.max.x, 2);

  MeshRender render;
  ASSERT_TRUE(render.create(geometry));
  Bytes mshr = XNTest::Written([&](File &f) { return render.saveFile(f); });
  ASSERT_TRUE(LoadMesh(m, mshr, nullptr));
  EXPECT_EQ(m.parts[0].render.vtxs(), 9);

  Mesh two;
  AddPart(two, "a", 2);
  AddPart(two, "b", 3);
  Bytes mshl = XNTest::Written([&](File &f) { return two.saveFile(f); });
  ASSERT_TRUE(LoadMesh(m, mshl, nullptr));
  EXPECT_EQ(m.partCount(), 2);

  MeshGroup group;
  group.meshes.resize(2);
  AddPart(group.meshes[0], "a", 2);
  AddPart(group.meshes[1], "b", 2);
  Bytes mshg = XNTest::Written([&](File &f) { return group.save(f, nullptr); });
  ASSERT_TRUE(LoadMesh(m, mshg, nullptr));
  // The group's two meshes, of one part each, arrive as two parts of a single mesh.
  EXPECT_EQ(m.partCount(), 2);

  Bytes mshp = XNTest::Written([&](File &f) { return two.parts[0].saveFile(f, nullptr); });
  // A lone part is not accepted as a mesh, and the refusal empties the two parts loaded before.
  // The same bytes load as a part below, so the data itself is valid.
  EXPECT_FALSE(LoadMesh(m, mshp, nullptr));
  EXPECT_EQ(m.partCount(), 0);
  File f(mshp.data(), Int(mshp.size()));
  MeshPart part;
  EXPECT_TRUE(part.loadFile(f, nullptr));
}

TEST_F(MeshFile, GroupsVersion1AndLoadAdd) {
  Mesh mesh;
  AddPart(mesh, "a", 2);
  mesh.variations(2);
  mesh.parts[0].setMaterial(MaterialPtr(u"plain.mtrl"));
  mesh.parts[0].variations(2);
  mesh.parts[0].variation(1, MaterialPtr(u"red.mtrl"));
  Bytes body = XNTest::Written([&](File &f) { return mesh.saveData(f, nullptr); });
  // An id equal to that of variation 1 must make red.mtrl the material; otherwise plain.mtrl
  // stays. Either way one variation remains.
  for (UInt id : {mesh.variationID(1), 0u, 12345u}) {
    XNTest::ByteWriter w;
    w.magic("MSHG").byte(1).flts({0, 0, 0, 1, 1, 1}).varuint(1).varuint(0).bytes(body).u32(id);
    MeshGroup g;
    File f(w.b.data(), Int(w.b.size()));
    ASSERT_TRUE(g.loadFile(f, nullptr));
    ASSERT_EQ(g.meshCount(), 1);
    EXPECT_EQ(g.meshes[0].variations(), 1);
    EXPECT_EQ(g.meshes[0].parts[0].variations(), 1);
    EXPECT_EQ(g.meshes[0].parts[0].material(0).get(), id == mesh.variationID(1) ? mesh.parts[0].variation(1).material.get() : mesh.parts[0].material(0).get());
    // Index 30: 4 bytes of magic, 1 of version, 24 for six floats and 1 for the first var-uint.
    w.b[4 + 1 + 24 + 1] = 1;  // the var-uint that must be 0
    File bad(w.b.data(), Int(w.b.size()));
    EXPECT_FALSE(g.loadFile(bad, nullptr));
    // A failed loadFile also drops the mesh that the good load put there.
    EXPECT_EQ(g.meshCount(), 0);
  }

  MeshGroup group;
  group.meshes.resize(1);
  AddPart(group.meshes[0], "first", 2);
  group.box = Box(Vec(0, 0, 0), Vec(1, 1, 1));
  MeshGroup other;
  other.meshes.resize(1);
  AddPart(other.meshes[0], "second", 2);
  // Set by hand to reach beyond the grid, which spans 0 to 1: the -1 and 2 expected at the end can
  // only come from this stored box.
  other.box = Box(Vec(-1, 0, 0), Vec(1, 2, 1));
  Bytes file = XNTest::Written([&](File &f) { return other.save(f, nullptr); });
  File cut(file.data(), Int(file.size() - 1));
  // One byte short. Unlike loadFile, a failed loadAdd must leave the meshes already in the group.
  EXPECT_FALSE(group.loadAdd(cut, nullptr));
  EXPECT_EQ(group.meshCount(), 1);
  File whole(file.data(), Int(file.size()));
  ASSERT_TRUE(group.loadAdd(whole, nullptr));
  ASSERT_EQ(group.meshCount(), 2);
  EXPECT_STREQ(group.meshes[1].parts[0].name, "second");
  EXPECT_EQ(group.box.min.x, -1);
  EXPECT_EQ(group.box.max.y, 2);
}

TEST_F(MeshFile, OldPartAndMeshVersions) {
  MeshBase geometry;
  XNTest::RenderGrid(geometry, 2, 0);
  Bytes base = XNTest::Written([&](File &f) { return geometry.save(f); });
  Bytes empty_render = XNTest::Written([&](File &f) { return MeshRender().save(f); });
  struct Case {
    // Old bits 0 and 2 come out as bits 0 and 1 (0x05 to 0x03), while old bit 1 is dropped (0x02
    // to 0x00).
    Byte old_flag, flag;
  };
  for (Case c : {Case{0x05, 0x03}, Case{0x02, 0x00}}) {
    // A version-3 mesh of one level holding one version-3 part.
    XNTest::ByteWriter w;
    w.magic("MESH").byte(3).flts({0, 0, 0, 2, 2, 0}).flts({1, 1, 0}).byte(0);
    w.byte(0).i32(1).flt(5);
    // The name fills a fixed 32 bytes padded with zeros, so the length is passed explicitly. The
    // closing 0.5 is read back as vtxHeightmap.
    w.byte(3).raw("old part\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32).byte(0).byte(c.old_flag).flt(0.5f);
    for (int i = 0; i < 4; i++) w.str32(i == 0 ? "m.mtrl" : "");
    w.bytes(base).bytes(empty_render);
    Mesh m;
    ASSERT_TRUE(LoadMesh(m, w.b, nullptr));
    EXPECT_EQ(m.parts[0].flag, c.flag);
    EXPECT_EQ(m.parts[0].vtxHeightmap, 0.5f);
    EXPECT_NE(m.parts[0].material(0).get(), nullptr);
    EXPECT_EQ(m.boneMap.count(), 0);
    EXPECT_EQ(m.dist, 5);
    EXPECT_EQ(XNTest::CutFilesAccepted(w.b, [](File &f) { Mesh t; return t.load(f, nullptr); }), 0);
  }
}

TEST(MeshFileDeathTest, LoadOrStopTexts) {
  Str missing = u"/nonexistent/none.mesh";
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program, and
  // matches the text against its error output.
  EXPECT_EXIT(Mesh().loadOrExit(missing), testing::ExitedWithCode(255), "Can't load mesh \"/nonexistent/none.mesh\"");
  EXPECT_EXIT(MeshBase().loadOrExit(missing), testing::ExitedWithCode(255), "Can't load mesh");
  EXPECT_EXIT(MeshGroup().loadOrExit(missing), testing::ExitedWithCode(255), "Can't load mesh");
  EXPECT_EXIT(MeshRender().loadOrExit(missing), testing::ExitedWithCode(255), "Can't load mesh");
}

TEST(MeshFileVariations, ListBlockRoundTripAndBadOffsets) {
  Mesh m;
  m.create(1).variations(3);
  m.variationName(1, "red").variationName(2, "blue");
  Bytes saved = XNTest::Written([&](File &f) { return m.variationList.save(f); });
  VariationList back;
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(back.load(f));
  EXPECT_STREQ(back.name(1), "blue");
  // The list leaves out the default variation, so its entry 0 is the mesh's variation 1 and its
  // entry 1 is variation 2, "blue".
  EXPECT_EQ(back.id(0), m.variationID(1));
  struct Case {
    const char *what;
    UInt names_size, offset;
    Bytes names;
  };
  // With 4 bytes of names the valid offsets are 0 to 3, so 4 is the first one outside.
  const Case cases[] = {
      {"offset outside the names", 4, 4, {'a', 'b', 'c', 0}},
      {"name without a zero byte", 3, 0, {'a', 'b', 'c'}},
      {"names beyond the bytes", 100, 0, {'a', 0}},
  };
  for (const Case &c : cases) {
    XNTest::ByteWriter w;
    w.varuint(1).varuint(c.names_size).u32(7).varuint(c.offset).bytes(c.names);
    File g(w.b.data(), Int(w.b.size()));
    EXPECT_FALSE(back.load(g)) << c.what;
    // The list still holds "red" and "blue" when the first case runs, so this also proves that a
    // failed load clears it.
    EXPECT_EQ(back.count(), 0) << c.what;
  }
}

TEST_F(MeshFile, ReleaseFlagDropsTheBuffersProcessorCopiesAfterARead) {
  Mesh m;
  AddPart(m, "a", 3);
  Bytes saved = MeshBytes(m, nullptr);
  UInt flags = App.flag;
  App.flag |= AppFlagBit(APP_FLAG(0x40000));
  Mesh back;
  // EXPECT rather than ASSERT, because returning here would leave the global flag set for later
  // tests.
  EXPECT_TRUE(LoadMesh(back, saved, nullptr));
  App.flag = flags;
  const MeshRender &r = back.parts[0].render;
  EXPECT_EQ(r.vertexBuffer.dataBytes(), 0);
  EXPECT_EQ(r.indexBuffer.dataBytes(), 0);
  EXPECT_EQ(MeshBase(r).vertexCount, 9);  // read back from the device
  // With the flags restored the same bytes keep their copy, which shows that the flag caused the
  // release above.
  Mesh kept;
  EXPECT_TRUE(LoadMesh(kept, saved, nullptr));
  EXPECT_GT(kept.parts[0].render.vertexBuffer.dataBytes(), 0);
}
