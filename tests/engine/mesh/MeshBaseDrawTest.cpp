// Immediate drawing of CPU geometry and its debug lines, recorded through the memory device.
#include <gtest/gtest.h>

#include "engine/graphics/RecordingVtxInd.h"
#include "graphics/ShaderChoice.h"
#include "mesh/Material.h"
#include "mesh/MeshLod.h"

using namespace XN;

namespace {
UInt ChosenFlags = 0;
ShaderTech *ChosenTech = nullptr;
ShaderTech *RecordChoice(Int, const MaterialList &, UInt vtx_flags, Int, Bool) {
  ChosenFlags = vtx_flags;
  return ChosenTech;
}

// A triangle (0, 1, 2) and a quad (1, 3, 4, 2) with face normals, colours and material
// weights; edge 0 runs 0 -> 1 with flag flag0, edge 1 runs 1 -> 3 without flags.
void DebugMesh(MeshBase &b, Byte flag0) {
  b.create(5, 2, 1, 1, TRI_NORMAL | QUAD_NORMAL | VERTEX_COLOR | VERTEX_MATERIAL | EDGE_FLAG | EDGE_NORMAL);
  const Vec pos[5] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(2, 0, 0), Vec(2, 1, 0)};
  for (Int i = 0; i < 5; i++) {
    b.position[i] = pos[i];
    b.color[i] = Color(10, 20, 30, 255);
    b.material[i] = VecB4(255, 0, 0, 0);
  }
  b.triVertices[0] = VecI(0, 1, 2);
  b.quadVertices[0] = VecI4(1, 3, 4, 2);
  b.triNormal[0] = b.quadNormal[0] = Vec(0, 0, -1);
  b.edgeVertices[0] = VecI2(0, 1);
  b.edgeVertices[1] = VecI2(1, 3);
  b.edgeFlag[0] = flag0;
  b.edgeFlag[1] = 0;
  b.edgeNormal[0] = b.edgeNormal[1] = Vec(0, -1, 0);
}

void ForgetRecorded(XNTest::RecordingVtxInd &r) {
  r.batches.clear();
  r.lines.clear(), r.tris.clear(), r.quads.clear();
  r.lines2D.clear(), r.tris2D.clear(), r.quads2D.clear(), r.squares.clear();
}

struct ChoiceHook {
  ChoiceHook() { ShaderChoice.shaderHook = RecordChoice; }
  ~ChoiceHook() {
    ShaderChoice.shaderHook = nullptr;
    ChosenTech = nullptr;
  }
};
}  // namespace

TEST(MeshBaseDraw, FacesThroughTheChosenTechnique) {
  XNTest::RecordingVtxInd rec;
  ChoiceHook hook;
  MeshBase b;
  DebugMesh(b, 0);
  b.draw();  // no technique chosen: nothing drawn
  EXPECT_TRUE(rec.batches.empty());
  EXPECT_EQ(ChosenFlags, b.flag() & ~VERTEX_MATERIAL);
  ChosenTech = &rec.tech();
  D.alpha(3);
  b.draw();
  EXPECT_EQ(D.alpha(3), 3);  // the blend mode comes back
  ASSERT_EQ(rec.tris.size(), 1u);
  ASSERT_EQ(rec.quads.size(), 1u);
  EXPECT_EQ(rec.tris[0][1], Vec(1, 0, 0));
  EXPECT_EQ(rec.quads[0][2], Vec(2, 1, 0));
}

TEST(MeshBaseDraw, DebugLinesByLayer) {
  XNTest::RecordingVtxInd rec;
  MeshBase b;
  const Color none(0, 0, 0, 0), red(255, 0, 0, 200);
  // Flag bits 0 and 1: a band on each side of edge 0; vertices as squares; faces left out.
  DebugMesh(b, 3);
  b.draw2D(red, red, none, 0.1f, 0.5f);
  EXPECT_EQ(rec.lines2D.size(), 2u);
  EXPECT_EQ(rec.squares.size(), 2u + 5u);  // every 2-D quad: the two bands, then the vertices
  ASSERT_EQ(rec.quads2D.size(), 2u + 5u);
  EXPECT_EQ(rec.quads2D[0][1], Vec2(0, -0.5f));  // bit 1: along the perpendicular (y, -x)
  EXPECT_EQ(rec.quads2D[1][1], Vec2(0, 0.5f));
  EXPECT_TRUE(rec.tris2D.empty());
  // Flag bit 2 doubles the band; without a width no band; faces filled.
  ForgetRecorded(rec);
  DebugMesh(b, 6);
  b.draw2D(none, red, red, 0.1f, 0.5f);
  ASSERT_EQ(rec.quads2D.size(), 2u);  // the quad face, then the band
  EXPECT_EQ(rec.quads2D[1][1], Vec2(0, -1));
  EXPECT_EQ(rec.tris2D.size(), 1u);
  ForgetRecorded(rec);
  b.draw2D(none, red, none, 0.1f, 0);
  EXPECT_TRUE(rec.quads2D.empty());

  // Normals: per vertex (none here), per edge from its middle; in 3-D also per face centre.
  ForgetRecorded(rec);
  b.drawNormals2D(2, red, red);
  ASSERT_EQ(rec.lines2D.size(), 2u);
  EXPECT_EQ(rec.lines2D[0][1], Vec2(0.5f, -2));
  ForgetRecorded(rec);
  b.drawNormals(1, red, red, red, red);
  ASSERT_EQ(rec.lines.size(), 4u);
  EXPECT_EQ(rec.lines[2][0], Vec(1 / 3.0f, 1 / 3.0f, 0));
  EXPECT_EQ(rec.lines[3][1], Vec(1.25f, 0.5f, -1));
  ForgetRecorded(rec);
  b.drawNormals(1, none, red, red, red);
  EXPECT_TRUE(rec.lines.empty());
}
