#include <gtest/gtest.h>

#include <filesystem>

#include "ImportFiles.h"
#include "animation/Animation.h"
#include "animation/Skeleton.h"
#include "engine/animation/SkeletonSupport.h"
#include "file/TexturePath.h"
#include "import/RemoveNubBones.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"

using namespace XN;
using XNTest::Narrow;
using XNTest::TempFolder;

namespace {
// The model's folder "model/" holding wood.png, and "tex/" beside it holding wood.png too.
struct TextureFolders {
  TempFolder dir;
  std::string model = dir / "model/";
  TextureFolders() {
    std::filesystem::create_directories(dir / "model");
    std::filesystem::create_directories(dir / "tex");
    XNTest::WriteBytes(dir / "model/wood.png", {1});
    XNTest::WriteBytes(dir / "model/bark.png", {1});
    XNTest::WriteBytes(dir / "tex/wood.png", {1});
  }
};

std::string Resolved(const std::string &stored, const std::string &folder) {
  Str path = XNTest::Name(stored);
  ResolveTexturePath(path, XNTest::Name(folder));
  return Narrow(path);
}
}  // namespace

TEST(ImportTexturePath, FindsTheFileTheModelMeant) {
  TextureFolders f;
  const std::string tex = f.dir / "tex/wood.png";
  struct Case {
    std::string stored, expected;
  } cases[] = {
      {"", ""},
      {"C:\\Art\\wood.png", f.model + "wood.png"},       // a full Windows path: the model's folder
      {"..\\tex\\wood.png", tex},                         // relative to the model, '/' in the result
      {"../tex/wood.png", tex},                           // ".." resolved
      {"../other/bark.png", f.model + "bark.png"},        // not there: the base name beside the model
      {"Wood.PNG", f.model + "wood.png"},                 // the disk's letter case
      {"C:\\Art\\WOOD.png", f.model + "wood.png"},
      {tex, tex},                                         // an existing name never changes,
      {"C:\\Art\\none.png", "C:\\Art\\none.png"},         // nor one that is found nowhere
      {"../tex/none.png", "../tex/none.png"},
      {"none.png", "none.png"},                           // a bare name found nowhere
  };
  for (const Case &c : cases) EXPECT_EQ(Resolved(c.stored, f.model), c.expected) << c.stored;
  // The folder may be given with a Windows separator at its end.
  EXPECT_EQ(Resolved("wood.png", f.dir / "model\\"), f.model + "wood.png");
}

TEST(ImportTexturePath, FixPathsResolvesEveryMapButTheNameAndSpareText) {
  TextureFolders f;
  ImportMaterial m;
  for (Str &t : m.texts) t = u"C:\\Art\\wood.png";
  m.fixPaths(XNTest::Name(f.dir / "model"));  // without its separator
  for (Int i = 0; i < IMPORT_TEXTS; i++) {
    Bool kept = i == IMPORT_NAME || i == IMPORT_SPARE_TEXT;
    EXPECT_EQ(Narrow(m.texts[i]), kept ? "C:\\Art\\wood.png" : f.model + "wood.png") << "text " << i;
  }
}

namespace {
// A bone's name through the skeleton, for a vertex bone byte (0 none, b > 0 bone b - 1).
std::string NubVertexBone(const Skeleton &s, Byte b) { return b && b <= s.bones.elms() ? s.bones[b - 1].name : "(none)"; }

std::vector<std::string> NubTrackNames(const Animation &a) {
  std::vector<std::string> names;
  for (const AnimBone &b : a.bones) names.push_back(b.name);
  return names;
}
}  // namespace

TEST(ImportNubBones, ChildlessNubsGoWithTheirTracksAndTheMeshFollows) {
  Skeleton s = XNTest::TestSkeleton({{"Bip01", -1},
                                     {"HandNUB", 0},
                                     {"Finger", 1},
                                     {"Bip01 R Toe0Nub", 0},
                                     {"Nubbin", 0},
                                     {"Bip01 L Toe0nub", 4}});
  s.sortBones();
  std::vector<std::string> before;
  for (const SkelBone &b : s.bones) before.push_back(b.name);

  // One vertex per bone, each naming its bone.
  Mesh mesh;
  mesh.create(1);
  MeshBase &base = mesh.parts[0].base;
  base.create(s.bones.elms(), 0, 0, 0, VERTEX_BONES | VERTEX_WEIGHTS);
  for (Int i = 0; i < s.bones.elms(); i++) {
    base.bones[i] = VecB4(Byte(i + 1), 0, 0, 0);
    base.weights[i] = VecB4(255, 0, 0, 0);
  }
  mesh.skeleton(&s);

  Animation walk, run;
  for (CChar8 *name : {"Bip01", "bip01 r toe0nub", "Finger", "BIP01 L TOE0NUB", "Nubbin"}) walk.getBone(name);
  run.getBone("Bip01 R Toe0Nub");
  Animation *list[] = {&walk, nullptr, &run};
  RemoveNubBones(&mesh, s, Memp<Animation *>(list, 3));

  std::vector<std::string> after;
  for (const SkelBone &b : s.bones) after.push_back(b.name);
  EXPECT_EQ(XNTest::SortedJoined(after), "Bip01 Finger HandNUB Nubbin");  // a child keeps HandNUB
  EXPECT_EQ(NubTrackNames(walk), (std::vector<std::string>{"Bip01", "Finger", "Nubbin"}));
  EXPECT_TRUE(run.bones.elms() == 0);
  // Each vertex still names its bone; the removed bones' vertices name their parents.
  ASSERT_EQ(base.vertexCount, Int(before.size()));
  for (Int i = 0; i < base.vertexCount; i++) {
    std::string expected = before[size_t(i)] == "Bip01 R Toe0Nub" ? "Bip01" : before[size_t(i)] == "Bip01 L Toe0nub" ? "Nubbin" : before[size_t(i)];
    EXPECT_EQ(NubVertexBone(s, base.bones[i].x), expected) << before[size_t(i)];
  }
  EXPECT_TRUE(mesh.boneMap.same(s));

  // Without a mesh and animations only the skeleton changes; nothing is left to remove.
  RemoveNubBones(nullptr, s, Memp<Animation *>());
  EXPECT_EQ(s.bones.elms(), 4);
}
