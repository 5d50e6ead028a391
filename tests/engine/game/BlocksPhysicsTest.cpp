#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "file/File.h"
#include "game/Blocks.h"
#include "mesh/MeshBase.h"
#include "physics/backend/Scene.h"
#include "support/ByteWriter.h"
#include "support/Heightmaps.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

namespace {
struct BlocksPhysics : testing::Test {
  AnyMaterials any;
  PhysicsWorld world;
  MaterialPtr stone{u"stone"};
  const Matrix identity{Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)};

  // Columns of blocks from layer 0 up to the column's height (at least 1).
  static Int Height(Int x, Int z) { return 1 + (x * 3 + z * 5) % 7; }
  void FillColumns(Blocks &b, Int R) {
    b.create(R, 1);
    for (Int z = 0; z < R; z++)
      for (Int x = 0; x < R; x++)
        for (Int y = 0; y < Height(x, z); y++) ASSERT_TRUE(b.set(x, y, z, stone));
  }
};

// The lowest and highest corner of triangle t of a cooked layer.
Box TriangleBounds(const MeshBase &m, Int t) {
  const VecI &v = m.triVertices[t];
  Box box(m.position[v.x], m.position[v.x]);
  for (Int c : {v.y, v.z}) box.include(m.position[c]);
  return box;
}
}  // namespace

TEST_F(BlocksPhysics, RowOfFiveGivesOneBackQuadAndStaticActors) {
  Blocks b;
  b.create(8, 1);
  for (Int x = 0; x < 5; x++) ASSERT_TRUE(b.set(x, 0, 1, stone));     // the row
  for (Int x = 1; x < 4; x++) ASSERT_TRUE(b.set(x, 0, 0, stone));     // covering its middle back faces
  b.buildPhysics(identity, nullptr, true);
  const BlocksLayer &l = b.layers()[0];
  ASSERT_EQ(l.phys.type, PHYS_MESH);
  const MeshBase m(l.phys);
  // Quads: back 2, forward 1, left 2, right 2, bottom 2, top 2; each two triangles in order.
  ASSERT_EQ(m.triCount, 22);
  Box both = TriangleBounds(m, 2);
  both.include(TriangleBounds(m, 3));
  EXPECT_EQ(Of(both.min), Of(Vec(0, 0, 1)));
  EXPECT_EQ(Of(both.max), Of(Vec(5, 1, 1)));  // five blocks long, on the row's back plane

  EXPECT_NE(l.actor.actor, nullptr);
  EXPECT_EQ(l.actor.dynamic, nullptr);  // static
  EXPECT_EQ(Physics.actors(), 1);
  b.delActors();
  EXPECT_EQ(l.actor.actor, nullptr);
  EXPECT_EQ(Physics.actors(), 0);
  b.createActors();
  EXPECT_NE(l.actor.actor, nullptr);
}

TEST_F(BlocksPhysics, RectRebuildsOnlyTheLayersItReaches) {
  Blocks b;
  b.create(4, 1);
  for (Int y : {0, 5, 6, 9}) ASSERT_TRUE(b.set(1, y, 1, stone));
  const BoxI outside(VecI(6, 0, 0), VecI(9, 9, 3));
  b.buildPhysics(identity, &outside, true);
  for (const BlocksLayer &l : b.layers()) EXPECT_EQ(l.phys.type, PHYS_NONE) << l.y;
  const BoxI one(VecI(1, 5, 1), VecI(1, 5, 1));  // enlarged by 1: layers 4 .. 6
  b.buildPhysics(identity, &one, false);
  for (const BlocksLayer &l : b.layers()) {
    EXPECT_EQ(l.phys.type, l.y == 5 || l.y == 6 ? PHYS_MESH : PHYS_NONE) << l.y;
    EXPECT_EQ(l.actor.actor, nullptr);
  }
  // A layer without blocks gets an empty part and no actor.
  ASSERT_TRUE(b.set(1, 9, 1, nullptr, nullptr, nullptr));
  b.buildPhysics(identity, nullptr, true);
  EXPECT_EQ(b.layer(9)->phys.type, PHYS_NONE);
  EXPECT_EQ(b.layer(9)->actor.actor, nullptr);
  EXPECT_EQ(Physics.actors(), 3);
}

// A 16^3 area of columns placed away from the origin: a ray down each column hits the top of
// its highest block, and a unit box dropped on a column comes to rest on it.
TEST_F(BlocksPhysics, ColumnsHoldRaysAndABox) {
  Blocks b;
  FillColumns(b, 16);
  const Matrix placed(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(32, 0, -16));
  b.buildPhysics(placed, nullptr, true);
  for (Int z = 0; z < 16; z++)
    for (Int x = 0; x < 16; x++) {
      Backend::RayHit hit;
      ASSERT_TRUE(PhysicsWorld::Scene().raycast(Vec(32.5f + x, 50, z + 0.5f - 16), Vec(0, -1, 0), 100, 1, hit));
      EXPECT_NEAR(hit.pos.y, Flt(Height(x, z)), 1e-4f) << x << "," << z;
      EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    }
  // Raise columns 6..8 of rows 6..8 to their highest, and drop the box onto that plateau.
  Int top = 0;
  for (Int z = 6; z <= 8; z++)
    for (Int x = 6; x <= 8; x++) top = std::max(top, Height(x, z));
  for (Int z = 6; z <= 8; z++)
    for (Int x = 6; x <= 8; x++)
      for (Int y = Height(x, z); y < top; y++) ASSERT_TRUE(b.set(x, y, z, stone));
  b.buildPhysics(placed, nullptr, true);
  Actor box;
  box.create(Box(Vec(38.5f, Flt(top) + 2, -8.5f), Vec(39.5f, Flt(top) + 3, -7.5f)), 1);
  PhysicsWorld::Run(240);
  EXPECT_NEAR(box.pos().y, Flt(top) + 0.5f, 0.02f);
  EXPECT_NEAR(box.pos().x, 39.5f, 1);  // still on the plateau
  EXPECT_NEAR(box.pos().z, -8.5f, 1);
}

TEST_F(BlocksPhysics, BuiltAreaRoundTripsWithItsParts) {
  Blocks b;
  FillColumns(b, 4);
  b.buildPhysics(identity, nullptr, true);
  b.mesh.create(1);
  const Bytes saved = Written([&](File &f) { return b.save(f, nullptr); });
  Blocks back;
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(back.load(f, nullptr));
  EXPECT_TRUE(f.end());
  ASSERT_EQ(back.layers().elms(), b.layers().elms());
  for (const BlocksLayer &l : back.layers()) {
    EXPECT_EQ(l.phys.type, PHYS_MESH) << l.y;
    EXPECT_EQ(l.actor.actor, nullptr);
  }
  EXPECT_EQ(back.mesh.partCount(), 1);
  EXPECT_EQ(Written([&](File &w) { return back.save(w, nullptr); }), saved);
  // Every cut of the built file is refused.
  EXPECT_EQ(CutFilesAccepted(saved, [](File &r) {
              Blocks cut;
              return cut.load(r, nullptr);
            }),
            0);
}

TEST_F(BlocksPhysics, OptimizedRenderBuffersLeaveThePhysicsAsItIs) {
  // An 8 x 8 layer built with and without merged buffers, then its physics: the same cooked
  // triangles either way.
  std::vector<std::vector<Flt>> corners;
  for (Bool optimize : {false, true}) {
    Blocks b;
    b.create(8, 1);
    for (Int z = 0; z < 8; z++)
      for (Int x = 0; x < 8; x++) ASSERT_TRUE(b.set(x, 0, z, stone));
    b.build(1, nullptr, nullptr, VecI2(0, 0), nullptr, Memp<BlocksLight>(), optimize, -1);
    b.buildPhysics(identity, nullptr, false);
    const MeshBase m(b.layers()[0].phys);
    std::vector<Flt> all;
    for (Int t = 0; t < m.triCount; t++)
      for (Int c : {m.triVertices[t].x, m.triVertices[t].y, m.triVertices[t].z})
        for (Flt f : {m.position[c].x, m.position[c].y, m.position[c].z}) all.push_back(f);
    corners.push_back(all);
  }
  EXPECT_FALSE(corners[0].empty());
  EXPECT_EQ(corners[1], corners[0]);
}
