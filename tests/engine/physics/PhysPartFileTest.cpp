// The physics part's file form: "PHSP" bodies written byte for byte, every older body version
// read, "PHYS" bodies read as their first part, damaged bytes refused, saves by name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "geometry/Ball.h"
#include "mesh/MeshBase.h"
#include "physics/CookedStream.h"
#include "physics/PhysPart.h"
#include "physics/backend/CookedMeshes.h"
#include "support/CookedFixtures.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

namespace {
// A file's bytes after "PHSP" (or another magic).
CookedBytes PartFile(const char *magic = "PHSP") {
  CookedBytes c;
  c.tag(magic);
  return c;
}

Bytes PartSaved(const PhysPart &part) {
  File f;
  f.writeMem();
  EXPECT_TRUE(part.save(f));
  return Contents(f);
}

// Loads bytes into part; true when it loaded and read every byte.
Bool PartLoadAll(PhysPart &part, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return part.load(f) && f.end();
}

// The two triangles of the unit quad in the x-z plane.
void PartQuad(MeshBase &quad) {
  quad.create(4, 0, 0, 1, 0);
  const Vec corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  std::memcpy(quad.position, corners, sizeof(corners));
  quad.quadVertices[0] = VecI4(0, 1, 2, 3);
}

void PartExpectEmpty(const PhysPart &part) {
  EXPECT_EQ(part.type, PHYS_NONE);
  EXPECT_EQ(part.mesh, nullptr);
  EXPECT_EQ(part.density, 0);
}
}  // namespace

// Version 4 of a ball part and of a mesh part byte for byte; a hull with its base and a mesh
// with its serialised tree come back the same (the tree, this build's, is not read back).
TEST(PhysPartFile, SavedByteForByte) {
  PhysicsWorld world;
  PhysPart ball(Ball(2, Vec(1, -2, 3)), 0.5f);
  EXPECT_EQ(PartSaved(ball), PartFile().u8(4).u8(1).f32(0.5f).u8(0).u8(7).f32(2).f32(1).f32(-2).f32(3).b);

  MeshBase quad;
  PartQuad(quad);
  PhysPart mesh;
  mesh.createMesh(quad);
  ASSERT_EQ(mesh.type, PHYS_MESH);
  const Mems<Byte> &cooked = mesh.mesh->cooked;
  CookedBytes expect = PartFile().u8(4).u8(3).f32(1).f32(0).f32(0).f32(0).f32(1).f32(0).f32(1).u8(0);
  expect.u32(UInt(cooked.elms())).raw(cooked.data(), size_t(cooked.elms())).u8(0);
  EXPECT_EQ(PartSaved(mesh), expect.b);

  PhysPart back;
  ASSERT_TRUE(PartLoadAll(back, expect.b));
  EXPECT_EQ(back.type, PHYS_MESH);
  EXPECT_EQ(back.density, 1);
  ASSERT_TRUE(back.mesh);
  EXPECT_EQ(back.mesh->refs, 1);
  EXPECT_TRUE(back.mesh->tri_mesh);
  EXPECT_EQ(back.mesh->box.max, Vec(1, 0, 1));
  EXPECT_EQ(PartSaved(back), expect.b);

  // With the base kept and the tree serialised: the base's body is embedded; kind 2 is skipped.
  ASSERT_TRUE(mesh.setData(true, true, true));
  ASSERT_TRUE(mesh.mesh->base && mesh.mesh->bvh_kind == PHYS_BVH_NATIVE);
  ASSERT_TRUE(PartLoadAll(back, PartSaved(mesh)));
  ASSERT_TRUE(back.mesh && back.mesh->base);
  EXPECT_EQ(back.mesh->base->vertexCount, 4);
  EXPECT_EQ(Bytes(back.mesh->cooked.begin(), back.mesh->cooked.end()), Bytes(mesh.mesh->cooked.begin(), mesh.mesh->cooked.end()));
  EXPECT_EQ(back.mesh->bvh_kind, PHYS_BVH_NONE);

  MeshBase cube(8, 0, 0, 0, 0);
  for (Int i = 0; i < 8; i++) cube.position[i] = Vec(Flt(i & 1), Flt(i >> 1 & 1), Flt(i >> 2 & 1)) * 2;
  PhysPart hull;
  hull.createConvex(cube, 3);
  ASSERT_TRUE(hull.setData(true, true, false));
  ASSERT_TRUE(PartLoadAll(back, PartSaved(hull)));
  EXPECT_EQ(back.type, PHYS_CONVEX);
  EXPECT_EQ(back.density, 3);
  ASSERT_TRUE(back.mesh && back.mesh->convex && back.mesh->base);
  EXPECT_EQ(back.mesh->box.max, Vec(2, 2, 2));
  EXPECT_EQ(PartSaved(back), PartSaved(hull));
}

// Every body version: shapes in their two forms (version 0's ball takes 16 bytes of its
// 72-byte area), meshes with older cooked data converted, boxes computed before version 4,
// bvh kind 1 kept as bytes and other kinds skipped; each shortened anywhere is refused.
TEST(PhysPartFile, OlderVersions) {
  PhysicsWorld world;
  Bytes tetra = TetraMesh(12, 8, 2), old = TetraMesh(1, 8, 1), hull = TetraHull13(6);
  struct Case {
    const char *what;
    CookedBytes bytes;
    PHYS_TYPE type;
    Vec box_max;
    Byte bvh_kind;
  };
  const Flt area_rest[14] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  Case cases[] = {
      {"v0 ball", PartFile("PHSB").u8(0).u8(9).u8(1).f32(4).u32(0xFFFFFF07).f32(2).f32(1).f32(2).f32(3).raw(area_rest, 56), PHYS_SHAPE, {}, 0},
      {"v1 ball", PartFile().u8(1).u8(1).f32(4).u8(0).u8(7).f32(2).f32(1).f32(2).f32(3), PHYS_SHAPE, {}, 0},
      {"v0 mesh, old stream", PartFile().u8(0).u8(0).u8(3).f32(1).u32(UInt(old.size())).raw(old.data(), old.size()), PHYS_MESH, {1, 1, 1}, 0},
      {"v1 mesh", PartFile().u8(1).u8(3).f32(1).u32(UInt(tetra.size())).raw(tetra.data(), tetra.size()), PHYS_MESH, {1, 1, 1}, 0},
      {"v2 hull", PartFile().u8(2).u8(2).f32(1).u8(0).u32(UInt(hull.size())).raw(hull.data(), hull.size()), PHYS_CONVEX, {1, 1, 1}, 0},
      {"v3 mesh, kind 1", PartFile().u8(3).u8(3).f32(1).u8(0).u32(UInt(tetra.size())).raw(tetra.data(), tetra.size()).u8(1).u32(5).zeros(5), PHYS_MESH, {1, 1, 1}, 1},
      {"v3 mesh, kind 7", PartFile().u8(3).u8(3).f32(1).u8(0).u32(UInt(tetra.size())).raw(tetra.data(), tetra.size()).u8(7).u32(3).zeros(3), PHYS_MESH, {1, 1, 1}, 0},
      {"v4 mesh, stored box", PartFile().u8(4).u8(3).f32(1).f32(0).f32(0).f32(0).f32(5).f32(6).f32(7).u8(0).u32(UInt(tetra.size())).raw(tetra.data(), tetra.size()).u8(2).u32(4).zeros(4), PHYS_MESH, {5, 6, 7}, 0},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t n = 0; n < c.bytes.b.size(); n++) {
      PhysPart cut(Ball(1, Vec(0, 0, 0)));
      File f(c.bytes.b.data(), Int(n));
      EXPECT_FALSE(cut.load(f)) << n;
      PartExpectEmpty(cut);
    }
    PhysPart part;
    ASSERT_TRUE(PartLoadAll(part, c.bytes.b));
    EXPECT_EQ(part.type, c.type);
    if (c.type == PHYS_SHAPE) {
      EXPECT_EQ(part.density, 4);
      ASSERT_EQ(part.shape.type, SHAPE_BALL);
      EXPECT_EQ(part.shape.ball.r, 2);
      EXPECT_EQ(part.shape.ball.pos, Vec(1, 2, 3));
      continue;
    }
    ASSERT_TRUE(part.mesh);
    EXPECT_TRUE(part.type == PHYS_MESH ? part.mesh->tri_mesh != nullptr : part.mesh->convex != nullptr);
    EXPECT_TRUE(CookedCurrentType(part.mesh->cooked.data(), part.mesh->cooked.elms()));
    EXPECT_EQ(part.mesh->box.max, c.box_max);
    EXPECT_EQ(part.mesh->bvh_kind, c.bvh_kind);
    EXPECT_EQ(part.mesh->bvh_size, c.bvh_kind ? 5 : 0);
  }
}

// "PHYS" bodies as parts: the first part kept after every part was read, none giving an empty
// part; a damaged later part fails the load.
TEST(PhysPartFile, BodyAsPart) {
  CookedBytes ball = CookedBytes().u8(4).u8(1).f32(2).u8(0).u8(7).f32(1).f32(0).f32(0).f32(0);
  CookedBytes box = CookedBytes().u8(1).u8(1).f32(3).u8(0).u8(4).f32(0).f32(0).f32(0).f32(1).f32(1).f32(1);
  CookedBytes v1 = PartFile("PHYS").u8(1).f32(1).zeros(24).u32(0).u8(2);
  v1.raw(ball.b.data(), ball.b.size()).raw(box.b.data(), box.b.size());
  PhysPart part;
  ASSERT_TRUE(PartLoadAll(part, v1.b));
  EXPECT_EQ(part.type, PHYS_SHAPE);
  EXPECT_EQ(part.density, 2);
  EXPECT_EQ(part.shape.type, SHAPE_BALL);

  CookedBytes v0 = PartFile("PHYS").u8(0).u8(0).u32(2).u8(0).f32(1);
  v0.raw(box.b.data(), box.b.size()).raw(ball.b.data(), ball.b.size());
  ASSERT_TRUE(PartLoadAll(part, v0.b));
  EXPECT_EQ(part.shape.type, SHAPE_BOX);
  EXPECT_EQ(part.density, 3);

  ASSERT_TRUE(PartLoadAll(part, PartFile("PHYS").u8(1).f32(1).zeros(24).u32(0).u8(0).b));
  PartExpectEmpty(part);

  Bytes damaged = v1.b;
  damaged[damaged.size() - box.b.size() + 1] = 4;  // the second part's type
  ASSERT_TRUE(PartLoadAll(part, v1.b));
  EXPECT_FALSE(PartLoadAll(part, damaged));
  PartExpectEmpty(part);
}

// Damaged files give false and an empty part: every shortened file, sizes and counts beyond
// the bytes left, unknown magics, versions, types and shape kinds.
TEST(PhysPartFile, DamagedFiles) {
  PhysicsWorld world;
  MeshBase quad;
  PartQuad(quad);
  PhysPart mesh;
  mesh.createMesh(quad);
  ASSERT_TRUE(mesh.setData(true, true, false));
  Bytes whole = PartSaved(mesh);
  for (size_t n = 0; n < whole.size(); n++) {
    PhysPart part(Ball(1, Vec(0, 0, 0)));
    File f(whole.data(), Int(n));
    EXPECT_FALSE(part.load(f)) << n;
    PartExpectEmpty(part);
  }
  // Offsets in the saved mesh part: the base body starts at 35 (its counts at 40), the
  // cooked size follows the base.
  File base_bytes;
  base_bytes.writeMem();
  mesh.mesh->base->save(base_bytes);
  size_t cooked_at = 35 + size_t(base_bytes.size());
  struct Change {
    size_t at;
    Bytes bytes;
  };
  const Change changes[] = {
      {0, {'P', 'H', 'S', 'X'}}, {4, {5}}, {5, {4}}, {cooked_at, {0xF0, 0xFF, 0xFF, 0xFF}}, {cooked_at, {0xFF, 0xFF, 0xFF, 0x7F}}, {40, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const Change &c : changes) {
    Bytes bad = whole;
    std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + Long(c.at));
    PhysPart part;
    EXPECT_FALSE(PartLoadAll(part, bad)) << c.at;
    PartExpectEmpty(part);
  }
  PhysPart part;
  EXPECT_FALSE(PartLoadAll(part, PartFile().u8(0).u8(0).u8(1).f32(1).u32(14).zeros(72).b));
  EXPECT_FALSE(PartLoadAll(part, PartFile().u8(3).u8(3).f32(1).u8(0).u32(0).u8(1).u32(100).zeros(4).b));
  EXPECT_TRUE(PartLoadAll(part, PartFile().u8(0).u8(0).u8(1).f32(1).u32(13).zeros(72).b));
  EXPECT_EQ(part.shape.type, SHAPE_PLANE);
}

// By name: the file written through a sibling that is renamed; a failed write keeps the
// previous file and leaves no sibling.
TEST(PhysPartFile, SaveByName) {
  TempFolder dir;
  Str name = Name(dir / "part.phsp");
  PhysPart ball(Ball(1, Vec(0, 1, 0)), 2);
  ASSERT_TRUE(ball.save(name));
  EXPECT_FALSE(std::filesystem::exists(dir / "part.phsp@new"));
  Bytes saved = ReadBytes(dir / "part.phsp");
  EXPECT_EQ(saved, PartSaved(ball));
  PhysPart back;
  ASSERT_TRUE(back.load(name));
  EXPECT_EQ(back.shape.ball.pos, Vec(0, 1, 0));
  {
    CountingCalls calls;
    calls.fail_write = 0;
    UsingCalls using_calls(calls);
    EXPECT_FALSE(PhysPart(Ball(5, Vec(0, 0, 0))).save(name));
  }
  EXPECT_EQ(ReadBytes(dir / "part.phsp"), saved);
  EXPECT_FALSE(std::filesystem::exists(dir / "part.phsp@new"));
  EXPECT_FALSE(back.load(Name(dir / "missing.phsp")));
  PartExpectEmpty(back);
}
