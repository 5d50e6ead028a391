// The FBX bridge with the project's own plugin (tools/fbx/, the build's Bin/FBX.so) over FBX
// files the asset import library's exporter writes from scenes built in code
// (support/FBXScenes.h, reached through the library fbxlib/ builds), binary and ASCII.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "FBXImportOutputs.h"
#include "ImportFiles.h"
#include "animation/AnimatedSkeleton.h"
#include "animation/SkelAnim.h"
#include "file/DLL.h"
#include "geometry/Tri.h"
#include "platform/ExecutablePath.h"
#include "platform/PathSplit.h"
#include "support/FBXScenes.h"
#include "support/TestPaths.h"
#include "support/VecClose.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::FBXImportOutputs;
using XNTest::FBXScene;

// The asset import library (Debian's 5.2.5) leaks its FBX parser's objects when a file fails to
// read, about 37 KB a file: the tests of cut files below would fail on the leak report for memory
// that is not ours to free. Read by the leak checker at the end of an AddressSanitizer run.
extern "C" const char *__lsan_default_suppressions() { return "leak:libassimp.so\n"; }

namespace {
// The plugin, bound once for the suites.
FBXLibrary &FBXPluginLibrary() {
  static FBXLibrary library{Str(XNTest::FBXPlugin)};
  return library;
}

// The scene's file, from the scene writer's library beside the test executables.
std::vector<unsigned char> FBXFixture(FBXScene scene, bool ascii) {
  using Write = size_t (*)(int scene, int ascii, unsigned char *out, size_t room);
  // Never deleted: the writer keeps the asset import library mapped until the process ends, so
  // the leak checker can still name that library's frames at exit (the suppression above).
  static DLL &writer = *new DLL;
  static const Write write = writer.load(PathParent(ExecutablePath()) + u"/" + Str(XN_TEST_FBX_SCENES))
                                 ? reinterpret_cast<Write>(writer.getFunc("XNTestFBXSceneFile"))
                                 : nullptr;
  if (!write) {
    ADD_FAILURE() << "no FBX scene writer " << XN_TEST_FBX_SCENES;
    return {};
  }
  std::vector<unsigned char> file(write(int(scene), ascii, nullptr, 0));
  EXPECT_FALSE(file.empty()) << "the FBX export failed";
  write(int(scene), ascii, file.data(), file.size());
  return file;
}

// The scene's file written into the folder and imported with every output.
struct FBXPluginImport : FBXImportOutputs {
  XNTest::TempFolder dir;
  Bool ok = false;
  FBXPluginImport(FBXScene scene, bool ascii) {
    const std::vector<unsigned char> file = FBXFixture(scene, ascii);
    ok = import(FBXPluginLibrary(), dir.file(ascii ? "ascii.fbx" : "binary.fbx", std::vector<Byte>(file.begin(), file.end())));
  }
};

// The weight of bone byte `bone` in vertex v (0 when it is not there).
Flt FBXVertexWeight(const MeshBase &b, Int v, Int bone) {
  Int w = 0;
  for (Int i = 0; i < 4; i++)
    if ((&b.bones[v].x)[i] == bone) w += (&b.weights[v].x)[i];
  return Flt(w) / 255;
}

// The strip's mesh posed by the animation at time (seconds) where the scene puts it: Bone1's turn
// (support/FBXScenes.h) in the scene's axes (x mirrored back), raised by raise in y, mirrored
// again.
void ExpectFBXStripPosed(const FBXImportOutputs &r, const ImportAnimation &bend, Flt time, Flt raise) {
  SCOPED_TRACE(time);
  const MeshBase &b = r.mesh.parts[0].base;
  const Int bone1 = r.skeleton.findBoneI("Bone1");
  AnimatedSkeleton pose;
  pose.create(&r.skeleton, 1, Matrix().identity());
  SkelAnim skel_anim(r.skeleton, bend.animation);
  pose.clear();
  pose.animate(skel_anim, time, 1);
  pose.updateMatrix(Matrix().identity());
  MeshBase posed(b, 0xFFFFFFFF);
  posed.animate(pose);
  for (Int v = 0; v < b.vertexCount; v++) {
    const float at[3] = {-b.position[v].x, b.position[v].y, b.position[v].z};
    float want[3];
    XNTest::FBXStripPose(time, FBXVertexWeight(b, v, bone1 + 1), at, want);
    XNTest::ExpectVecClose(posed.position[v], Vec(-want[0], want[1] + raise, want[2]), "posed", 1e-4f);
  }
}
}  // namespace

// The cube: 12 triangles in two parts with the materials "Red" and "Blue" (their colours, part
// materials 0 and 1), the corners mirrored in x into the engine's axes, each triangle's normals
// along its face.
TEST(ImportFBXPlugin, TheCubeKeepsItsPartsAndMaterials) {
  for (bool ascii : {false, true}) {
    SCOPED_TRACE(ascii ? "ASCII" : "binary");
    FBXPluginImport r(FBXScene::Cube, ascii);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(XNTest::MeshTris(r.mesh), 12);
    ASSERT_EQ(r.mesh.parts.size(), 2u);
    EXPECT_EQ(std::vector<Int>(r.parts.begin(), r.parts.end()), (std::vector<Int>{0, 1}));
    ASSERT_EQ(r.materials.elms(), 2);
    EXPECT_EQ(XNTest::Narrow(r.materials[0].texts[IMPORT_NAME]), "Red");
    EXPECT_EQ(XNTest::Narrow(r.materials[1].texts[IMPORT_NAME]), "Blue");
    EXPECT_EQ(r.materials[0].color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(r.materials[1].color, Vec4(0, 0, 1, 1));
    for (const MeshPart &part : r.mesh.parts) {
      const MeshBase &b = part.base;
      EXPECT_EQ(b.triCount, 6);
      XNTest::ExpectFaceNormals(b);
      for (Int v = 0; v < b.vertexCount; v++) {
        const Vec &p = b.position[v];
        EXPECT_TRUE(p.x >= -1 && p.x <= 0 && p.y >= 0 && p.y <= 1 && p.z >= 0 && p.z <= 1) << p.x << " " << p.y << " " << p.z;
      }
    }
    EXPECT_EQ(r.skeleton.bones.elms(), 0);
    EXPECT_EQ(r.animations.elms(), 0);
  }
}

// The strip: two bones, every vertex's weights summing to 255, the animation 1 s long at 30
// frames a second, and the mesh posed by it at 0.5 s where the scene puts it.
TEST(ImportFBXPlugin, TheSkinnedStripBendsAsTheScene) {
  for (bool ascii : {false, true}) {
    SCOPED_TRACE(ascii ? "ASCII" : "binary");
    FBXPluginImport r(FBXScene::Strip, ascii);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.skeleton.bones.elms(), 2);
    const Int bone1 = r.skeleton.findBoneI("Bone1");
    ASSERT_GE(bone1, 0);
    EXPECT_EQ(r.skeleton.bones[bone1].parent, r.skeleton.findBoneI("Bone0"));
    ASSERT_EQ(r.mesh.parts.size(), 1u);
    const MeshBase &b = r.mesh.parts[0].base;
    EXPECT_EQ(b.triCount, 8);
    ASSERT_NE(b.weights, nullptr);
    for (Int v = 0; v < b.vertexCount; v++) EXPECT_EQ(Int(b.weights[v].x) + b.weights[v].y + b.weights[v].z + b.weights[v].w, 255) << v;

    ASSERT_EQ(r.animations.elms(), 1);
    const ImportAnimation &bend = r.animations[0];
    EXPECT_EQ(XNTest::Narrow(bend.name), "Bend");
    EXPECT_EQ(bend.fps, 30);
    EXPECT_FLOAT_EQ(bend.animation.length, 1);
    ExpectFBXStripPosed(r, bend, 0.5f, 0);
  }
}

// The strip bound straight while its bones' nodes rest raised and bent: the skeleton is where the
// skin binds the bones (the mesh as modelled lies on it), and the animation poses the mesh where
// the scene does, Bone0 kept at its rest 0.3 higher although no channel moves it.
TEST(ImportFBXPlugin, TheSkeletonIsWhereTheSkinBindsIt) {
  for (bool ascii : {false, true}) {
    SCOPED_TRACE(ascii ? "ASCII" : "binary");
    FBXPluginImport r(FBXScene::BoundStrip, ascii);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.skeleton.bones.elms(), 2);
    const Int bone0 = r.skeleton.findBoneI("Bone0"), bone1 = r.skeleton.findBoneI("Bone1");
    ASSERT_TRUE(bone0 >= 0 && bone1 >= 0);
    XNTest::ExpectVecClose(r.skeleton.bones[bone0].pos, Vec(0, 0, 0), "Bone0");
    XNTest::ExpectVecClose(r.skeleton.bones[bone1].pos, Vec(-1, 0, 0), "Bone1");
    for (Int i : {bone0, bone1}) {
      XNTest::ExpectVecClose(r.skeleton.bones[i].dir, Vec(-1, 0, 0), "direction");
      XNTest::ExpectVecClose(r.skeleton.bones[i].perp, Vec(0, 1, 0), "perpendicular");
    }
    ASSERT_EQ(r.animations.elms(), 1);
    for (Flt time : {0.0f, 0.5f, 1.0f}) ExpectFBXStripPosed(r, r.animations[0], time, 0.3f);
  }
}

// Polygons of five, six and eight corners (the last concave, starting at a reflex corner) split
// into n - 2 triangles over their own corners, every one facing the polygon's way, together
// covering the polygon's area.
TEST(ImportFBXPlugin, LargerPolygonsSplitIntoTrianglesCoveringThem) {
  const std::vector<XNTest::FBXPolygon> polygons = XNTest::FBXScenePolygonList();
  for (bool ascii : {false, true}) {
    SCOPED_TRACE(ascii ? "ASCII" : "binary");
    FBXPluginImport r(FBXScene::Polygons, ascii);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.mesh.parts.size(), polygons.size());
    for (size_t p = 0; p < polygons.size(); p++) {
      const XNTest::FBXPolygon &polygon = polygons[p];
      SCOPED_TRACE(polygon.name);
      const MeshBase &b = r.mesh.parts[p].base;
      EXPECT_STREQ(r.mesh.parts[p].name, polygon.name);
      const Int corners = Int(polygon.outline.size());
      ASSERT_EQ(b.triCount, corners - 2);
      EXPECT_EQ(b.vertexCount, corners);
      // The polygon in the engine's axes (x mirrored): its corners, normal and area.
      std::vector<Vec> at;
      for (const auto &o : polygon.outline) {
        const std::array<float, 3> c = XNTest::FBXPolygonCorner(polygon, o);
        at.push_back(Vec(-c[0], c[1], c[2]));
      }
      const Vec u(-polygon.u[0], polygon.u[1], polygon.u[2]), v(-polygon.v[0], polygon.v[1], polygon.v[2]);
      const Vec normal = -Cross(u, v);
      Flt area = 0;
      for (Int k = 0; k < corners; k++) {
        const auto &a = polygon.outline[size_t(k)], &n = polygon.outline[size_t((k + 1) % corners)];
        area += (a[0] * n[1] - n[0] * a[1]) / 2;
      }
      Flt covered = 0;
      for (Int t = 0; t < b.triCount; t++) {
        const VecI &f = b.triVertices[t];
        for (Int c : {f.x, f.y, f.z})
          EXPECT_TRUE(std::any_of(at.begin(), at.end(), [&](const Vec &q) { return Dist(q, b.position[c]) < 1e-5f; })) << t;
        const Vec twice = GetNormalU(b.position[f.x], b.position[f.y], b.position[f.z]);
        EXPECT_GT(Dot(twice, normal), 0.999f * twice.length()) << "triangle " << t << " faces away";
        covered += twice.length() / 2;
      }
      EXPECT_NEAR(covered, area, 1e-5f);
    }
  }
}

// Both forms of a scene give the same mesh, skeleton and animation.
TEST(ImportFBXPlugin, BinaryAndASCIIReadAlike) {
  for (FBXScene scene : {FBXScene::Cube, FBXScene::Strip}) {
    FBXPluginImport binary(scene, false), ascii(scene, true);
    ASSERT_TRUE(binary.ok && ascii.ok);
    ASSERT_EQ(binary.mesh.parts.size(), ascii.mesh.parts.size());
    for (size_t p = 0; p < binary.mesh.parts.size(); p++) {
      const MeshBase &a = binary.mesh.parts[p].base, &b = ascii.mesh.parts[p].base;
      ASSERT_EQ(a.vertexCount, b.vertexCount);
      ASSERT_EQ(a.triCount, b.triCount);
      EXPECT_EQ(a.flag(), b.flag());
      for (Int v = 0; v < a.vertexCount; v++) {
        XNTest::ExpectVecClose(a.position[v], b.position[v], "position");
        if (a.weights && b.weights) {
          EXPECT_EQ(XNTest::ToInts(a.weights[v]), XNTest::ToInts(b.weights[v]));
        }
      }
      for (Int t = 0; t < a.triCount; t++) EXPECT_EQ(XNTest::ToInts(a.triVertices[t]), XNTest::ToInts(b.triVertices[t]));
    }
    ASSERT_EQ(binary.skeleton.bones.elms(), ascii.skeleton.bones.elms());
    for (Int i = 0; i < binary.skeleton.bones.elms(); i++) XNTest::ExpectVecClose(binary.skeleton.bones[i].pos, ascii.skeleton.bones[i].pos, "bone");
    ASSERT_EQ(binary.animations.elms(), ascii.animations.elms());
    for (Int i = 0; i < binary.animations.elms(); i++) {
      EXPECT_EQ(binary.animations[i].fps, ascii.animations[i].fps);
      ASSERT_EQ(binary.animations[i].animation.bones.elms(), ascii.animations[i].animation.bones.elms());
      EXPECT_EQ(binary.animations[i].animation.bones[0].keys.orns.elms(), ascii.animations[i].animation.bones[0].keys.orns.elms());
    }
  }
}

// A missing file, an empty one and FBX files cut in half are false with the outputs cleared.
TEST(ImportFBXPlugin, AFileThatDoesNotReadIsFalse) {
  XNTest::TempFolder dir;
  std::vector<Str> names = {dir.file("empty.fbx", {}), Str(u"/nonexistent/model.fbx")};
  for (bool ascii : {false, true}) {
    std::vector<unsigned char> file = FBXFixture(FBXScene::Strip, ascii);
    file.resize(file.size() / 2);
    names.push_back(dir.file(ascii ? "cut-ascii.fbx" : "cut-binary.fbx", std::vector<Byte>(file.begin(), file.end())));
  }
  for (const Str &name : names) {
    FBXImportOutputs out;
    EXPECT_FALSE(out.import(FBXPluginLibrary(), name)) << XNTest::Narrow(name);
    EXPECT_TRUE(out.empty()) << XNTest::Narrow(name);
  }
}
