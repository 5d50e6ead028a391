/*
 * Checks how Import picks a reader from a file name's extension, what it does to the output lists
 * around the reader's call, and what the engine's own file kinds give back. The ImportRows tests
 * swap the readers in the shared row table for a recorder, so the names they pass need no files
 * behind them, and the table is restored when the recorder leaves scope. The ImportEngineFiles
 * tests instead save real objects into a temporary folder, import them and compare. An output
 * given as null or {} is not wanted, which makes some kinds fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImportFiles.h"
#include "animation/Animation.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonCache.h"
#include "base/Variant.h"
#include "engine/animation/SkeletonSupport.h"
#include "import/Import.h"
#include "import/ImportRows.h"
#include "memory/Memc.h"
#include "mesh/Material.h"
#include "mesh/MaterialPtr.h"
#include "mesh/Mesh.h"
#include "support/MemoryDisplay.h"

using namespace XN;
using XNTest::Name;
using XNTest::Narrow;

namespace {
// Every interchange row's reader replaced by one that records its call, put back at the end.
struct RecordingRows {
  static inline std::vector<std::string> calls;
  // Static because a row's reader is called with the request alone and has no way to reach an
  // instance. The first two steer what Record does; slot_given reflects the latest call only.
  static inline Bool result = true, fill_slot = false, slot_given = false;
  static constexpr CChar8 *formats[] = {"dae", "b3d", "ms3d", "bvh", "fbx", "ase", "obj", "3ds", "psk", "psa"};
  ImportReader saved[std::size(formats)];

  RecordingRows() {
    calls.clear();
    result = true;
    fill_slot = false;
    for (size_t i = 0; i < std::size(formats); i++) {
      // The result is used unchecked, so a format listed above must have a row in the table.
      ImportRow *row = ImportRowFind(formats[i]);
      saved[i] = row->reader;
      row->reader = Record;
    }
  }
  // Also undoes a reader that a test set to null after construction, since it writes back the
  // saved pointers whatever the rows hold by then.
  ~RecordingRows() {
    for (size_t i = 0; i < std::size(formats); i++) ImportRowFind(formats[i])->reader = saved[i];
  }
  static Bool Record(const ImportRequest &r) {
    calls.push_back(Narrow(r.name));
    slot_given = r.animation != nullptr;
    // A single key is enough for the slot to count as filled, even with no bones in it.
    if (fill_slot && r.animation) r.animation->animation.keys.poss.New() = AnimKeys::Pos{0, Vec(1, 2, 3)};
    return result;
  }
};
}  // namespace

TEST(ImportRows, TheExtensionPicksTheRowWithoutRegardToCase) {
  RecordingRows rows;
  Memc<ImportAnimation> animations;
  // The names mix letter case, both kinds of separator and a folder with a dot in it, so only the
  // text after the last dot may decide.
  for (const char *name : {"model.DAE", "a/b.c/x.Obj", "C:\\Art\\ship.3DS", "walk.bvh", "m.fbx", "m.ase", "m.psk", "m.psa", "m.b3d", "m.MS3D"})
    EXPECT_TRUE(Import(Name(name), nullptr, nullptr, animations, {}, {})) << name;
  EXPECT_EQ(RecordingRows::calls.size(), 10u);
  // Emptied so that the check after the loop sees only calls made by the refused names.
  RecordingRows::calls.clear();
  // "model.dae.bak" ends in bak, "dae" has no dot and is a bare name, and "x.objx" merely starts
  // like a known extension.
  for (const char *name : {"model.dae.bak", "model", "model.", "dae", "x.objx", "x.mesh.txt"})
    EXPECT_FALSE(Import(Name(name), nullptr, nullptr, animations, {}, {})) << name;
  EXPECT_TRUE(RecordingRows::calls.empty());

  // A row whose reader has not been written answers false.
  ImportRowFind(u"FBX")->reader = nullptr;
  EXPECT_FALSE(Import(u"m.fbx", nullptr, nullptr, animations, {}, {}));
  EXPECT_TRUE(RecordingRows::calls.empty());
}

TEST(ImportRows, OneAnimationFormatsGetASlotThatGoesWhenLeftEmpty) {
  RecordingRows rows;
  Memc<ImportAnimation> animations;
  for (const char *name : {"m.dae", "m.b3d", "m.ms3d", "m.bvh"}) {
    // A leftover record makes the clearing visible: without it the count below would be 1, not 0.
    animations.New().name = u"old";
    RecordingRows::fill_slot = false;
    EXPECT_TRUE(Import(Name(name), nullptr, nullptr, animations, {}, {}));
    EXPECT_TRUE(RecordingRows::slot_given);
    EXPECT_EQ(animations.elms(), 0) << name;  // cleared first; the empty slot removed again

    RecordingRows::fill_slot = true;
    EXPECT_TRUE(Import(Name(name), nullptr, nullptr, animations, {}, {}));
    EXPECT_EQ(animations.elms(), 1) << name;

    RecordingRows::result = false;  // a failing reader's slot is not looked at
    RecordingRows::fill_slot = false;
    EXPECT_FALSE(Import(Name(name), nullptr, nullptr, animations, {}, {}));
    // The record of the call before is cleared and the new empty slot stays, giving 1. Removing
    // the slot would give 0, and adding without clearing would give 2.
    EXPECT_EQ(animations.elms(), 1) << name;
    RecordingRows::result = true;

    EXPECT_TRUE(Import(Name(name), nullptr, nullptr, {}, {}, {}));  // not wanted: no slot
    EXPECT_FALSE(RecordingRows::slot_given);
  }
  // The other formats get no slot.
  EXPECT_TRUE(Import(u"m.fbx", nullptr, nullptr, animations, {}, {}));
  EXPECT_FALSE(RecordingRows::slot_given);
}

TEST(ImportRowsDeathTest, APlainArrayWithElementsStopsTheProgram) {
  // A Memp over a plain array cannot change its element count, so clearing the two part indexes
  // before the import has to stop.
  Int kept[2] = {};
  // The editor's engine spells the class MemPtr in its stops.
  EXPECT_DEATH(Import(u"m.obj", nullptr, nullptr, {}, {}, Memp<Int>(kept, 2)),
               EditorBuild() ? "'MemPtr.clear' does not support PTR mode" : "'Memp.clear' does not support PTR mode");
}

namespace {
Bool ImportTestMaterialFile(Material &material, const Str &file, Ptr) { return material.load(file); }

// Engine files saved by the engine into a folder of the test's own. Materials load from their
// files, whatever loader an earlier suite left in the cache.
class ImportEngineFiles : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    XNTest::MemoryDisplay::SetUp();
    Materials.setLoadUser(ImportTestMaterialFile, nullptr);
  }
  // Googletest builds a new fixture for each test, so tests do not see each other's files.
  XNTest::TempFolder dir;
  Str path(const std::string &name) const { return Name(dir / name); }
};
}  // namespace

TEST_F(ImportEngineFiles, AnimationFilesBecomeOneNamedRecord) {
  Animation walk;
  walk.getBone("hip").keys.poss.New() = AnimKeys::Pos{0.5f, Vec(0, 1, 0)};
  ASSERT_TRUE(walk.save(path("walk.anim")));
  Memc<ImportAnimation> list;
  ASSERT_TRUE(Import(path("walk.anim"), nullptr, nullptr, list, {}, {}));
  ASSERT_EQ(list.elms(), 1);
  // The record takes the file's base name, without folder or extension.
  EXPECT_EQ(Narrow(list[0].name), "walk");
  ASSERT_EQ(list[0].animation.bones.elms(), 1);
  EXPECT_STREQ(list[0].animation.bones[0].name, "hip");

  // Without a list nothing is loaded; a file that does not read is false with its record left.
  EXPECT_FALSE(Import(path("walk.anim"), nullptr, nullptr, {}, {}, {}));
  EXPECT_FALSE(Import(path("missing.anim"), nullptr, nullptr, list, {}, {}));
  EXPECT_EQ(list.elms(), 1);
}

TEST_F(ImportEngineFiles, SkeletonFilesNeedASkeleton) {
  // Each pair is a bone's name and its parent's index, -1 for a root.
  ASSERT_TRUE(XNTest::TestSkeleton({{"root", -1}, {"arm", 0}}).save(path("rig.skel")));
  Skeleton s;
  // The file was saved as rig.skel; the upper-case extension must both pick the row and still lead
  // to that file.
  ASSERT_TRUE(Import(path("rig.SKEL"), nullptr, &s, {}, {}, {}));
  ASSERT_EQ(s.bones.elms(), 2);
  EXPECT_STREQ(s.bones[1].name, "arm");
  EXPECT_FALSE(Import(path("rig.skel"), nullptr, nullptr, {}, {}, {}));
}

TEST_F(ImportEngineFiles, MaterialFilesKeepOneSpecularValue) {
  Material stone;
  stone.specular = 0.4f;
  stone.color = Vec4(0.5f, 0.25f, 1, 0.75f);
  stone.ambient = Vec(0.1f, 0.2f, 0.3f);
  stone.reflection = 0.6f;
  stone.technique = 3;
  ASSERT_TRUE(stone.save(path("stone.mtrl")));
  Memc<ImportMaterial> list;
  ASSERT_TRUE(Import(path("stone.mtrl"), nullptr, nullptr, {}, list, {}));
  ASSERT_EQ(list.elms(), 1);
  const ImportMaterial &m = list[0];
  EXPECT_EQ(Narrow(m.texts[IMPORT_NAME]), "stone");
  // The engine material holds one float, which is spread over all three components.
  EXPECT_TRUE(m.specular == Vec(0.4f, 0.4f, 0.4f));
  EXPECT_TRUE(m.color == stone.color);
  EXPECT_TRUE(m.ambient == stone.ambient);
  EXPECT_EQ(m.reflection, 0.6f);
  EXPECT_EQ(m.technique, 3);
  for (Int t : {IMPORT_ALPHA_MAP, IMPORT_SPECULAR_MAP, IMPORT_SPARE_MAP0, IMPORT_SPARE_TEXT, IMPORT_SPARE_MAP1, IMPORT_SPARE_MAP2, IMPORT_SPARE_MAP3})
    EXPECT_EQ(m.texts[t].length(), 0) << t;
  EXPECT_FALSE(Import(path("stone.mtrl"), nullptr, nullptr, {}, {}, {}));
}

TEST_F(ImportEngineFiles, CopyToTakesTheLargestSpecularComponent) {
  ImportMaterial m;
  // The largest value sits in the middle, so taking the first or last component would be caught.
  // Three equal components, as a material file gives, come back as the same single value.
  m.specular = Vec(0.2f, 0.7f, 0.5f);
  m.cull = 0;
  m.technique = 2;
  m.color = Vec4(1, 0.5f, 0.25f, 0.5f);
  m.ambient = Vec(0.3f, 0.2f, 0.1f);
  m.glow = 0.9f;
  m.detail_power = 0.1f;
  Material out;
  m.copyTo(out);
  EXPECT_EQ(out.specular, 0.7f);
  EXPECT_EQ(out.cull, 0);
  EXPECT_EQ(out.technique, 2);
  EXPECT_TRUE(out.color == m.color);
  EXPECT_TRUE(out.ambient == m.ambient);
  EXPECT_EQ(out.glow, 0.9f);
  EXPECT_EQ(out.detail_power, 0.1f);
}

TEST_F(ImportEngineFiles, MeshPartsShareTheirMaterialRecord) {
  Material stone;
  ASSERT_TRUE(stone.save(path("stone.mtrl")));
  ASSERT_TRUE(XNTest::TestSkeleton({{"root", -1}}).save(path("rig.skel")));
  {
    // The scope ends the saved mesh and its material reference before the file is read back into a
    // new mesh.
    Mesh mesh;
    mesh.create(4);
    MaterialPtr shared(path("stone.mtrl"));
    ASSERT_TRUE(shared);
    // Parts 0 to 2 get the material and part 3 gets none, which is the -1 expected below.
    for (Int p = 0; p < 3; p++) mesh.parts[size_t(p)].setMaterial(shared);
    mesh.skeleton(Skeletons.require(path("rig.skel"), nullptr, false));
    ASSERT_TRUE(mesh.save(path("box.mesh")));
  }
  Mesh mesh;
  Skeleton skeleton;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  ASSERT_TRUE(Import(path("box.mesh"), &mesh, &skeleton, {}, materials, parts));
  ASSERT_EQ(materials.elms(), 1);
  // Here the name keeps the path's end with its extension, unlike the plain "stone" of a material
  // file imported directly.
  EXPECT_TRUE(Narrow(materials[0].texts[IMPORT_NAME]).ends_with("stone.mtrl"));
  ASSERT_EQ(parts.elms(), 4);
  EXPECT_EQ((std::vector<Int>{parts[0], parts[1], parts[2], parts[3]}), (std::vector<Int>{0, 0, 0, -1}));
  ASSERT_EQ(skeleton.bones.elms(), 1);  // copied out of the mesh's skeleton
  EXPECT_STREQ(skeleton.bones[0].name, "root");

  // A mesh file needs a mesh; part indexes alone are given without the records.
  EXPECT_FALSE(Import(path("box.mesh"), nullptr, nullptr, {}, materials, parts));
  ASSERT_TRUE(Import(path("box.mesh"), &mesh, nullptr, {}, {}, parts));
  // Still four, not eight: indexes from earlier calls do not pile up.
  EXPECT_EQ(parts.elms(), 4);
}
