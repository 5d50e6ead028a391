// The bridge to the FBX import library, over the stand-in libraries of fbxlib/: each answers a
// named file's bytes as the block, so the tests write the blocks they want with the engine's own
// savers.
#include <gtest/gtest.h>

#include <thread>

#include "FBXImportOutputs.h"
#include "ImportFiles.h"
#include "animation/Skeleton.h"
#include "file/File.h"
#include "import/Import.h"
#include "import/ImportFBX.h"
#include "memory/Memc.h"
#include "mesh/Mesh.h"
#include "platform/ExecutablePath.h"
#include "platform/PathSplit.h"

using namespace XN;
using XNTest::FBXImportOutputs;

namespace {
Str FBXPluginPath(CChar8 *file) { return PathParent(ExecutablePath()) + u"/" + Str(file); }

// The counters of a stand-in library (loading it again shares its state with the bridge's).
struct FBXPluginCounts {
  DLL dll;
  explicit FBXPluginCounts(CChar8 *file) { EXPECT_TRUE(dll.load(FBXPluginPath(file))); }
  Int calls() const { return reinterpret_cast<Int (*)()>(dll.getFunc("TestFBXCalls"))(); }
  Int frees() const { return reinterpret_cast<Int (*)()>(dll.getFunc("TestFBXFrees"))(); }
  UInt flags() const { return reinterpret_cast<UInt (*)()>(dll.getFunc("TestFBXLastFlags"))(); }
};

// A block with a one-part mesh, a two-bone skeleton, a version-1 animation at 30 fps and a
// version-0 one, two materials (their parameters set away from the defaults, which the record
// does not carry) and the part-material indexes 0 and 1. parts_count replaces the last count.
std::vector<Byte> FBXBlock(UInt version = 0, UInt parts_count = 2) {
  File f;
  f.writeMem();
  f.putVarUInt(version);
  Mesh mesh;
  mesh.New().base.createGrid(3, 3, 0);
  EXPECT_TRUE(mesh.save(f, nullptr));
  Skeleton skeleton;
  skeleton.bones.New().setName("root");
  skeleton.bones.New().setName("tip");
  skeleton.bones[1].parent = 0;
  skeleton.bones[0].childrenNum = 1, skeleton.bones[0].childrenOffset = 1;
  EXPECT_TRUE(skeleton.save(f));
  f.putVarUInt(2);
  ImportAnimation walk;
  walk.fps = 30;
  walk.name = u"walk";
  walk.animation.length = 1;
  EXPECT_TRUE(walk.save(f));
  f.putVarUInt(0);  // a version-0 record: no frame rate
  f.putStr(u"idle");
  EXPECT_TRUE(Animation().save(f));
  f.putVarUInt(2);
  for (Int i = 0; i < 2; i++) {
    ImportMaterial m;
    m.texts[IMPORT_NAME] = i ? u"blue" : u"red";
    m.color = i ? Vec4(0, 0, 1, 1) : Vec4(1, 0, 0, 1);
    m.glow = 0.7f, m.normal = 3, m.bump = 0.5f, m.reflection = 0.9f;
    EXPECT_TRUE(m.save(f));
  }
  f.putVarUInt(parts_count);
  f.putInt(0);
  f.putInt(1);
  const Byte *data = f.memData();
  return std::vector<Byte>(data, data + f.size());
}

}  // namespace

// Without a library every import is false with the outputs cleared, and binding is tried once;
// a library answering version 1 is never asked for a block.
TEST(ImportFBX, AMissingOrRefusingLibraryIsTriedOnce) {
  FBXLibrary missing(u"/nonexistent/Bin/FBX.so");
  FBXImportOutputs out;
  for (Int i = 0; i < 2; i++) {
    EXPECT_FALSE(out.import(missing, u"model.fbx"));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(missing.bindAttempts(), 1);
  }
  missing.path(FBXPluginPath(XN_TEST_FBX0));  // too late: the path counts only before binding
  EXPECT_FALSE(out.import(missing, u"model.fbx"));

  FBXLibrary refusing(FBXPluginPath(XN_TEST_FBX1));
  FBXPluginCounts counts(XN_TEST_FBX1);
  EXPECT_FALSE(out.import(refusing, u"model.fbx"));
  EXPECT_EQ(counts.calls(), 0);
}

// The block read whole into every output, with the flags of the outputs given; outputs not
// given are read into substitutes; the block is freed every time.
TEST(ImportFBX, TheBlockFillsTheOutputsTheCallerGave) {
  XNTest::TempFolder dir;
  const Str name = dir.file("model.fbx", FBXBlock());
  FBXLibrary library(FBXPluginPath(XN_TEST_FBX0));
  FBXPluginCounts counts(XN_TEST_FBX0);
  const Int calls = counts.calls(), frees = counts.frees();

  FBXImportOutputs out;
  ASSERT_TRUE(out.import(library, name));
  EXPECT_EQ(counts.flags(), 31u);
  ASSERT_EQ(out.mesh.parts.size(), 1u);
  EXPECT_EQ(XNTest::MeshQuads(out.mesh), 4);
  ASSERT_EQ(out.skeleton.bones.elms(), 2);
  EXPECT_STREQ(out.skeleton.bones[1].name, "tip");
  ASSERT_EQ(out.animations.elms(), 2);
  EXPECT_EQ(out.animations[0].fps, 30);
  EXPECT_EQ(out.animations[0].animation.length, 1);
  EXPECT_EQ(out.animations[1].fps, 0);  // the version-0 record
  EXPECT_EQ(XNTest::Narrow(out.animations[1].name), "idle");
  ASSERT_EQ(out.materials.elms(), 2);
  const ImportMaterial defaults;
  for (const ImportMaterial &m : out.materials) {
    EXPECT_EQ(m.glow, defaults.glow);
    EXPECT_EQ(m.normal, defaults.normal);
    EXPECT_EQ(m.bump, defaults.bump);
    EXPECT_EQ(m.reflection, defaults.reflection);
  }
  EXPECT_EQ(XNTest::Narrow(out.materials[1].texts[IMPORT_NAME]), "blue");
  EXPECT_EQ(out.materials[1].color.z, 1);
  ASSERT_EQ(out.parts.elms(), 2);
  EXPECT_EQ(out.parts[1], 1);

  Mesh mesh;
  ASSERT_TRUE(library.import(name, &mesh, nullptr, {}, {}, {}));
  EXPECT_EQ(counts.flags(), 1u);
  EXPECT_EQ(mesh.parts.size(), 1u);
  Memc<Int> parts;
  ASSERT_TRUE(library.import(name, nullptr, nullptr, {}, {}, parts));
  EXPECT_EQ(counts.flags(), 16u);
  EXPECT_EQ(parts.elms(), 2);

  // Through the front-end's "fbx" row, the process's own library is used (none is built
  // beside the test programs): false with the outputs cleared.
  EXPECT_FALSE(Import(name, &out.mesh, &out.skeleton, out.animations, out.materials, out.parts));
  EXPECT_TRUE(out.empty());

  EXPECT_EQ(counts.calls() - calls, 3);
  EXPECT_EQ(counts.frees() - frees, 3);
}

// Blocks that do not read whole: false; the sections read before the failing one keep what
// they read, the failing list is empty; a count beyond the bytes left fails before anything is
// made; no block, or a size below 1, is false, and what was answered is still freed.
TEST(ImportFBX, ABadBlockIsFalse) {
  XNTest::TempFolder dir;
  FBXLibrary library(FBXPluginPath(XN_TEST_FBX0));
  FBXPluginCounts counts(XN_TEST_FBX0);
  FBXImportOutputs out;

  std::vector<Byte> cut = FBXBlock();
  cut.resize(cut.size() - 2);
  EXPECT_FALSE(out.import(library, dir.file("cut.fbx", cut)));
  EXPECT_EQ(out.mesh.parts.size(), 1u);
  EXPECT_EQ(out.skeleton.bones.elms(), 2);
  EXPECT_EQ(out.materials.elms(), 2);
  EXPECT_EQ(out.parts.elms(), 0);

  EXPECT_FALSE(out.import(library, dir.file("huge.fbx", FBXBlock(0, 0x7fffffff))));
  EXPECT_EQ(out.parts.elms(), 0);
  EXPECT_FALSE(out.import(library, dir.file("version.fbx", FBXBlock(1))));
  EXPECT_TRUE(out.empty());

  const Int frees = counts.frees();
  for (CChar *name : {u"x.null", u"x.negative", u"x.zero", u"/nonexistent/model.fbx"}) {
    EXPECT_FALSE(out.import(library, name));
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(counts.frees() - frees, 2);  // the two blocks with a bad size
}

// Two threads importing at the first use bind the library once.
TEST(ImportFBXThreaded, FirstImportsBindOnce) {
  XNTest::TempFolder dir;
  const Str name = dir.file("model.fbx", FBXBlock());
  FBXLibrary library(FBXPluginPath(XN_TEST_FBX0));
  Bool ok[2] = {};
  std::thread threads[2];
  for (Int i = 0; i < 2; i++)
    threads[i] = std::thread([&, i] {
      Mesh mesh;
      ok[i] = library.import(name, &mesh, nullptr, {}, {}, {}) && mesh.parts.size() == 1u;
    });
  for (std::thread &t : threads) t.join();
  EXPECT_TRUE(ok[0] && ok[1]);
  EXPECT_EQ(library.bindAttempts(), 1);
}
