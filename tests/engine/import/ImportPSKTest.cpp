#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ImportFiles.h"
#include "animation/Skeleton.h"
#include "geometry/Tri.h"
#include "import/Import.h"
#include "import/ImportPSK.h"
#include "memory/Memc.h"
#include "mesh/BoneWeights.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "support/PSKFiles.h"

using namespace XN;
using XNTest::Narrow;

namespace {
// A PSK file written into a folder (with an optional side file) and imported with every output.
struct PSKRun {
  XNTest::TempFolder dir;
  Mesh mesh;
  Skeleton skeleton;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  Bool ok = false;

  explicit PSKRun(const XNTest::Bytes &file, const std::string &side_name = "", const std::string &side = "") {
    if (!side_name.empty()) XNTest::WriteText(dir, side_name, side);
    ok = ImportPSK(dir.file("model.psk", file), &mesh, &skeleton, materials, parts);
  }
  std::vector<Int> partMaterials() const {
    std::vector<Int> out;
    for (Int i = 0; i < parts.elms(); i++) out.push_back(parts[i]);
    return out;
  }
  Bool empty() const { return !mesh.partCount() && !skeleton.bones.elms() && !materials.elms() && !parts.elms(); }
};

// A triangle of three points, one wedge each, with the given face materials, two materials and a
// root bone with one child.
XNTest::PSKFile PSKTriangle(std::vector<Byte> face_materials = {0}) {
  XNTest::PSKFile f;
  f.points = {Vec(1, 2, 3), Vec(4, 2, 3), Vec(1, 5, 3)};
  f.wedges = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}};
  for (Byte m : face_materials) f.faces.push_back({{0, 1, 2}, m});
  f.materials = {"Wood", "Stone"};
  f.bones = {{"Root", 0}, {"Child", 0, Quaternion(0, 0, 0, 1), Vec(0, 0, 10)}};
  return f;
}
}  // namespace

TEST(ImportPSK, SideFileGivesColourMapsByIndex) {
  XNTest::PSKFile f = PSKTriangle();
  f.materials = {"Wood", "Plain", "Stone"};
  const std::string side =
      "Exporter log\n"
      "Original Bitmap: early.png\n"
      "= Materials =\n"
      "Original Bitmap: stray.png\n"
      "* Index: 0\n"
      "  Original Bitmap:   wood.png    Path: C:\\Art\\Textures\n"
      "* Index: 1\n"
      "* Index: 2\n"
      "original bitmap:\tStone.TGA  \n"
      "* Index: 3\n"
      "Original Bitmap: beyond.png\n";
  PSKRun run(f.bytes(), "X_ModelInfo_model.LOG", side);
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.materials.elms(), 3);
  std::vector<std::string> names, maps;
  for (const ImportMaterial &m : run.materials) {
    names.push_back(Narrow(m.texts[IMPORT_NAME]));
    maps.push_back(Narrow(m.texts[IMPORT_COLOR_MAP]));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Wood", "Plain", "Stone"}));
  EXPECT_EQ(maps, (std::vector<std::string>{"wood.png", "", "Stone.TGA"}));

  // The side file found in another letter case; a texture beside the model resolved to it.
  XNTest::TempFolder dir;
  XNTest::WriteText(dir, "x_modelinfo_MODEL.log", "= materials =\n* Index: 0\nOriginal Bitmap: wood.png\n");
  XNTest::WriteText(dir, "wood.png", "");
  Memc<ImportMaterial> found;
  ASSERT_TRUE(ImportPSK(dir.file("model.psk", f.bytes()), nullptr, nullptr, found, {}));
  EXPECT_EQ(Narrow(found[0].texts[IMPORT_COLOR_MAP]), dir / "wood.png");

  // Without a side file, or without its materials line, no textures.
  for (const std::string &text : {std::string(), std::string("* Index: 0\nOriginal Bitmap: wood.png\n")}) {
    PSKRun none(f.bytes(), text.empty() ? "" : "X_ModelInfo_model.LOG", text);
    ASSERT_TRUE(none.ok);
    ASSERT_EQ(none.materials.elms(), 3);
    for (const ImportMaterial &m : none.materials) EXPECT_EQ(Narrow(m.texts[IMPORT_COLOR_MAP]), "");
  }
}

TEST(ImportPSK, PartsFollowMaterialIndexesInEngineAxes) {
  XNTest::PSKFile f = PSKTriangle({0, 2});
  f.points.push_back(Vec(4, 5, 3));
  f.wedges.push_back({3, 1, 1});
  f.faces[1] = {{1, 3, 2}, 2};  // beside the first, facing the same way
  f.materials = {"Wood", "Stone", "Glass"};
  PSKRun run(f.bytes());
  ASSERT_TRUE(run.ok);
  ASSERT_EQ(run.mesh.partCount(), 3);
  EXPECT_EQ(run.partMaterials(), (std::vector<Int>{0, 1, 2}));
  // A material index the file has no material record for names no material.
  f.materials.pop_back();
  EXPECT_EQ(PSKRun(f.bytes()).partMaterials(), (std::vector<Int>{0, 1, -1}));
  EXPECT_EQ(run.mesh.parts[0].base.triCount, 1);
  EXPECT_EQ(run.mesh.parts[1].base.triCount, 0);
  EXPECT_EQ(run.mesh.parts[2].base.triCount, 1);
  const MeshBase &b = run.mesh.parts[0].base;
  ASSERT_EQ(b.vertexCount, 3);
  EXPECT_EQ(b.triId, nullptr);
  Bool found = false;
  for (Int v = 0; v < 3; v++) found |= b.position[v] == Vec(-1, 3, -2);  // (1, 2, 3) as (-x, z, -y)
  EXPECT_TRUE(found);
  ASSERT_TRUE(b.normal && b.uv0);
  // The file's winding (0, 1, 2) reversed twice (by the reader and by the mirror): its normal
  // is the file's face normal in engine axes, and every corner's smooth normal agrees.
  const VecI &t = b.triVertices[0];
  Vec n = GetNormal(b.position[t.x], b.position[t.y], b.position[t.z]);
  for (Int v = 0; v < 3; v++) EXPECT_GT(Dot(b.normal[v], n), 0.999f);
  EXPECT_GT(Dot(n, Vec(0, -1, 0)), 0.999f);  // file +z is engine -y
  // The mesh keeps no skeleton but names its bones.
  EXPECT_EQ(run.mesh.skeleton(), nullptr);
  EXPECT_EQ(run.mesh.boneMap.count(), 2);
}

// The weld gives what welding one vertex per face corner (its wedge's point, texture coordinates
// and skin) gives, split into parts by material, whether no two wedges are equal, some are copies
// of others, some share a point with other texture coordinates, two lie closer than the weld's
// reach (and one face's corners weld together), a point is not finite, no corner shares a wedge,
// or the model is so small that its points, apart by more than the reach, lie within a reach of
// the duplicate search's cell borders.
TEST(ImportPSK, WeldMatchesWeldingEveryCorner) {
  auto grid = [](Flt scale) {
    XNTest::PSKFile f;
    for (UInt y = 0; y < 6; y++)
      for (UInt x = 0; x < 6; x++) {
        f.points.push_back(Vec(Flt(x), Flt(y), Flt((x * y) % 3)) * scale);
        f.wedges.push_back({y * 6 + x, Flt(x) / 5, Flt(y) / 5});
        Int point = Int(y * 6 + x);
        f.weights.push_back({Flt(point % 5 + 1) / 6, point, 0});
        f.weights.push_back({1 - Flt(point % 5 + 1) / 6, point, 1});
      }
    for (UInt y = 0; y < 5; y++)
      for (UInt x = 0; x < 5; x++) {
        UInt a = y * 6 + x, b = a + 1, c = a + 6, d = c + 1;
        f.faces.push_back({{a, b, c}, Byte((x + y) % 3)});  // parts sharing vertices
        f.faces.push_back({{b, d, c}, Byte(x % 2)});
      }
    f.materials = {"First", "Second", "Third"};
    f.bones = {{"Root", 0}, {"Arm", 0, Quaternion(0, 0, 0, 1), Vec(0, 0, 5)}};
    return f;
  };
  std::vector<std::pair<const char *, XNTest::PSKFile>> cases;
  cases.emplace_back("distinct wedges", grid(1));
  XNTest::PSKFile copies = grid(1);
  for (size_t w = 0; w < 36; w++) copies.wedges.push_back(copies.wedges[w]);
  for (size_t i = 25; i < copies.faces.size(); i++)
    for (UInt &w : copies.faces[i].wedges) w += 36;
  cases.emplace_back("copied wedges", copies);
  XNTest::PSKFile seams = grid(1);
  for (size_t w = 0; w < 36; w++) seams.wedges.push_back({seams.wedges[w].point, seams.wedges[w].u + 0.5f, seams.wedges[w].v});
  for (size_t i = 25; i < seams.faces.size(); i++)
    for (UInt &w : seams.faces[i].wedges) w += 36;
  cases.emplace_back("seams", seams);
  // Seams whose second texture coordinates are within the weld's 3.5e-5 of the first, or past it.
  for (const auto &[what, du] : {std::pair{"seams within the tolerance", 3e-5f}, std::pair{"seams past the tolerance", 4e-5f}}) {
    XNTest::PSKFile f = grid(1);
    for (size_t w = 0; w < 36; w++) f.wedges.push_back({f.wedges[w].point, f.wedges[w].u + du, f.wedges[w].v});
    for (size_t i = 25; i < f.faces.size(); i++)
      for (UInt &w : f.faces[i].wedges) w += 36;
    cases.emplace_back(what, f);
  }
  XNTest::PSKFile near = grid(1);
  near.points.push_back(near.points[7] + Vec(1e-5f, 0, 0));
  near.wedges.push_back({36, near.wedges[7].u, near.wedges[7].v});
  near.weights.push_back({1, 36, 0});
  near.faces[3].wedges[0] = 36;
  near.faces.push_back({{7, 36, 8}, 0});
  cases.emplace_back("wedges within reach", near);
  // A point added beside point 7 (or at a given place), used by one more face: the shortcut's
  // position map is right only where every pair of points in use is surely apart.
  auto beside = [&](Vec at) {
    XNTest::PSKFile f = grid(1);
    f.points.push_back(at);
    f.wedges.push_back({36, f.wedges[7].u, f.wedges[7].v});
    f.weights.push_back({1, 36, 0});
    f.faces[3].wedges[0] = 36;
    f.faces.push_back({{7, 36, 8}, 0});
    return f;
  };
  const Vec seventh = grid(1).points[7];
  cases.emplace_back("an exact copy of a point", beside(seventh));
  cases.emplace_back("-0 beside 0", beside(Vec(-0.0f, 0, -0.0f)));
  cases.emplace_back("a point at the tolerance", beside(seventh + Vec(3.5e-5f, 0, 0)));
  cases.emplace_back("a point a float past it", beside(Vec(std::nextafter(seventh.x + 3.5e-5f, 2.f), seventh.y, seventh.z)));
  cases.emplace_back("a point past it on one axis only", beside(seventh + Vec(1e-5f, 4e-5f, 0)));
  cases.emplace_back("an infinite point", beside(Vec(std::numeric_limits<Flt>::infinity(), 0, 0)));
  XNTest::PSKFile unused = beside(seventh + Vec(1e-5f, 0, 0));
  unused.points.push_back(Vec(50, 50, 50));  // no wedge uses it
  cases.emplace_back("a point within reach and a point no wedge uses", unused);
  XNTest::PSKFile nan = grid(1);
  nan.points[20].y = std::numeric_limits<Flt>::quiet_NaN();
  cases.emplace_back("a NaN point", nan);
  XNTest::PSKFile own;
  own.materials = {"Only"};
  own.bones = {{"Root", 0}};
  for (UInt t = 0; t < 4; t++) {
    for (UInt c = 0; c < 3; c++) {
      own.points.push_back(Vec(Flt(t + (c == 1)), Flt(c == 2), 0));
      own.wedges.push_back({t * 3 + c, Flt(c), Flt(t)});
    }
    own.faces.push_back({{t * 3, t * 3 + 1, t * 3 + 2}, Byte(t % 2)});
  }
  cases.emplace_back("no shared wedge", own);
  cases.emplace_back("a model a few reaches wide", grid(4e-5f));
  for (const auto &[what, f] : cases) {
    PSKRun run(f.bytes());
    ASSERT_TRUE(run.ok) << what;
    // Each point's skin as the importer packs it: its weights from the last record to the first.
    std::vector<VecB4> point_bones(f.points.size(), VecB4(0, 0, 0, 0)), point_weights(f.points.size(), VecB4(255, 0, 0, 0));
    const Bool skinned = !f.weights.empty();
    for (size_t p = 0; p < f.points.size(); p++) {
      Memc<BoneWeight> list;
      for (size_t i = f.weights.size(); i-- > 0;)
        if (f.weights[i].point == Int(p)) list.New() = BoneWeight{f.weights[i].bone + 1, f.weights[i].weight};
      PackBoneWeights(list, point_bones[p], point_weights[p], &run.skeleton);
    }
    MeshBase corners(Int(f.faces.size()) * 3, 0, Int(f.faces.size()), 0,
                     VERTEX_POSITION | VERTEX_UV0 | TRI_ID | (skinned ? UInt(VERTEX_BONES | VERTEX_WEIGHTS) : 0u));
    for (Int t = 0; t < corners.triCount; t++) {
      for (Int c = 0; c < 3; c++) {
        const XNTest::PSKWedgeRecord &w = f.wedges[f.faces[size_t(t)].wedges[c]];
        corners.position[t * 3 + c] = f.points[w.point];
        corners.uv0[t * 3 + c] = Vec2(w.u, w.v);
        if (skinned) {
          corners.bones[t * 3 + c] = point_bones[w.point];
          corners.weights[t * 3 + c] = point_weights[w.point];
        }
      }
      corners.triVertices[t] = VecI(t * 3 + 2, t * 3 + 1, t * 3);
      corners.triId[t] = f.faces[size_t(t)].material;
    }
    corners.weldVtx(VERTEX_ALL, 3.5e-5f, 0.999f, true);
    corners.setDuplicates(0, 3.5e-5f, 0.999f).setNormals().exclude(VERTEX_DUPLICATE);
    Mesh want;
    corners.copyToMesh(want, ~UInt(TRI_ID));
    want.mirrorXSwapYZ();
    ASSERT_EQ(run.mesh.partCount(), want.partCount()) << what;
    Int vertices = 0;
    for (Int part = 0; part < want.partCount(); part++) {
      const MeshBase &got = run.mesh.parts[size_t(part)].base, &expected = want.parts[size_t(part)].base;
      ASSERT_EQ(got.vertexCount, expected.vertexCount) << what << ", part " << part;
      ASSERT_EQ(got.triCount, expected.triCount) << what << ", part " << part;
      EXPECT_EQ(got.flag(), expected.flag()) << what << ", part " << part;
      auto same = [](const void *a, const void *b, size_t bytes) { return (!a && !b) || (a && b && !std::memcmp(a, b, bytes)); };
      const size_t n = size_t(got.vertexCount);
      EXPECT_TRUE(same(got.position, expected.position, n * sizeof(Vec))) << what << ", part " << part;
      EXPECT_TRUE(same(got.normal, expected.normal, n * sizeof(Vec))) << what << ", part " << part;
      EXPECT_TRUE(same(got.uv0, expected.uv0, n * sizeof(Vec2))) << what << ", part " << part;
      EXPECT_TRUE(same(got.bones, expected.bones, n * sizeof(VecB4))) << what << ", part " << part;
      EXPECT_TRUE(same(got.weights, expected.weights, n * sizeof(VecB4))) << what << ", part " << part;
      EXPECT_TRUE(same(got.triVertices, expected.triVertices, size_t(got.triCount) * sizeof(VecI))) << what << ", part " << part;
      vertices += got.vertexCount;
    }
    EXPECT_EQ(run.mesh.box.min, want.box.min) << what;
    EXPECT_EQ(run.mesh.box.max, want.box.max) << what;
    if (std::string(what) != "no shared wedge") {
      EXPECT_LT(vertices, Int(f.faces.size()) * 3) << what;  // corners did merge
    }
  }
}

TEST(ImportPSK, WeightsSkinThroughTheSortedSkeleton) {
  XNTest::PSKFile f = PSKTriangle();
  // A chain with two fingers, a nub at the end of one.
  f.bones = {{"Root", 0},
             {"Arm", 0, Quaternion(0, 0, 0, 1), Vec(0, 0, 5)},
             {"Hand", 1, Quaternion(0, 0, 0, 1), Vec(0, 0, 10)},
             {"Finger", 2},
             {"Thumb", 2},
             {"Bip01 Finger0Nub", 3}};
  // Point 0: five weights; point 1: all on the nub bone; point 2: none (weights naming missing
  // points and bones at both ends are dropped).
  f.weights = {{0.3f, 0, 0}, {0.25f, 0, 1}, {0.2f, 0, 2}, {0.15f, 0, 3}, {0.1f, 0, 4}, {1, 1, 5},
               {1, -1, 0}, {1, 3, 0}, {1, 2, -1}, {1, 2, 6}, {1, INT_MIN, INT_MAX}};
  PSKRun run(f.bytes());
  ASSERT_TRUE(run.ok);
  // Parents first, the nub gone.
  ASSERT_EQ(run.skeleton.bones.elms(), 5);
  EXPECT_TRUE(run.skeleton.bonesOrdered());
  EXPECT_EQ(run.skeleton.findBoneI("Bip01 Finger0Nub"), -1);
  const SkelBone &hand = *run.skeleton.findBone("Hand");
  EXPECT_STREQ(run.skeleton.bones[hand.parent].name, "Arm");
  // Positions carried by the parents (5 + 10 along file z) into engine axes (along y).
  EXPECT_LT(Dist(hand.pos, Vec(0, 15, 0)), 1e-5f);
  ASSERT_EQ(run.mesh.boneMap.count(), 5);
  for (Int i = 0; i < 5; i++) EXPECT_STREQ(run.mesh.boneMap.name(i), run.skeleton.bones[i].name) << i;

  // The five influences reduced as PackBoneWeights reduces them over this skeleton: the
  // heaviest three stay.
  Memc<BoneWeight> list;
  for (CChar8 *name : {"Thumb", "Finger", "Hand", "Arm", "Root"}) list.New() = BoneWeight{run.skeleton.findBoneI(name) + 1, 0};
  Flt weights[] = {0.1f, 0.15f, 0.2f, 0.25f, 0.3f};
  for (Int i = 0; i < 5; i++) list[i].weight = weights[i];
  VecB4 bones, packed;
  PackBoneWeights(list, bones, packed, &run.skeleton);
  const MeshBase &b = run.mesh.parts[0].base;
  ASSERT_TRUE(b.bones && b.weights);
  Int point0 = -1, point1 = -1;
  for (Int v = 0; v < b.vertexCount; v++) {
    if (b.position[v] == Vec(-1, 3, -2)) point0 = v;
    if (b.position[v] == Vec(-4, 3, -2)) point1 = v;
  }
  ASSERT_GE(point0, 0);
  ASSERT_GE(point1, 0);
  auto bytes = [](const VecB4 &v) { return std::vector<Int>{v.x, v.y, v.z, v.w}; };
  EXPECT_EQ(bytes(b.bones[point0]), bytes(bones));
  EXPECT_EQ(bytes(b.weights[point0]), bytes(packed));
  EXPECT_NE(b.bones[point0].z, 0);
  EXPECT_EQ(b.bones[point0].w, 0);
  // The nub's vertex passes to the nub's parent.
  EXPECT_EQ(b.bones[point1].x, run.skeleton.findBoneI("Finger") + 1);
}

TEST(ImportPSK, BadFilesGiveFalseWithOutputsEmpty) {
  XNTest::PSKFile good = PSKTriangle({0, 1});
  good.weights = {{1, 0, 1}};
  const XNTest::Bytes whole = good.bytes();
  ASSERT_TRUE(PSKRun(whole).ok);
  for (size_t n = 0; n < whole.size(); n++) {
    PSKRun cut(XNTest::Bytes(whole.begin(), whole.begin() + long(n)));
    EXPECT_FALSE(cut.ok) << n;
    EXPECT_TRUE(cut.empty()) << n;
  }
  // Every section with records: another record size, or counts beyond the file (2^31 - 1) or
  // negative (2^31).
  for (const char *id : {"PNTS0000", "VTXW0000", "FACE0000", "MATT0000", "REFSKELT", "RAWWEIGHTS"}) {
    size_t at = XNTest::PSKSectionAt(whole, id);
    ASSERT_NE(at, std::string::npos) << id;
    for (auto [offset, value] : {std::pair{24, 11}, {24, 0}, {28, INT_MAX}, {28, INT_MIN}}) {
      XNTest::Bytes bad = whole;
      XNTest::PSKPatch(bad, at + size_t(offset), value);
      PSKRun run(bad);
      EXPECT_FALSE(run.ok) << id << " " << offset << " " << value;
      EXPECT_TRUE(run.empty()) << id;
    }
  }
  // Section identifiers are not compared.
  XNTest::Bytes renamed = whole;
  renamed[XNTest::PSKSectionAt(whole, "FACE0000")] = 'X';
  EXPECT_TRUE(PSKRun(renamed).ok);
  // Parents outside the bones, and more bones than bytes can number.
  for (Int parent : {-1, 2, INT_MAX}) {
    XNTest::PSKFile f = good;
    f.bones[1].parent = parent;
    EXPECT_FALSE(PSKRun(f.bytes()).ok) << parent;
  }
  for (Int count : {254, 255}) {
    XNTest::PSKFile f = good;
    f.bones.resize(size_t(count), {"Bone", 0});
    PSKRun run(f.bytes());
    EXPECT_EQ(run.ok, count == 254);
    EXPECT_EQ(run.skeleton.bones.elms(), count == 254 ? 254 : 0);
  }
  // Wedges naming missing points and faces naming missing wedges are dropped.
  XNTest::PSKFile holes = good;
  holes.wedges.push_back({3, 0, 0});
  holes.wedges.push_back({65535, 0, 0});
  holes.faces = {{{0, 1, 3}, 0}, {{0, 4, 1}, 0}, {{65535, 0, 1}, 1}, {{0, 1, 5}, 0}, {{0, 1, 2}, 1}};
  PSKRun run(holes.bytes());
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(XNTest::MeshTris(run.mesh), 1);
  EXPECT_EQ(run.partMaterials(), (std::vector<Int>{0, 1}));
  // Through Import; a file that cannot be opened is false.
  XNTest::TempFolder dir;
  Mesh mesh;
  Memc<Int> parts;
  EXPECT_TRUE(Import(dir.file("m.PSK", whole), &mesh, nullptr, {}, {}, parts));
  EXPECT_EQ(parts.elms(), 2);
  EXPECT_FALSE(ImportPSK(XNTest::Name(dir / "none.psk"), &mesh, nullptr, {}, parts));
  EXPECT_EQ(mesh.partCount(), 0);
}
