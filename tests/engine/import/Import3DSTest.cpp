#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ImportFiles.h"
#include "geometry/Tri.h"
#include "import/Import.h"
#include "import/Import3DS.h"
#include "memory/Memc.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"
#include "support/Chunks3DS.h"

using namespace XN;
using XNTest::Narrow;

namespace {
// A 3DS file written into a folder and imported.
struct Import3DSRun {
  XNTest::TempFolder dir;
  Mesh mesh;
  Memc<ImportMaterial> materials;
  Memc<Int> parts;
  Bool ok = false;

  explicit Import3DSRun(const XNTest::Bytes &file) { ok = Import3DS(dir.file("model.3ds", file), &mesh, materials, parts); }
  std::vector<Int> partMaterials() const {
    std::vector<Int> out;
    for (Int i = 0; i < parts.elms(); i++) out.push_back(parts[i]);
    return out;
  }
};

// Two triangles over the unit square in z = 0, with their sub-chunks.
XNTest::Chunk3DS Square3DS(const std::string &name, std::vector<XNTest::Chunk3DS> face_subs = {}, std::vector<XNTest::Chunk3DS> more = {}) {
  std::vector<XNTest::Chunk3DS> mesh = {XNTest::Vertices3DS({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)}),
                                        XNTest::Faces3DS({{0, 1, 2}, {0, 2, 3}}, std::move(face_subs))};
  mesh.insert(mesh.end(), more.begin(), more.end());
  return XNTest::Object3DS(name, std::move(mesh));
}
}  // namespace

TEST(Import3DS, NodesMakePartsAndMaterialsComeWithoutThem) {
  XNTest::Chunk3DS wood = XNTest::Material3DS("Wood", {255, 128, 0}, {{0xA200, "wood.png"}, {0xA230, "bump.png"}, {0xA210, "alpha.png"}});
  Import3DSRun none(XNTest::File3DS({wood, Square3DS("box")}, {}));
  ASSERT_TRUE(none.ok);
  EXPECT_EQ(none.mesh.partCount(), 0);
  ASSERT_EQ(none.materials.elms(), 1);
  const ImportMaterial &m = none.materials[0];
  EXPECT_EQ(Narrow(m.texts[IMPORT_NAME]), "Wood");
  EXPECT_TRUE(m.color == Vec4(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(Narrow(m.texts[IMPORT_COLOR_MAP]), "wood.png");
  EXPECT_EQ(Narrow(m.texts[IMPORT_SPARE_MAP0]), "bump.png");
  EXPECT_EQ(Narrow(m.texts[IMPORT_ALPHA_MAP]), "alpha.png");

  // One object used by two nodes: two parts of the same geometry, each moved by its pivot.
  Import3DSRun two(XNTest::File3DS({XNTest::Object3DS("pt", {XNTest::Vertices3DS({Vec(1, 2, 3), Vec(2, 2, 3), Vec(1, 3, 3)}), XNTest::Faces3DS({{0, 1, 2}})})},
                                   {XNTest::Node3DS("pt"), XNTest::Node3DS("pt", Vec(1, 0, 0)), XNTest::Node3DS("missing")}));
  ASSERT_EQ(two.mesh.partCount(), 2);
  EXPECT_EQ(two.partMaterials(), (std::vector<Int>{-1, -1}));
  EXPECT_STREQ(two.mesh.parts[0].name, "pt");
  const MeshBase &a = two.mesh.parts[0].base, &b = two.mesh.parts[1].base;
  ASSERT_EQ(a.vertexCount, 3);
  ASSERT_EQ(b.vertexCount, 3);
  Bool found = false;
  for (Int v = 0; v < 3; v++) found |= a.position[v] == Vec(-1, 3, -2);  // (x, y, z) becomes (-x, z, -y)
  EXPECT_TRUE(found);
  for (Int v = 0; v < 3; v++) EXPECT_TRUE(b.position[v] == a.position[v] + Vec(1, 0, 0)) << v;  // x - 1, negated

  // An object and a node without names (texts without storage) still pair up.
  Import3DSRun unnamed(XNTest::File3DS({Square3DS("")}, {XNTest::Node3DS("")}));
  ASSERT_TRUE(unnamed.ok);
  EXPECT_EQ(unnamed.mesh.partCount(), 1);
}

TEST(Import3DS, MaterialGroupsSplitInAscendingOrder) {
  std::vector<XNTest::Chunk3DS> groups = {XNTest::Group3DS("B", {1, 2}), XNTest::Group3DS("a", {3, 99})};
  Import3DSRun run(XNTest::File3DS(
      {XNTest::Material3DS("A", {1, 2, 3}), XNTest::Material3DS("B", {4, 5, 6}),
       XNTest::Object3DS("o", {XNTest::Vertices3DS({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(2, 0, 0), Vec(2, 1, 0)}),
                               XNTest::Faces3DS({{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}}, groups)})},
      {XNTest::Node3DS("o")}));
  EXPECT_EQ(run.partMaterials(), (std::vector<Int>{-1, 0, 1}));
  ASSERT_EQ(run.mesh.partCount(), 3);
  EXPECT_EQ((std::vector<Int>{run.mesh.parts[0].base.triCount, run.mesh.parts[1].base.triCount, run.mesh.parts[2].base.triCount}), (std::vector<Int>{1, 1, 2}));
  EXPECT_EQ(run.materials.elms(), 2);
  for (const MeshPart &p : run.mesh.parts) EXPECT_EQ(p.base.triId, nullptr);
}

TEST(Import3DS, SmoothingBitsDecideSharedNormals) {
  // Two faces folded along their shared edge (0, 2).
  auto folded = [](XN::UInt bits0, XN::UInt bits1) {
    return XNTest::File3DS({XNTest::Object3DS("o", {XNTest::Vertices3DS({Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(-1, 0, 1)}),
                                                    XNTest::Faces3DS({{0, 1, 2}, {0, 2, 3}}, {XNTest::Smoothing3DS({bits0, bits1})})})},
                           {XNTest::Node3DS("o")});
  };
  Import3DSRun apart(folded(1, 2)), shared(folded(3, 2)), flat(folded(0, 0));
  EXPECT_EQ(apart.mesh.parts[0].base.vertexCount, 6);
  EXPECT_EQ(flat.mesh.parts[0].base.vertexCount, 6);
  EXPECT_EQ(shared.mesh.parts[0].base.vertexCount, 4);
  // Every face's corners carry normals along the face where nothing is shared.
  const MeshBase &b = apart.mesh.parts[0].base;
  for (Int t = 0; t < b.triCount; t++) {
    const VecI &f = b.triVertices[t];
    Vec n = GetNormal(b.position[f.x], b.position[f.y], b.position[f.z]);
    for (Int v : {f.x, f.y, f.z}) EXPECT_GT(Dot(b.normal[v], n), 0.999f) << t;
  }
}

TEST(Import3DS, MirroredObjectsKeepOutwardNormalsAndTextureVTurns) {
  Matrix mirror = Matrix().identity();
  mirror.x = Vec(-1, 0, 0);
  Import3DSRun run(XNTest::File3DS({Square3DS("m", {}, {XNTest::Matrix3DS(mirror), XNTest::Mapping3DS({{0, 0.25f}, {1, 0.25f}, {1, 1}, {0, 1}})})},
                                   {XNTest::Node3DS("m")}));
  const MeshBase &b = run.mesh.parts[0].base;
  ASSERT_TRUE(b.uv0 && b.normal);
  for (Int t = 0; t < b.triCount; t++) {
    const VecI &f = b.triVertices[t];
    Vec n = GetNormal(b.position[f.x], b.position[f.y], b.position[f.z]);
    for (Int v : {f.x, f.y, f.z}) EXPECT_GT(Dot(b.normal[v], n), 0.999f) << t;
  }
  Bool turned = false;
  for (Int v = 0; v < b.vertexCount; v++) turned |= b.uv0[v].y == -0.25f;
  EXPECT_TRUE(turned);

  // Mapping of another count and a second vertex list are passed over.
  Import3DSRun odd(XNTest::File3DS({Square3DS("s", {}, {XNTest::Mapping3DS({{0, 0}}), XNTest::Vertices3DS({Vec(9, 9, 9)})})}, {XNTest::Node3DS("s")}));
  const MeshBase &o = odd.mesh.parts[0].base;
  EXPECT_EQ(o.uv0, nullptr);
  for (Int v = 0; v < o.vertexCount; v++) EXPECT_NE(o.position[v].x, -9);
}

TEST(Import3DS, BadChunksReadNothingOutside) {
  const XNTest::Bytes whole = XNTest::File3DS(
      {XNTest::Material3DS("A", {1, 2, 3}, {{0xA200, "a.png"}}),
       Square3DS("o", {XNTest::Group3DS("A", {0, 1}), XNTest::Smoothing3DS({1, 1})}, {XNTest::Mapping3DS({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), XNTest::Matrix3DS(Matrix().identity())})},
      {XNTest::Node3DS("o", Vec(1, 1, 1))});
  Import3DSRun full(whole);
  ASSERT_EQ(full.mesh.partCount(), 1);
  EXPECT_EQ(XNTest::MeshTris(full.mesh), 2);
  // Every cut of the file reads what it holds.
  for (size_t n = 0; n < whole.size(); n++) {
    Import3DSRun cut(XNTest::Bytes(whole.begin(), whole.begin() + long(n)));
    EXPECT_TRUE(cut.ok) << n;
    EXPECT_LE(XNTest::MeshTris(cut.mesh), 2) << n;
  }
  // Chunk lengths below the header or past the parent end the walk of that parent.
  for (XN::UInt length : {0u, 5u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    XNTest::Bytes bad = whole;
    bad[2] = Byte(length), bad[3] = Byte(length >> 8), bad[4] = Byte(length >> 16), bad[5] = Byte(length >> 24);
    Import3DSRun run(bad);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.mesh.partCount(), 0) << length;
  }
  // Faces naming missing vertices are dropped, the others kept.
  Import3DSRun missing(XNTest::File3DS({XNTest::Object3DS("o", {XNTest::Vertices3DS({Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)}),
                                                                XNTest::Faces3DS({{0, 1, 3}, {0, 1, 2}, {65535, 0, 1}}, {XNTest::Group3DS("x", {0, 1, 2})})})},
                                       {XNTest::Node3DS("o")}));
  EXPECT_EQ(XNTest::MeshTris(missing.mesh), 1);
  EXPECT_EQ(missing.partMaterials(), (std::vector<Int>{0}));
  // Longer lists, read several faces at a time: indexes with the top bit set are kept when the
  // vertices reach them and dropped when not.
  std::vector<Vec> many(40000, Vec(0, 0, 0));
  many[1] = Vec(1, 0, 0), many[39999] = Vec(0, 1, 0), many[32768] = Vec(0, 0, 1);
  const std::vector<std::array<XN::UInt, 3>> faces = {{0, 1, 39999}, {0, 40000, 1}, {39999, 1, 0}, {65535, 0, 1}, {32768, 1, 0}, {0, 32768, 1}, {2, 1, 0}, {1, 0, 39999}};
  for (XN::UInt vertices : {40000u, 32768u}) {
    Import3DSRun run(XNTest::File3DS(
        {XNTest::Object3DS("o", {XNTest::Vertices3DS(std::vector<Vec>(many.begin(), many.begin() + vertices)), XNTest::Faces3DS(faces)})},
        {XNTest::Node3DS("o")}));
    ASSERT_EQ(run.mesh.partCount(), 1);
    const MeshBase &b = run.mesh.parts[0].base;
    std::vector<std::array<Int, 3>> kept;
    for (Int t = 0; t < b.triCount; t++) kept.push_back({b.triVertices[t].z, b.triVertices[t].y, b.triVertices[t].x});  // windings turned back
    std::vector<std::array<Int, 3>> want;
    for (const auto &f : faces)
      if (f[0] < vertices && f[1] < vertices && f[2] < vertices) want.push_back({Int(f[0]), Int(f[1]), Int(f[2])});
    EXPECT_EQ(kept, want) << vertices;
  }
  // Groups and smoothing before the object's face list have no faces to go to: passed over.
  Import3DSRun early(XNTest::File3DS({XNTest::Object3DS("o", {XNTest::Vertices3DS({Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0)}), XNTest::Group3DS("x", {0, 1}),
                                                              XNTest::Smoothing3DS({1}), XNTest::Faces3DS({{0, 1, 2}})})},
                                     {XNTest::Node3DS("o")}));
  EXPECT_EQ(XNTest::MeshTris(early.mesh), 1);
  EXPECT_EQ(early.partMaterials(), (std::vector<Int>{-1}));
  // An empty vertex list reads nothing (it gave the reader a null position array), and its
  // faces name missing vertices.
  Import3DSRun empty(XNTest::File3DS({XNTest::Object3DS("o", {XNTest::Vertices3DS({}), XNTest::Faces3DS({{0, 1, 2}})})}, {XNTest::Node3DS("o")}));
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(XNTest::MeshTris(empty.mesh), 0);
  // Through Import; a file that cannot be opened is false.
  XNTest::TempFolder dir;
  Mesh mesh;
  EXPECT_TRUE(Import(dir.file("m.3DS", whole), &mesh, nullptr, {}, {}, {}));
  EXPECT_EQ(mesh.partCount(), 1);
  EXPECT_FALSE(Import3DS(XNTest::Name(dir / "none.3ds"), &mesh, {}, {}));
}

// An object every node leaves in place is turned into the engine's axes as it is finished; beside
// a node that moves it, each part is turned on its own. The unmoved node's parts come out the same
// bit for bit either way: smoothed or flat, with material groups or without, mirrored or not.
TEST(Import3DS, UnmovedPartsAreTheSameBesideAMovingNode) {
  constexpr XN::UInt Side = 12;
  for (Int round = 0; round < 8; round++) {
    Bool smooth = round & 1, grouped = round & 2, mirrored = round & 4;
    std::vector<Vec> vertices;
    std::vector<Vec2> uvs;
    std::vector<std::array<XN::UInt, 3>> faces;
    std::vector<XN::UInt> bits, group_a, group_b;
    for (XN::UInt y = 0; y < Side; y++)
      for (XN::UInt x = 0; x < Side; x++) {
        vertices.push_back(Vec(Flt(x) * 0.7f, Flt(y) * 1.3f, std::sin(Flt(x * y) * 0.37f)));
        uvs.push_back(Vec2(Flt(x) / (Side - 1), Flt(y) / 7 - 0.5f));
      }
    for (XN::UInt y = 0; y + 1 < Side; y++)
      for (XN::UInt x = 0; x + 1 < Side; x++) {
        XN::UInt a = y * Side + x, b = a + 1, c = a + Side, d = c + 1;
        for (const std::array<XN::UInt, 3> &f : {std::array<XN::UInt, 3>{a, b, c}, std::array<XN::UInt, 3>{b, d, c}}) {
          XN::UInt i = XN::UInt(faces.size());
          (i % 3 == 0 ? group_a : i % 3 == 1 ? group_b : bits).push_back(i);
          faces.push_back(f);
        }
      }
    bits.assign(faces.size(), 0);
    for (size_t i = 0; i < bits.size(); i++) bits[i] = (i / 7) % 3 + 1;  // patches sharing bits 1, 2 or both
    std::vector<XNTest::Chunk3DS> face_subs;
    if (grouped) face_subs = {XNTest::Group3DS("A", group_a), XNTest::Group3DS("B", group_b)};
    if (smooth) face_subs.push_back(XNTest::Smoothing3DS(bits));
    Matrix matrix = Matrix().identity();
    if (mirrored) matrix.x = Vec(-1, 0, 0);
    XNTest::Chunk3DS object = XNTest::Object3DS(
        "g", {XNTest::Vertices3DS(vertices), XNTest::Faces3DS(faces, face_subs), XNTest::Mapping3DS(uvs), XNTest::Matrix3DS(matrix)});
    Import3DSRun alone(XNTest::File3DS({object}, {XNTest::Node3DS("g")}));
    Import3DSRun beside(XNTest::File3DS({object}, {XNTest::Node3DS("g"), XNTest::Node3DS("g", Vec(0.5f, 0, 0))}));
    Int parts = alone.mesh.partCount();
    ASSERT_EQ(parts, grouped ? 3 : 1) << round;
    ASSERT_EQ(beside.mesh.partCount(), parts * 2) << round;
    for (Int p = 0; p < parts; p++) {
      const MeshBase &a = alone.mesh.parts[p].base, &b = beside.mesh.parts[p].base;
      ASSERT_EQ(a.vertexCount, b.vertexCount) << round << " part " << p;
      ASSERT_EQ(a.triCount, b.triCount) << round << " part " << p;
      EXPECT_EQ(std::memcmp(a.position, b.position, sizeof(Vec) * size_t(a.vertexCount)), 0) << round << " part " << p;
      EXPECT_EQ(std::memcmp(a.normal, b.normal, sizeof(Vec) * size_t(a.vertexCount)), 0) << round << " part " << p;
      EXPECT_EQ(std::memcmp(a.uv0, b.uv0, sizeof(Vec2) * size_t(a.vertexCount)), 0) << round << " part " << p;
      EXPECT_EQ(std::memcmp(a.triVertices, b.triVertices, sizeof(VecI) * size_t(a.triCount)), 0) << round << " part " << p;
      // The moving node's part lies 0.5 away along x (the file's x and the engine's).
      const MeshBase &moved = beside.mesh.parts[parts + p].base;
      ASSERT_EQ(moved.vertexCount, a.vertexCount);
      for (Int v = 0; v < a.vertexCount; v++) {
        EXPECT_NEAR(std::fabs(moved.position[v].x - a.position[v].x), 0.5f, 1e-5f) << round << " vertex " << v;
        EXPECT_EQ(moved.position[v].y, a.position[v].y) << round << " vertex " << v;
      }
    }
  }
}

// Mapping coordinates are read a piece at a time; every one, across the pieces, comes out as
// (u, v * -1), zeros of both signs included.
TEST(Import3DS, MappingTurnsVAcrossReadPieces) {
  constexpr XN::UInt Count = 20000;
  std::vector<Vec> vertices;
  std::vector<Vec2> uvs;
  for (XN::UInt i = 0; i < Count; i++) {
    vertices.push_back(Vec(Flt(i % 200), Flt(i / 200), 0));
    uvs.push_back(i % 5 == 0 ? Vec2(-0.0f, i % 2 ? 0.0f : -0.0f) : Vec2(Flt(i) * 0.001f, Flt(i) * -0.0007f + 3));
  }
  Import3DSRun run(XNTest::File3DS(
      {XNTest::Object3DS("m", {XNTest::Vertices3DS(vertices), XNTest::Faces3DS({{0, 1, 200}, {Count - 1, Count - 2, Count - 201}}), XNTest::Mapping3DS(uvs)})},
      {XNTest::Node3DS("m")}));
  ASSERT_EQ(run.mesh.partCount(), 1);
  const MeshBase &b = run.mesh.parts[0].base;
  ASSERT_EQ(b.vertexCount, Int(Count));
  ASSERT_NE(b.uv0, nullptr);
  for (XN::UInt i = 0; i < Count; i++) {
    Vec2 want = uvs[i] * Vec2(1, -1);
    ASSERT_EQ(std::memcmp(&b.uv0[i], &want, sizeof want), 0) << i;
  }
}
