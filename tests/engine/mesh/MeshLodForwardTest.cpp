#include <gtest/gtest.h>

#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
// A part with one triangle from (x0, 0, 0) over (x1, 0, 0) to (x1, 1, 0), with buffers; without
// keep_base only the buffers stay.
MeshPart &BufferedTri(MeshLod &lod, Flt x0, Flt x1, Bool keep_base) {
  MeshPart &p = lod.New();
  p.base.create(3, 0, 1, 0, 0);
  p.base.position[0] = Vec(x0, 0, 0);
  p.base.position[1] = Vec(x1, 0, 0);
  p.base.position[2] = Vec(x1, 1, 0);
  p.base.triVertices[0] = VecI(0, 1, 2);
  EXPECT_TRUE(p.render.create(p.base));
  if (!keep_base) p.delBase();
  return p;
}
Vec BufferedPosition(const MeshPart &p, Int i) { return MeshBase(p.render).position[i]; }
}  // namespace

class MeshLodForward : public XNTest::MemoryDisplay {};

TEST_F(MeshLodForward, MirrorsMoveTheBoxAndLeaveTheBuffers) {
  Mesh m;
  BufferedTri(m, -1, 3, true);
  m.newLod();
  BufferedTri(m.lod(1), -1, 3, true);
  m.setBox();
  m.mirrorX();
  EXPECT_EQ(m.box.min.x, -3);
  EXPECT_EQ(m.box.max.x, 1);
  EXPECT_EQ(m.lodCenter.x, -1);
  EXPECT_EQ(m.parts[0].base.position[0].x, 1);
  EXPECT_EQ(m.lod(1).parts[0].base.position[0].x, 1);  // every level
  EXPECT_EQ(BufferedPosition(m.parts[0], 0).x, -1);       // the buffers until setRender
  m.setRender();
  Box rebuilt;
  ASSERT_TRUE(m.parts[0].render.getBox(rebuilt));
  EXPECT_EQ(rebuilt.min.x, -3);

  // (x, y, z) to (-x, z, -y) with min and max ordered again on x and z.
  m.box = Box(Vec(1, 2, 3), Vec(4, 5, 6));
  m.lodCenter = Vec(1, 2, 3);
  m.mirrorXSwapYZ();
  EXPECT_EQ(m.box.min, Vec(-4, 3, -5));
  EXPECT_EQ(m.box.max, Vec(-1, 6, -2));
  EXPECT_EQ(m.lodCenter, Vec(-1, 3, -2));
  m.mirrorY().mirrorZ();
  EXPECT_EQ(m.box.min, Vec(-4, -6, 2));
  EXPECT_EQ(m.box.max, Vec(-1, -3, 5));
}

TEST_F(MeshLodForward, BaseOnlyFormsSkipPartsWithoutGeometry) {
  Mesh m;
  BufferedTri(m, 0, 1, true);
  MeshPart &buffers = BufferedTri(m, 0, 1, false);
  m.newLod();
  BufferedTri(m.lod(1), 0, 1, true);
  UInt buffer_format = buffers.render.format;
  m.setNormals().texMap(1.0f, 0);
  EXPECT_TRUE(m.parts[0].base.normal && m.parts[0].base.uv0);
  EXPECT_TRUE(m.lod(1).parts[0].base.normal && m.lod(1).parts[0].base.uv0);
  EXPECT_FALSE(buffers.hasBase());
  EXPECT_EQ(buffers.render.format, buffer_format);
  EXPECT_FALSE(m.parts[0].render.format & VERTEX_NORMAL);  // stale until setRender

  // include keeps the base it had to read back; exclude rebuilds both forms on every level.
  m.include(VERTEX_COLOR);
  EXPECT_TRUE(buffers.hasBase());
  EXPECT_TRUE(buffers.base.color);
  EXPECT_EQ(m.flag(), UInt(VERTEX_POSITION | VERTEX_NORMAL | VERTEX_UV0 | VERTEX_COLOR | TRI_VERTICES));  // the arrays, not part flags
  m.exclude(VERTEX_NORMAL);
  EXPECT_FALSE(m.lod(1).parts[0].base.normal);
  m.keep(VERTEX_POSITION | TRI_VERTICES);
  EXPECT_EQ(m.parts[0].base.flag(), UInt(VERTEX_POSITION | TRI_VERTICES));

  EXPECT_EQ(m.memUsage(), m.lod(0).memUsage() + m.lod(1).memUsage());
  EXPECT_GT(m.lod(1).memUsage(), 0);

  Material mat;
  m.setMaterial(MaterialPtr(&mat));
  EXPECT_EQ(m.lod(1).parts[0].material(0), &mat);
  EXPECT_EQ(buffers.material(0), &mat);
}
