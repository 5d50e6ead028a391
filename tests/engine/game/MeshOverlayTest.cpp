#include "game/MeshOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "file/File.h"
#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "support/Bytes.h"
#include "support/Heightmaps.h"
#include "support/MemoryDisplay.h"
#include "support/RecordBytes.h"

using namespace XN;
using XNTest::Bytes;
using XNTest::LoadRecord;
using XNTest::SavedRecord;

namespace {
// A flat quad in the x-z plane from (x0, z0) to (x1, z1) at height 0.
void OverlayQuad(MeshLod &lod, Flt x0, Flt z0, Flt x1, Flt z1, const MaterialPtr &material = nullptr) {
  MeshBase quad(4, 0, 0, 1, VERTEX_POSITION | QUAD_VERTICES);
  quad.position[0] = Vec(x0, 0, z0);
  quad.position[1] = Vec(x0, 0, z1);
  quad.position[2] = Vec(x1, 0, z1);
  quad.position[3] = Vec(x1, 0, z0);
  quad.quadVertices[0] = VecI4(0, 1, 2, 3);
  lod.add(quad);
  lod.parts.back().material(0) = material;
}

// The cube -1..1 scaled by half and moved to pos.
Matrix OverlayBox(const Vec &pos, Flt half) { return Matrix(Vec(half, 0, 0), Vec(0, half, 0), Vec(0, 0, half), pos); }

// The area of a level's triangles, every corner checked to lie inside the box (with a tolerance).
Flt OverlayArea(const MeshOverlayLod &lod, const Box &inside) {
  MeshBase back(lod.render);
  Flt area = 0;
  for (Int i = 0; i < back.triCount; i++) {
    const VecI &t = back.triVertices[i];
    const Vec a = back.position[t.x], b = back.position[t.y], c = back.position[t.z];
    area += Cross(b - a, c - a).length() * 0.5f;
  }
  for (Int i = 0; i < back.vertexCount; i++) {
    const Vec &p = back.position[i];
    EXPECT_TRUE(p.x >= inside.min.x - 1e-4f && p.x <= inside.max.x + 1e-4f && p.z >= inside.min.z - 1e-4f && p.z <= inside.max.z + 1e-4f)
        << p.x << " " << p.z;
  }
  return area;
}

struct MeshOverlayCut : XNTest::MemoryDisplay {
  XNTest::AnyMaterials materials;
  Mesh mesh;  // the 2 x 2 quad around the origin

  void SetUp() override {
    MemoryDisplay::SetUp();
    mesh.create(0);
    OverlayQuad(mesh, -1, -1, 1, 1);
    mesh.setBox();
  }
  void TearDown() override {
    mesh.del();
    MemoryDisplay::TearDown();
  }
};

TEST_F(MeshOverlayCut, CutKeepsExactlyTheClippedArea) {
  // The box covers x and z from 0 to 1.5: a quarter of the quad (area 1) is inside.
  const Box inside(Vec(0, -1, 0), Vec(1, 1, 1));
  MaterialPtr material("paint");
  MeshOverlay o;
  ASSERT_TRUE(o.createWorld(mesh, material, OverlayBox(Vec(0.75f, 0, 0.75f), 0.75f), nullptr));
  ASSERT_EQ(o.lods(), 1);
  EXPECT_NEAR(OverlayArea(o.lod(0), inside), 1, 1e-5);
  EXPECT_EQ(o.material().get(), material.get());
  EXPECT_NEAR(o.box().min.x, 0, 1e-6);
  EXPECT_NEAR(o.box().max.z, 1, 1e-6);
  EXPECT_NEAR(o.lodCenter().x, 0.5f, 1e-6);

  // The mesh placed 10 to the right: in world space the geometry moves with it; in local space it
  // stays in the mesh's space and the matrix carries the difference.
  const Matrix moved(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(10, 0, 0));
  ASSERT_TRUE(o.createWorld(mesh, material, OverlayBox(Vec(10.75f, 0, 0.75f), 0.75f), &moved));
  EXPECT_NEAR(OverlayArea(o.lod(0), Box(Vec(10, -1, 0), Vec(11, 1, 1))), 1, 1e-5);
  EXPECT_NEAR(o.matrix().pos.x, 10.75f, 1e-6);
  ASSERT_TRUE(o.createLocal(mesh, material, OverlayBox(Vec(10.75f, 0, 0.75f), 0.75f), &moved));
  EXPECT_NEAR(OverlayArea(o.lod(0), inside), 1, 1e-5);
  EXPECT_NEAR(o.matrix().pos.x, 0.75f, 1e-5);
}

TEST_F(MeshOverlayCut, NothingToKeepGivesFalse) {
  MeshOverlay o;
  EXPECT_FALSE(o.createWorld(mesh, nullptr, OverlayBox(Vec(5, 0, 0), 1), nullptr));  // beside the mesh
  EXPECT_EQ(o.lods(), 0);
  EXPECT_FALSE(o.createWorld(mesh, nullptr, OverlayBox(Vec(0, 3, 0), 1), nullptr));  // above it
  Mesh empty;
  EXPECT_FALSE(o.createWorld(empty, nullptr, OverlayBox(Vec(0, 0, 0), 1), nullptr));
  EXPECT_EQ(o.lods(), 0);
  EXPECT_EQ(o.material().get(), nullptr);
}

TEST_F(MeshOverlayCut, AlphaTestedPartsAreLeftOut) {
  MaterialPtr tested("leaves"), solid("stone");
  tested->technique = MT_ALPHA_TEST;
  Mesh two;
  two.create(0);
  OverlayQuad(two, -1, -1, 0, 1, tested);  // area 2 of the box's 4, alpha-tested
  OverlayQuad(two, 0, -1, 1, 1, solid);
  two.setBox();
  MeshOverlay o;
  ASSERT_TRUE(o.createWorld(two, nullptr, OverlayBox(Vec(0, 0, 0), 1), nullptr));
  EXPECT_NEAR(OverlayArea(o.lod(0), Box(Vec(0, -1, -1), Vec(1, 1, 1))), 2, 1e-5);

  tested->technique = MT_DEFAULT;  // the same part counts once it is opaque
  ASSERT_TRUE(o.createWorld(two, nullptr, OverlayBox(Vec(0, 0, 0), 1), nullptr));
  EXPECT_NEAR(OverlayArea(o.lod(0), Box(Vec(-1, -1, -1), Vec(1, 1, 1))), 4, 1e-5);
  two.del();
}

TEST_F(MeshOverlayCut, LevelsFollowTheSourceLevels) {
  mesh.setLods(3);
  mesh.lod(1).dist = 100;
  OverlayQuad(mesh.lod(1), -1, -1, 1, 1);
  mesh.lod(2).dist = 200;  // keeps nothing: no level
  OverlayQuad(mesh.lod(2), 5, 5, 6, 6);
  MeshOverlay o;
  ASSERT_TRUE(o.createWorld(mesh, nullptr, OverlayBox(Vec(0, 0, 0), 0.5f), nullptr));
  ASSERT_EQ(o.lods(), 2);
  EXPECT_EQ(o.lod(1).dist, 100);
  EXPECT_EQ(o.lodIndex(0), 0);
  EXPECT_EQ(o.lodIndex(99.99f), 0);
  EXPECT_EQ(o.lodIndex(100), 1);
  EXPECT_EQ(o.lodIndex(1e9f), 1);

  // A mesh matrix scaled by 2 makes the squared distances 4 times larger.
  const Matrix scaled(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2), Vec(0, 0, 0));
  ASSERT_TRUE(o.createWorld(mesh, nullptr, OverlayBox(Vec(0, 0, 0), 0.5f), &scaled));
  EXPECT_EQ(o.lod(1).dist, 400);
}

TEST_F(MeshOverlayCut, RecordRoundTripAndBadRecords) {
  MeshOverlay empty;
  const Bytes none = SavedRecord(empty);
  EXPECT_EQ(none, (Bytes{0, 0, 0, 0, 0}));
  MeshOverlay o;
  ASSERT_TRUE(o.createWorld(mesh, nullptr, OverlayBox(Vec(0.75f, 0, 0.75f), 0.75f), nullptr));
  EXPECT_TRUE(LoadRecord(o, none));
  EXPECT_EQ(o.lods(), 0);

  MaterialPtr material("paint");
  ASSERT_TRUE(o.createWorld(mesh, material, OverlayBox(Vec(0.75f, 0, 0.75f), 0.75f), nullptr));
  const Bytes saved = SavedRecord(o);
  MeshOverlay back;
  ASSERT_TRUE(LoadRecord(back, saved));
  ASSERT_EQ(back.lods(), 1);
  EXPECT_EQ(back.material().get(), material.get());
  EXPECT_EQ(back.matrix().pos.x, 0.75f);
  EXPECT_EQ(back.box().max.z, o.box().max.z);
  EXPECT_EQ(back.lodCenter().x, o.lodCenter().x);
  EXPECT_NEAR(OverlayArea(back.lod(0), Box(Vec(0, -1, 0), Vec(1, 1, 1))), 1, 1e-5);
  EXPECT_EQ(SavedRecord(back), saved);

  Bytes version1 = saved;
  version1[0] = 1;
  Bytes huge = saved;
  huge[4] = 0x7F;  // a level count of about 2^31
  for (const Bytes &bad : {version1, huge}) {
    EXPECT_FALSE(LoadRecord(back, bad));
    EXPECT_EQ(back.lods(), 0);
    EXPECT_EQ(back.material().get(), nullptr);
  }
  for (size_t n = 1; n < saved.size(); n++) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(LoadRecord(back, Bytes(saved.begin(), saved.begin() + Long(n))));
    EXPECT_EQ(back.lods(), 0);
  }
}
}  // namespace
