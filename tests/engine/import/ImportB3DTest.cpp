#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ImportFiles.h"
#include "animation/Skeleton.h"
#include "import/Import.h"
#include "import/ImportB3D.h"
#include "memory/Memc.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "support/ChunksB3D.h"
#include "support/RandomB3D.h"

using namespace XN;
using XNTest::Narrow;

namespace {
// A B3D file written into a folder and imported with every output.
struct ImportB3DRun : XNTest::ImportSkinnedRun {
  explicit ImportB3DRun(const XNTest::Bytes &file) : ImportSkinnedRun(ImportB3D, "b3d", file) {}
  ImportB3DRun(const XNTest::Bytes &file, const XNTest::TempFolder &folder) : ImportSkinnedRun(ImportB3D, "b3d", file, folder) {}
};

Bool NearB3D(const Vec &a, const Vec &b) { return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f; }

// Whether the part has a vertex at p.
Bool HasVertexB3D(const MeshBase &b, const Vec &p) {
  for (Int v = 0; v < b.vertexCount; v++)
    if (NearB3D(b.position[v], p)) return true;
  return false;
}

// Every byte of the parts (names, arrays with NaN bits as they are, triangles), the part
// materials and the skeleton's bone names, in order.
std::vector<Byte> PartBytesB3D(const ImportB3DRun &run) {
  std::vector<Byte> out;
  auto add = [&](const void *p, size_t n) {
    if (p) out.insert(out.end(), static_cast<const Byte *>(p), static_cast<const Byte *>(p) + n);
  };
  for (const MeshPart &part : run.mesh.parts) {
    const MeshBase &b = part.base;
    const UInt flag = b.flag();
    add(part.name, sizeof(part.name));
    add(&flag, 4);
    add(&b.vertexCount, 4);
    add(&b.triCount, 4);
    const size_t n = size_t(b.vertexCount);
    for (const void *p : {static_cast<const void *>(b.position), static_cast<const void *>(b.normal)}) add(p, n * sizeof(Vec));
    for (const void *p : {static_cast<const void *>(b.uv0), static_cast<const void *>(b.uv1)}) add(p, n * sizeof(Vec2));
    for (const void *p : {static_cast<const void *>(b.bones), static_cast<const void *>(b.weights)}) add(p, n * sizeof(VecB4));
    add(b.triVertices, size_t(b.triCount) * sizeof(VecI));
  }
  for (Int m : run.partMaterials()) add(&m, 4);
  for (const SkelBone &bone : run.skeleton.bones) add(bone.name, sizeof(bone.name));
  return out;
}

const std::vector<Vec> QuadB3D = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)};

// A root holding a quad's mesh, with the bone "hip" (weights on vertices 0 and 1, and on a
// vertex the mesh lacks) and under it "knee" one unit up (weights on 2 and 3): hip has rotation
// keys at frames 0 and 30 (the rest rotation, then a quarter turn), knee position keys; the
// root's sub-chunks end with anim.
XNTest::Bytes SkinnedB3D(std::vector<XNTest::ChunkB3D> anim) {
  Quaternion quarter;
  quarter.setRotateZ(1.5707964f);
  XNTest::ChunkB3D knee = XNTest::NodeB3D("knee", {XNTest::BoneB3D({{2, 1}, {3, 1}}), XNTest::KeysB3D(1, {{0, Vec(0, 1, 0)}, {30, Vec(0, 2, 0)}})}, Vec(0, 1, 0));
  XNTest::ChunkB3D hip = XNTest::NodeB3D("hip", {XNTest::BoneB3D({{0, 1}, {1, 1}, {99, 1}}), XNTest::KeysB3D(4, {{0}, {30, Vec(0, 0, 0), quarter}}), knee});
  std::vector<XNTest::ChunkB3D> root = {XNTest::MeshB3D(-1, {XNTest::VrtsB3D(QuadB3D), XNTest::TrisB3D(-1, {VecI(0, 1, 2), VecI(0, 2, 3)})}), hip};
  root.insert(root.end(), anim.begin(), anim.end());
  return XNTest::FileB3D({XNTest::NodeB3D("root", root)});
}
}  // namespace

TEST(ImportB3D, BrushesGiveMaterialsWithTheLightMapSecond) {
  XNTest::Bytes file = XNTest::FileB3D({XNTest::TexsB3D({{"wall_LM.png", 1}, {"brick.png", 1}, {"glass.png", 3}, {"lightmap.png", 1}}),
                        XNTest::BrusB3D(2, {{"lit", Vec4(1, 0.5f, 0.25f, 1), 0.5f, 16, {0, 1}},
                                    {"bright", Vec4(1, 1, 1, 1), 0, 1, {1, 3}},
                                    {"glass", Vec4(0, 0, 1, 1), 0, 0, {2, 7}},
                                    {"none", Vec4(1, 1, 1, 1), 0, 0, {-1, 4}}})});
  ImportB3DRun run(file);
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.materials.elms(), 4);
  const ImportMaterial &lit = run.materials[0], &bright = run.materials[1], &glass = run.materials[2], &none = run.materials[3];
  // "lm" in the first name, none of the five texts in the second: the two swap.
  EXPECT_EQ(Narrow(lit.texts[IMPORT_COLOR_MAP]), "brick.png");
  EXPECT_EQ(Narrow(lit.texts[IMPORT_LIGHT_MAP]), "wall_LM.png");
  EXPECT_EQ(lit.cull, 0);  // fx 16
  EXPECT_TRUE(lit.color == Vec4(1, 0.5f, 0.25f, 1));
  EXPECT_TRUE(lit.specular == Vec(0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(lit.ambient == Vec(0, 0, 0));
  EXPECT_EQ(Narrow(lit.texts[IMPORT_NAME]), "lit");
  // fx 1: full bright; a light map already second stays second.
  EXPECT_TRUE(bright.ambient == Vec(1, 1, 1));
  EXPECT_EQ(bright.cull, 1);
  EXPECT_EQ(Narrow(bright.texts[IMPORT_COLOR_MAP]), "brick.png");
  EXPECT_EQ(Narrow(bright.texts[IMPORT_LIGHT_MAP]), "lightmap.png");
  // An alpha texture first: blended, alpha 0.9; the id beyond the textures is dropped.
  EXPECT_EQ(glass.technique, 1);
  EXPECT_FLOAT_EQ(glass.color.w, 0.9f);
  EXPECT_EQ(Narrow(glass.texts[IMPORT_LIGHT_MAP]), "");
  EXPECT_EQ(Narrow(none.texts[IMPORT_COLOR_MAP]), "");
  EXPECT_EQ(run.mesh.partCount(), 0);
  EXPECT_EQ(run.skeleton.bones.elms(), 0);
}

// Texture names shared by several brushes resolve against the model's folder for each of them,
// as ImportMaterial::fixPaths resolves them.
TEST(ImportB3D, TextureNamesResolveAgainstTheModelsFolder) {
  XNTest::TempFolder dir;
  XNTest::WriteBytes(dir / "wood.png", {1});
  const XNTest::Bytes file = XNTest::FileB3D({XNTest::TexsB3D({{"WOOD.png"}, {"C:\\Art\\wood.png"}, {"none.png"}}),
                                              XNTest::BrusB3D(2, {{"a", Vec4(1, 1, 1, 1), 0, 0, {0, 1}}, {"b", Vec4(1, 1, 1, 1), 0, 0, {2, 0}}, {"c", Vec4(1, 1, 1, 1), 0, 0, {1, 2}}})});
  Memc<ImportMaterial> materials;
  ASSERT_TRUE(ImportB3D(dir.file("model.b3d", file), nullptr, nullptr, nullptr, materials, {}));
  ASSERT_EQ(materials.elms(), 3);
  const std::string wood = dir / "wood.png";
  const std::string expected[3][2] = {{wood, wood}, {"none.png", wood}, {wood, "none.png"}};
  for (Int i = 0; i < 3; i++) {
    EXPECT_EQ(Narrow(materials[i].texts[IMPORT_COLOR_MAP]), expected[i][0]) << i;
    EXPECT_EQ(Narrow(materials[i].texts[IMPORT_LIGHT_MAP]), expected[i][1]) << i;
  }
}

TEST(ImportB3D, NodeTransformsReachTheirChildren) {
  XNTest::ChunkB3D child = XNTest::NodeB3D("child", {XNTest::MeshB3D(-1, {XNTest::VrtsB3D({Vec(0, 1, 0), Vec(0, 0, 1), Vec(1, 1, 1)}), XNTest::TrisB3D(0, {VecI(0, 1, 2)})})}, Vec(1, 0, 0));
  XNTest::ChunkB3D parent = XNTest::NodeB3D("parent", {XNTest::MeshB3D(-1, {XNTest::VrtsB3D({Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)}), XNTest::TrisB3D(5, {VecI(0, 1, 2)})}), child},
                            Vec(0, 0, 0), Vec(2, 2, 2));
  ImportB3DRun run(XNTest::FileB3D({XNTest::BrusB3D(0, {{"b"}}), parent}));
  ASSERT_EQ(run.mesh.partCount(), 2);
  EXPECT_STREQ(run.mesh.parts[0].name, "parent");
  EXPECT_STREQ(run.mesh.parts[1].name, "child");
  EXPECT_EQ(run.partMaterials(), (std::vector<Int>{-1, 0}));  // brush 5 is not there
  const MeshBase &p = run.mesh.parts[0].base, &c = run.mesh.parts[1].base;
  for (const Vec &v : {Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2)}) EXPECT_TRUE(HasVertexB3D(p, v));
  // The child's offset and geometry are both doubled.
  for (const Vec &v : {Vec(2, 2, 0), Vec(2, 0, 2), Vec(4, 2, 2)}) EXPECT_TRUE(HasVertexB3D(c, v));
  ASSERT_NE(c.normal, nullptr);  // computed: the file has none
  EXPECT_TRUE(run.mesh.box.max == Vec(4, 2, 2));
}

TEST(ImportB3D, TriangleGroupsSplitTheVerticesAndCoordinateSetsSwapForTheTexture) {
  std::vector<Vec2> first = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}, second = {Vec2(5, 5), Vec2(6, 5), Vec2(6, 6), Vec2(5, 6)};
  // Group 0 (brush 0: its first texture on set 1) and group 1 (brush 1: a plain texture), and
  // triangles naming missing vertices at both ends, which are dropped.
  XNTest::ChunkB3D mesh = XNTest::MeshB3D(-1, {XNTest::VrtsB3D(QuadB3D, {}, {first, second}, 3),
                               XNTest::TrisB3D(0, {VecI(0, 1, 2), VecI(0, 1, 4), VecI(-1, 1, 2), VecI(0, 0x7FFFFFFF, 2)}), XNTest::TrisB3D(1, {VecI(0, 2, 3)})});
  ImportB3DRun run(XNTest::FileB3D({XNTest::TexsB3D({{"second.png", 0x10001}, {"plain.png", 1}}), XNTest::BrusB3D(1, {{"a", Vec4(1, 1, 1, 1), 0, 0, {0}}, {"b", Vec4(1, 1, 1, 1), 0, 0, {1}}}),
                            XNTest::NodeB3D("n", {mesh})}));
  ASSERT_EQ(run.mesh.partCount(), 2);
  EXPECT_EQ(run.partMaterials(), (std::vector<Int>{0, 1}));
  const MeshBase &a = run.mesh.parts[0].base, &b = run.mesh.parts[1].base;
  EXPECT_EQ(a.triCount, 1);
  EXPECT_EQ(a.vertexCount, 3);  // 0, 1, 2
  EXPECT_EQ(b.vertexCount, 3);  // 0, 2, 3
  EXPECT_FALSE(HasVertexB3D(a, Vec(0, 1, 0)));
  EXPECT_FALSE(HasVertexB3D(b, Vec(1, 0, 0)));
  ASSERT_TRUE(a.uv0 && a.uv1 && b.uv0 && b.uv1);
  for (Int v = 0; v < 3; v++) {
    EXPECT_GE(a.uv0[v].x, 5) << v;  // the file's second set
    EXPECT_LE(a.uv1[v].x, 1) << v;
    EXPECT_LE(b.uv0[v].x, 1) << v;
  }
}

TEST(ImportB3D, BonesMakeTheSkeletonSkinAndAnimation) {
  ImportB3DRun run(SkinnedB3D({XNTest::AnimB3D(30, 30)}));
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.skeleton.bones.elms(), 2);
  const SkelBone &hip = run.skeleton.bones[0], &knee = run.skeleton.bones[1];
  EXPECT_STREQ(hip.name, "hip");
  EXPECT_STREQ(knee.name, "knee");
  EXPECT_EQ(knee.parent, 0);
  EXPECT_TRUE(NearB3D(knee.pos, Vec(0, 1, 0)));
  EXPECT_TRUE(NearB3D(hip.dir, Vec(0, 1, 0)));    // the node's y axis
  EXPECT_TRUE(NearB3D(hip.perp, Vec(0, 0, -1)));  // its -z axis
  // The skin: the lower vertices on hip (bone byte 1), the upper ones on knee (2).
  const MeshBase &b = run.mesh.parts[0].base;
  ASSERT_TRUE(b.bones && b.weights);
  for (Int v = 0; v < b.vertexCount; v++) {
    EXPECT_EQ(b.bones[v].x, b.position[v].y > 0.5f ? 2 : 1) << v;
    EXPECT_EQ(b.weights[v].x, 255) << v;
  }
  // Frames 0 and 30 at 30 fps: one second.
  const Animation &a = run.animation.animation;
  EXPECT_FLOAT_EQ(run.animation.fps, 30);
  EXPECT_FLOAT_EQ(a.length, 1);
  ASSERT_EQ(a.bones.elms(), 2);
  const AnimKeys &turn = a.bones[0].keys;
  ASSERT_EQ(turn.orns.elms(), 2);
  EXPECT_FLOAT_EQ(turn.orns[1].time, 1);
  // At the rest rotation the key is the bone's own orientation; the quarter turn about z turns it.
  EXPECT_TRUE(NearB3D(turn.orns[0].orn.dir, hip.dir));
  EXPECT_TRUE(NearB3D(turn.orns[0].orn.perp, hip.perp));
  EXPECT_LT(Dot(turn.orns[1].orn.dir, hip.dir), 0.01f);
  EXPECT_TRUE(NearB3D(turn.orns[1].orn.perp, hip.perp));
  const AnimKeys &move = a.bones[1].keys;
  ASSERT_EQ(move.poss.elms(), 2);
  EXPECT_TRUE(NearB3D(move.poss[0].pos, Vec(0, 0, 0)));  // the rest position moves nothing
  EXPECT_GT(move.poss[1].pos.length(), 0.99f);

  // Without "ANIM" the times stay in frames; an fps of 0 is taken as 60.
  ImportB3DRun frames(SkinnedB3D({}));
  EXPECT_FLOAT_EQ(frames.animation.fps, 0);
  EXPECT_FLOAT_EQ(frames.animation.animation.length, 30);
  EXPECT_FLOAT_EQ(frames.animation.animation.bones[0].keys.orns[1].time, 30);
  ImportB3DRun sixty(SkinnedB3D({XNTest::AnimB3D(30, 0)}));
  EXPECT_FLOAT_EQ(sixty.animation.fps, 60);
  EXPECT_FLOAT_EQ(sixty.animation.animation.length, 0.5f);
}

TEST(ImportB3D, FilesWithoutBonesAndFilesThatAreNotB3D) {
  XNTest::Bytes plain = XNTest::FileB3D({XNTest::NodeB3D("n", {XNTest::MeshB3D(-1, {XNTest::VrtsB3D(QuadB3D), XNTest::TrisB3D(-1, {VecI(0, 1, 2)})})})});
  ImportB3DRun run(plain);
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(run.skeleton.bones.elms(), 0);
  EXPECT_EQ(run.animation.animation.bones.elms(), 0);
  EXPECT_EQ(run.mesh.parts[0].base.bones, nullptr);
  // The front-end removes the empty animation.
  Memc<ImportAnimation> animations;
  Mesh mesh;
  EXPECT_TRUE(Import(run.dir.file("m.B3D", plain), &mesh, nullptr, animations, {}, {}));
  EXPECT_EQ(mesh.partCount(), 1);
  EXPECT_EQ(animations.elms(), 0);
  EXPECT_TRUE(Import(run.dir.file("s.b3d", SkinnedB3D({XNTest::AnimB3D(30, 30)})), nullptr, nullptr, animations, {}, {}));
  EXPECT_EQ(animations.elms(), 1);

  XNTest::Bytes other = plain;
  other[0] = 'X';
  ImportB3DRun wrong(other);
  EXPECT_FALSE(wrong.ok);
  EXPECT_TRUE(wrong.empty());
  EXPECT_FALSE(ImportB3D(XNTest::Name(run.dir / "none.b3d"), &mesh, nullptr, nullptr, {}, {}));
  EXPECT_EQ(mesh.partCount(), 0);
}

TEST(ImportB3D, MoreThan254BonesAreRefused) {
  auto chain = [](Int bones) {
    std::vector<XNTest::ChunkB3D> nodes;
    for (Int i = 0; i < bones; i++) nodes.push_back(XNTest::NodeB3D("b" + std::to_string(i), {XNTest::BoneB3D({{0, 1}})}));
    nodes.insert(nodes.begin(), XNTest::MeshB3D(-1, {XNTest::VrtsB3D(QuadB3D), XNTest::TrisB3D(-1, {VecI(0, 1, 2)})}));
    return XNTest::FileB3D({XNTest::NodeB3D("root", nodes)});
  };
  ImportB3DRun most(chain(254));
  EXPECT_TRUE(most.ok);
  EXPECT_EQ(most.skeleton.bones.elms(), 254);
  ImportB3DRun over(chain(255));
  EXPECT_FALSE(over.ok);
  EXPECT_TRUE(over.empty());
}

TEST(ImportB3D, BadChunksReadNothingOutside) {
  const XNTest::Bytes whole = SkinnedB3D({XNTest::AnimB3D(30, 30)});
  const XNTest::Bytes textured = XNTest::FileB3D({XNTest::TexsB3D({{"a.png"}}), XNTest::BrusB3D(1, {{"b", Vec4(1, 1, 1, 1), 0, 0, {0}}})});
  // Every cut reads what it holds, never more than the whole file.
  const XNTest::TempFolder cuts;
  for (const XNTest::Bytes *file : {&whole, &textured})
    for (size_t n = 0; n < file->size(); n++) {
      ImportB3DRun cut(XNTest::Bytes(file->begin(), file->begin() + long(n)), cuts);
      EXPECT_EQ(cut.ok, n >= 4) << n;
      EXPECT_LE(XNTest::MeshTris(cut.mesh), 2) << n;
      EXPECT_LE(cut.skeleton.bones.elms(), 2) << n;
    }
  // The root node's length (at byte 16): 0 leaves no room for the node's fields; negative
  // lengths and one beyond the file end the reading.
  for (UInt length : {0u, 0xFFFFFFFFu, 0x80000000u, UInt(whole.size())}) {
    XNTest::Bytes bad = whole;
    std::memcpy(&bad[16], &length, 4);
    ImportB3DRun run(bad);
    EXPECT_TRUE(run.ok) << length;
    EXPECT_EQ(run.mesh.partCount(), 0) << length;
  }
  // Counts of 2^31: a vertex set count, a brush's texture count.
  XNTest::Bytes huge_sets = XNTest::FileB3D({XNTest::NodeB3D("n", {XNTest::MeshB3D(-1, {XNTest::ChunkB3D{"VRTS", XNTest::ByteWriter().i32(0).i32(0x7FFFFFFF).i32(2).flts({0, 0, 0}).b, {}}})})});
  ImportB3DRun sets(huge_sets);
  EXPECT_TRUE(sets.ok);
  EXPECT_EQ(sets.mesh.partCount(), 0);
  ImportB3DRun brushes(XNTest::FileB3D({XNTest::TexsB3D({{"a.png"}}), XNTest::BrusB3D(0x7FFFFFFF, {{"b"}})}));
  EXPECT_TRUE(brushes.ok);
  EXPECT_EQ(brushes.materials.elms(), 0);
}

// Parts are made quicker when every triangle names vertices the mesh has (copied as they are),
// every vertex is used (numbers unchanged) and no vertex has more than four weights (grouped
// four to a vertex): random models with a vertex nothing names, a triangle naming missing
// vertices, or that vertex named by more than four weights added, which take the general ways,
// give the same bytes.
TEST(ImportB3D, UnusedVerticesAndDroppedTrianglesChangeNoByte) {
  Int parts = 0;
  const XNTest::TempFolder files;
  for (unsigned seed = 0; seed < 100; seed++) {
    ImportB3DRun plain(XNTest::RandomB3D(seed).file(), files);
    ASSERT_TRUE(plain.ok) << seed;
    const std::vector<Byte> expected = PartBytesB3D(plain);
    parts += plain.mesh.partCount();
    for (XNTest::RandomB3DVariation variation :
         {XNTest::RandomB3DVariation{true, false, false}, {false, true, false}, {true, true, false}, {true, false, true}}) {
      ImportB3DRun varied(XNTest::RandomB3D(seed, variation).file(), files);
      EXPECT_TRUE(varied.ok);
      EXPECT_EQ(PartBytesB3D(varied), expected)
          << seed << " " << variation.unused_vertex << variation.missing_vertex_triangle << variation.crowded_unused_vertex;
    }
  }
  EXPECT_GT(parts, 500) << parts;
}

// A vertex with more than four weights packs them all: one whose bones a and b have many small
// weights each packs as one with a half on each (6 weights, 260 and 512, which a byte count
// would take for 4 and 0), and the other vertices pack as before.
TEST(ImportB3D, VerticesWithMoreThanFourWeightsPackThemAll) {
  auto file = [](Int crowded) {
    std::vector<std::pair<Int, Flt>> a = {{0, 0.5f}, {1, 0.25f}, {2, 1}, {4, 0.125f}}, b = {{0, 0.5f}, {1, 0.75f}, {3, 1}, {4, 0.875f}};
    for (Int i = 0; i < (crowded ? crowded / 2 : 1); i++) {
      a.push_back({5, crowded ? 0.01f : 0.5f});
      b.push_back({5, crowded ? 0.01f : 0.5f});
    }
    std::vector<Vec> points = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(2, 0, 0), Vec(3, 0, 0), Vec(2, 1, 0)};
    XNTest::ChunkB3D mesh = XNTest::MeshB3D(-1, {XNTest::VrtsB3D(points), XNTest::TrisB3D(-1, {VecI(0, 1, 2), VecI(3, 4, 5)})});
    return XNTest::FileB3D({XNTest::NodeB3D("root", {mesh, XNTest::NodeB3D("a", {XNTest::BoneB3D(a)}), XNTest::NodeB3D("b", {XNTest::BoneB3D(b)})})});
  };
  ImportB3DRun plain(file(0));
  ASSERT_EQ(plain.mesh.partCount(), 1);
  const MeshBase &base = plain.mesh.parts[0].base;
  ASSERT_TRUE(base.bones && base.weights);
  EXPECT_EQ(base.weights[5].x + base.weights[5].y, 255);
  EXPECT_EQ(std::abs(base.weights[5].x - base.weights[5].y), 1);
  for (Int crowded : {6, 260, 512}) {
    ImportB3DRun run(file(crowded));
    EXPECT_EQ(PartBytesB3D(run), PartBytesB3D(plain)) << crowded;
  }
}

// Positions alone (12 bytes a vertex) or with normals, the vertices last in the file: the last
// vertex's values are read within the file's bytes.
TEST(ImportB3D, TheLastVertexAtTheEndOfTheFile) {
  const std::vector<Vec> points = {Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9)};
  for (Bool normals : {false, true}) {
    XNTest::ChunkB3D vertices = XNTest::VrtsB3D(points, normals ? std::vector<Vec>(3, Vec(0, 0, 1)) : std::vector<Vec>());
    ImportB3DRun run(XNTest::FileB3D({XNTest::NodeB3D("n", {XNTest::MeshB3D(-1, {XNTest::TrisB3D(-1, {VecI(0, 1, 2)}), vertices})})}));
    ASSERT_EQ(run.mesh.partCount(), 1) << normals;
    const MeshBase &b = run.mesh.parts[0].base;
    ASSERT_EQ(b.vertexCount, 3);
    EXPECT_TRUE(NearB3D(b.position[2], Vec(7, 8, 9))) << normals;
    if (normals) {
      EXPECT_TRUE(NearB3D(b.normal[2], Vec(0, 0, 1)));
    }
  }
}
