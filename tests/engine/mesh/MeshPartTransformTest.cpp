#include <gtest/gtest.h>

#include "image/LockMode.h"
#include "math/Matrix.h"
#include "mesh/Mesh.h"
#include "support/MemoryDisplay.h"
#include "support/VecInts.h"

using namespace XN;
using XNTest::Ints;
using XNTest::ToInts;

namespace {
// A part with one quad over (0, 0, 0) .. (1, 1, 0) with uv and bones, its buffers built.
MeshPart &QuadPart(MeshLod &lod, Bool keep_base) {
  MeshPart &p = lod.New();
  p.base.create(4, 0, 0, 1, VERTEX_UV0 | VERTEX_BONES | VERTEX_WEIGHTS);
  const Vec corners[4] = {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0)};
  for (Int i = 0; i < 4; i++) {
    p.base.position[i] = corners[i];
    p.base.uv0[i] = Vec2(corners[i].x, corners[i].y);
    p.base.bones[i] = VecB4(1, 2, 0, 0);
    p.base.weights[i] = VecB4(255, 0, 0, 0);
  }
  p.base.quadVertices[0] = VecI4(0, 1, 2, 3);
  EXPECT_TRUE(p.render.create(p.base, 0xFFFFFFFF, false, true));
  if (!keep_base) p.delBase();
  p.vtxHeightmap = 8;
  return p;
}
Vec RenderPosition(const MeshPart &p, Int i) { return MeshBase(p.render).position[i]; }
}  // namespace

class MeshPartTransform : public XNTest::MemoryDisplay {};

TEST_F(MeshPartTransform, HeightmapValuesAndLevelDistances) {
  struct Case {
    const char *what;
    void (*op)(MeshLod &);
    Flt heightmap, dist;
  } cases[] = {
      {"transform doubling", [](MeshLod &l) { l.transform(Matrix().setScalePos(2, Vec(1, 0, 0))); }, 4, 40},
      {"transform 3x3", [](MeshLod &l) { l.transform(Matrix3(Vec(0, 3, 0), Vec(1, 0, 0), Vec(0, 0, 1))); }, 8.0f / 3, 90},
      {"scale -2", [](MeshLod &l) { l.scale(Vec(-2, 1, 1)); }, 4, 40},
      {"scale 0", [](MeshLod &l) { l.scale(Vec(0, 0, 0)); }, 8, 0},
      {"scaleMove", [](MeshLod &l) { l.scaleMove(Vec(1, 4, 1), Vec(1, 1, 1)); }, 2, 160},
      {"move", [](MeshLod &l) { l.move(Vec(1, 1, 1)); }, 8, 10},
      {"scaleDist", [](MeshLod &l) { l.scaleDist(3); }, 8, 90},
  };
  for (const Case &c : cases) {
    MeshLod lod;
    lod.dist = 10;
    QuadPart(lod, true);
    c.op(lod);
    EXPECT_FLOAT_EQ(lod.parts[0].vtxHeightmap, c.heightmap) << c.what;
    EXPECT_FLOAT_EQ(lod.dist, c.dist) << c.what;
  }
}

TEST_F(MeshPartTransform, BuffersFollowTheGeometry) {
  // Direct edits reach base and buffers alike.
  MeshLod lod;
  QuadPart(lod, true);
  QuadPart(lod, false);
  lod.move(Vec(0, 0, 5)).texMove(Vec2(1, 0), 0);
  MeshPart &both = lod.parts[0], &buffers = lod.parts[1];
  EXPECT_EQ(both.base.position[2], Vec(1, 1, 5));
  EXPECT_EQ(both.base.uv0[2], Vec2(2, 1));
  EXPECT_EQ(RenderPosition(both, 2), Vec(1, 1, 5));
  EXPECT_EQ(RenderPosition(buffers, 2), Vec(1, 1, 5));
  EXPECT_EQ(MeshBase(buffers.render).uv0[2], Vec2(2, 1));

  // Through base: a part with only buffers keeps an empty base and transformed buffers.
  lod.transform(Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  EXPECT_FALSE(buffers.hasBase());
  EXPECT_NEAR(RenderPosition(buffers, 2).x, -1, 1e-6f);
  EXPECT_NEAR(RenderPosition(buffers, 2).y, 1, 1e-6f);
  EXPECT_NEAR(both.base.position[2].x, -1, 1e-6f);
  EXPECT_NEAR(RenderPosition(both, 2).x, -1, 1e-6f);

  const Byte remap[2] = {1, 0};  // bones 1 and 2 swap
  lod.boneRemap(Memp<Byte>(remap, 2));
  EXPECT_FALSE(buffers.hasBase());
  EXPECT_EQ(ToInts(MeshBase(buffers.render).bones[0]), (Ints{2, 1, 0, 0}));
  EXPECT_EQ(ToInts(both.base.bones[0]), (Ints{2, 1, 0, 0}));

  // animate: the first matrix scales the heightmap value; an empty list changes nothing.
  Matrix pose[2] = {Matrix().setScalePos(1, Vec(0, 0, 0)), Matrix().setScalePos(1, Vec(0, 10, 0))};
  lod.animate(Memp<Matrix>(pose, 0));
  EXPECT_NEAR(RenderPosition(buffers, 2).y, 1, 1e-6f);
  lod.animate(Memp<Matrix>(pose, 2));  // bone byte 2 is past the list: matrix 0, which keeps the pose
  // The rebuilt buffers are in vertex-cache order: no vertex, wherever it went, moved up by 10.
  for (Int i = 0; i < 4; i++) EXPECT_LE(RenderPosition(buffers, i).y, 1 + 1e-6f) << i;
  EXPECT_FALSE(buffers.hasBase());

  // A vertex buffer that cannot be locked is rebuilt from base, never left stale.
  ASSERT_NE(both.render.vertexBuffer.lock(LOCK_READ), nullptr);
  both.move(Vec(0, 0, 1));
  EXPECT_EQ(both.render.vertexBuffer.lockCount, 0);  // a new buffer
  EXPECT_NEAR(RenderPosition(both, 2).z, 6, 1e-6f);

  // A part with neither geometry nor buffers stays empty.
  MeshPart empty;
  empty.transform(Matrix3(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2)));
  EXPECT_FALSE(empty.hasBase());
  EXPECT_FALSE(empty.hasRender());
}

TEST_F(MeshPartTransform, MeshBoxAndCentre) {
  Mesh m;
  QuadPart(m, true);
  m.newLod().dist = 10;
  QuadPart(m.lod(1), false);
  m.setBox();
  EXPECT_EQ(m.lodCenter, Vec(0.5f, 0.5f, 0));

  m.scale(Vec(2, 2, 2));
  EXPECT_EQ(m.box.max, Vec(2, 2, 0));
  EXPECT_EQ(m.lodCenter, Vec(1, 1, 0));
  EXPECT_EQ(m.lod(1).dist, 40);
  m.scaleMove(Vec(-1, 1, 1), Vec(0, 0, 3));
  EXPECT_EQ(m.box.min, Vec(0, 0, 3));  // a negative scale leaves min above max
  EXPECT_EQ(m.box.max, Vec(-2, 2, 3));
  m.move(Vec(2, 0, 0));
  EXPECT_EQ(m.box.min.x, 2);
  m.transform(Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  EXPECT_EQ(m.box.min, Vec(-2, 0, 3));
  EXPECT_EQ(m.box.max, Vec(0, 2, 3));
  EXPECT_EQ(m.lodCenter, Vec(-1, 1, 3));

  // fit: a flat mesh (no depth) is pressed onto box.min on that axis.
  m.setBox();
  m.fit(Box(Vec(0, 0, 2), Vec(4, 4, 5)));
  EXPECT_EQ(m.box.min, Vec(0, 0, 2));
  EXPECT_EQ(m.box.max, Vec(4, 4, 2));
  for (Int i = 0; i < 4; i++) EXPECT_EQ(m.parts[0].base.position[i].z, 2);
  EXPECT_EQ(RenderPosition(m.lod(1).parts[0], 1).z, 2);

  Matrix lift = Matrix().setScalePos(1, Vec(0, 0, 7));
  m.animate(Memp<Matrix>(lift));
  EXPECT_EQ(m.box.min.z, 9);  // recomputed from level 0
}
