// Physical bodies and groups in their files: "PHYS" and "PHSG" written byte for byte, part
// files read as bodies, loadAdd's merge, material names relative to the body's folder, damaged
// files refused with the body cleared, the "PhysBody" cache and the fatal loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/file/FileTestSupport.h"
#include "file/File.h"
#include "geometry/Ball.h"
#include "mesh/Mesh.h"
#include "mesh/MeshGroup.h"
#include "physics/PhysBody.h"
#include "physics/PhysGroup.h"
#include "physics/PhysicsMaterial.h"
#include "support/CookedFixtures.h"
#include "support/ExactText.h"
#include "support/PhysicsWorld.h"
#include "support/RenderGrid.h"
#include "support/SafeSave.h"

using namespace XN;
using namespace XNTest;

namespace {
// A ball part's body (version 4) and a box part's (version 1, read only).
CookedBytes BallPartBody(Flt density, Flt r) { return CookedBytes().u8(4).u8(1).f32(density).u8(0).u8(7).f32(r).f32(0).f32(0).f32(0); }
CookedBytes BoxPartBody(Flt density, Vec max) {
  return CookedBytes().u8(1).u8(1).f32(density).u8(0).u8(4).f32(0).f32(0).f32(0).f32(max.x).f32(max.y).f32(max.z);
}

// "PHYS" version 1 with no material, the box from min to max and the given parts' bodies.
CookedBytes BodyFile(Flt density, Vec min, Vec max, std::initializer_list<CookedBytes> parts) {
  CookedBytes c;
  c.tag("PHYS").u8(1).f32(density).f32(min.x).f32(min.y).f32(min.z).f32(max.x).f32(max.y).f32(max.z).u32(0).u8(Byte(parts.size()));
  for (const CookedBytes &p : parts) c.raw(p.b.data(), p.b.size());
  return c;
}

Bytes BodySaved(const PhysBody &body, CChar *path = nullptr) {
  File f;
  f.writeMem();
  EXPECT_TRUE(body.save(f, path));
  return Contents(f);
}

Bool BodyLoadAll(PhysBody &body, const Bytes &bytes, Bool add = false) {
  File f(bytes.data(), Int(bytes.size()));
  return (add ? body.loadAdd(f) : body.load(f)) && f.end();
}

void BodyExpectCleared(const PhysBody &body) {
  EXPECT_EQ(body.parts.elms(), 0);
  EXPECT_EQ(body.density_value, 1);
  EXPECT_EQ(body.box.min, Vec(0, 0, 0));
  EXPECT_EQ(body.box.max, Vec(0, 0, 0));
  EXPECT_EQ(body.material, nullptr);
}

PhysBody TwoBalls() {
  PhysBody body;
  body.parts.New().create(Shape(Ball(1, Vec(0, 0, 0))), 2);
  body.parts.New().create(Shape(Ball(0.5f, Vec(0, 0, 0))), 3);
  body.density_value = 4;
  body.setBox();
  return body;
}
}  // namespace

// A body of two ball parts byte for byte, loaded back and saved again the same; its sums.
TEST(PhysBodyFile, SavedByteForByte) {
  PhysBody body = TwoBalls();
  EXPECT_EQ(body.box.min, Vec(-1, -1, -1));
  EXPECT_EQ(BodySaved(body), BodyFile(4, Vec(-1, -1, -1), Vec(1, 1, 1), {BallPartBody(2, 1), BallPartBody(3, 0.5f)}).b);
  PhysBody back;
  ASSERT_TRUE(BodyLoadAll(back, BodySaved(body)));
  EXPECT_EQ(back.parts.elms(), 2);
  EXPECT_EQ(BodySaved(back), BodySaved(body));
  Flt v1 = Shape(Ball(1, Vec(0, 0, 0))).volume(), v2 = Shape(Ball(0.5f, Vec(0, 0, 0))).volume();
  EXPECT_FLOAT_EQ(body.volume(), v1 + v2);
  EXPECT_FLOAT_EQ(body.mass(), (2 * v1 + 3 * v2) * 4);
}

// Version 0 bodies (no material, the box computed), part files as one-part bodies of density 1,
// and loadAdd's merge: the mean density, the union box, the parts appended.
TEST(PhysBodyFile, OlderFormsPartFilesAndLoadAdd) {
  PhysBody body;
  CookedBytes v0;
  v0.tag("PHYS").u8(0).u8(0).u32(1).u8(0).f32(5);
  CookedBytes ball = BallPartBody(2, 3);
  v0.raw(ball.b.data(), ball.b.size());
  ASSERT_TRUE(BodyLoadAll(body, v0.b));
  EXPECT_EQ(body.density_value, 5);
  EXPECT_EQ(body.box.max, Vec(3, 3, 3));

  for (const char *magic : {"PHSP", "PHSB"}) {
    SCOPED_TRACE(magic);
    CookedBytes part;
    part.tag(magic).raw(ball.b.data(), ball.b.size());
    ASSERT_TRUE(BodyLoadAll(body, part.b));
    ASSERT_EQ(body.parts.elms(), 1);
    EXPECT_EQ(body.density_value, 1);
    EXPECT_EQ(body.parts[0].density, 2);
    EXPECT_EQ(body.box.max, Vec(3, 3, 3));
  }

  PhysBody merged;
  ASSERT_TRUE(BodyLoadAll(merged, BodyFile(1, Vec(0, 0, 0), Vec(1, 1, 1), {BoxPartBody(1, Vec(1, 1, 1))}).b, true));
  ASSERT_TRUE(BodyLoadAll(merged, BodyFile(3, Vec(0, 0, 0), Vec(2, 5, 1), {BoxPartBody(2, Vec(2, 5, 1)), BallPartBody(1, 1)}).b, true));
  EXPECT_EQ(merged.density_value, 2);
  EXPECT_EQ(merged.box.min, Vec(0, 0, 0));
  EXPECT_EQ(merged.box.max, Vec(2, 5, 1));
  ASSERT_EQ(merged.parts.elms(), 3);
  EXPECT_EQ(merged.parts[1].density, 2);
  EXPECT_EQ(merged.parts[2].shape.type, SHAPE_BALL);
  Bytes version2 = BodyFile(3, Vec(0, 0, 0), Vec(1, 1, 1), {BallPartBody(1, 1)}).b;
  version2[4] = 2;
  EXPECT_FALSE(BodyLoadAll(merged, version2, true));
  EXPECT_EQ(merged.parts.elms(), 3);
  EXPECT_EQ(merged.density_value, 2);
}

// Damaged bodies: every shortened file, another magic or version, a part type of 4, a version-0
// shape kind of 14 and a part count beyond the bytes left give false and a cleared body.
TEST(PhysBodyFile, DamagedFilesClearTheBody) {
  Bytes whole = BodyFile(4, Vec(-1, -1, -1), Vec(1, 1, 1), {BallPartBody(2, 1), BallPartBody(3, 0.5f)}).b;
  for (size_t n = 0; n < whole.size(); n++) {
    PhysBody body = TwoBalls();
    File f(whole.data(), Int(n));
    EXPECT_FALSE(body.load(f)) << n;
    BodyExpectCleared(body);
  }
  CookedBytes v0_shape14;
  v0_shape14.tag("PHYS").u8(0).u8(0).u32(1).u8(0).f32(1).u8(0).u8(0).u8(1).f32(1).u32(14).zeros(72);
  CookedBytes huge_count;
  huge_count.tag("PHYS").u8(0).u8(0).u32(0x7FFFFFFF).u8(0).f32(1).zeros(16);
  struct Case {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"magic", [&] { Bytes b = whole; b[3] = 'X'; return b; }()},
      {"version 2", [&] { Bytes b = whole; b[4] = 2; return b; }()},
      {"part type 4", [&] { Bytes b = whole; b[4 + 1 + 4 + 24 + 4 + 1 + 1] = 4; return b; }()},
      {"shape kind 14", v0_shape14.b},
      {"part count beyond the bytes", huge_count.b},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PhysBody body = TwoBalls();
    EXPECT_FALSE(BodyLoadAll(body, c.bytes));
    BodyExpectCleared(body);
  }
}

// The material's name is written relative to the body's folder and read back through the
// "Physics Material" cache from it; the "PhysBody" cache loads by path and Physics.del unloads
// both caches.
TEST(PhysBodyFile, MaterialRelativeToTheFolderAndTheCache) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "sub");
  {
    PhysicsWorld world;
    PhysicsMaterial m;
    m.reset();
    m.density(2);
    ASSERT_TRUE(m.save(Name(dir / "sub/m.phmt")));
    PhysBody body = TwoBalls();
    body.material = PhysMtrls.get(Name(dir / "sub/m.phmt"));
    ASSERT_NE(body.material, nullptr);
    EXPECT_FLOAT_EQ(body.density(), 8);
    Bytes saved = BodySaved(body, Name(dir.path + "/"));
    CookedBytes head;
    head.tag("PHYS").u8(1).f32(4).f32(-1).f32(-1).f32(-1).f32(1).f32(1).f32(1).u32(10).raw("sub/m.phmt", 10);
    ASSERT_GE(saved.size(), head.b.size());
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + Long(head.b.size())), head.b);
    ASSERT_TRUE(body.save(Name(dir / "b.phys")));

    PhysBody *cached = PhysBodies.get(Name(dir / "b.phys"));
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->material, body.material);
    EXPECT_EQ(cached->parts.elms(), 2);
    EXPECT_EQ(PhysBodies.elms(), 1);
  }
  EXPECT_EQ(PhysBodies.elms(), 0);
  EXPECT_EQ(PhysMtrls.elms(), 0);
}

// A group of two grid meshes: two bodies of density 0 with one triangle-mesh part each; the
// "PHSG" file byte for byte and back; a damaged group file empties the group.
TEST(PhysBodyFile, GroupFromMeshesAndItsFile) {
  PhysicsWorld world;
  MeshGroup meshes;
  meshes.meshes.resize(2);
  for (Int i = 0; i < 2; i++) RenderGrid(meshes.meshes[size_t(i)].New().base, 2 + i, 0);
  PhysGroup group;
  group.create(meshes);
  ASSERT_EQ(group.bodies.elms(), 2);
  for (const PhysBody &body : group.bodies) {
    EXPECT_EQ(body.density_value, 0);
    ASSERT_EQ(body.parts.elms(), 1);
    EXPECT_EQ(body.parts[0].type, PHYS_MESH);
  }
  File f;
  f.writeMem();
  ASSERT_TRUE(group.save(f));
  Bytes saved = Contents(f);
  CookedBytes expect;
  expect.tag("PHSG").u8(0).u8(2);
  for (const PhysBody &body : group.bodies) {
    Bytes b = BodySaved(body);
    expect.raw(b.data() + 4, b.size() - 4);
  }
  EXPECT_EQ(saved, expect.b);
  PhysGroup back;
  File in(saved.data(), Int(saved.size()));
  ASSERT_TRUE(back.load(in));
  EXPECT_TRUE(in.end());
  ASSERT_EQ(back.bodies.elms(), 2);
  File again;
  again.writeMem();
  ASSERT_TRUE(back.save(again));
  EXPECT_EQ(Contents(again), saved);

  Bytes version1 = saved;
  version1[4] = 1;
  CookedBytes huge_count;
  huge_count.tag("PHSG").u8(0).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).zeros(64);
  for (const Bytes &bad : {version1, huge_count.b}) {
    ASSERT_TRUE(back.load(*std::make_unique<File>(saved.data(), Int(saved.size()))));
    File bad_file(bad.data(), Int(bad.size()));
    EXPECT_FALSE(back.load(bad_file));
    EXPECT_EQ(back.bodies.elms(), 0);
  }
}

// Saves by name keep the previous file when they fail.
TEST(PhysBodyFile, SavesByNameAreSafe) {
  PhysBody body = TwoBalls();
  ExpectSafeSave("body", [&](const Str &name) { return body.save(name); }, ReadOnlyTarget::Replaced);
  PhysGroup group;
  group.bodies.New() = TwoBalls();
  ExpectSafeSave("group", [&](const Str &name) { return group.save(name); }, ReadOnlyTarget::Replaced);
}

TEST(PhysBodyFile, FatalLoadersStopWithTheirText) {
  TempFolder dir;
  Str name = Name(dir / "missing.phys");
  std::string text = "Can't load Physical Body \"" + dir / "missing.phys" + "\"";
  EXPECT_EXIT(PhysBody().loadOrExit(name), testing::ExitedWithCode(255), ExactLine(text));
  EXPECT_EXIT(PhysPart().loadOrExit(name), testing::ExitedWithCode(255), ExactLine(text));
  EXPECT_EXIT(PhysGroup().loadOrExit(name), testing::ExitedWithCode(255), ExactLine(text));
}
