/*
 * Checks three vertex operations of MeshBase: copying one vertex between meshes that hold
 * different arrays, giving every face and edge corner its own vertex, and renumbering bones
 * through a table. Each test sizes a mesh with create (vertices, edges, triangles, quads, then
 * flags for the optional arrays), fills it by hand, runs the operation and compares the arrays.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mesh/MeshBase.h"

using namespace XN;

namespace {
// Int lists let gtest compare all four components at once and print them as numbers.
std::vector<Int> CopiedBytes(const VecB4 &v) { return {v.x, v.y, v.z, v.w}; }
std::vector<Int> CopiedBytes(const Color &c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

TEST(MeshVertexCopy, CopyFillsDefaultsForMissingArrays) {
  MeshBase src, dest;
  src.create(2, 0, 0, 0, 0);
  src.position[1] = Vec(1, 2, 3);
  dest.create(3, 0, 0, 0, VERTEX_WEIGHTS | VERTEX_DUPLICATE | VERTEX_COLOR | VERTEX_MATERIAL | VERTEX_BONES | VERTEX_UV0 | VERTEX_NORMAL);
  src.copyVtx(1, dest, 2);
  EXPECT_EQ(dest.position[2], Vec(1, 2, 3));
  EXPECT_EQ(CopiedBytes(dest.weights[2]), (std::vector<Int>{255, 0, 0, 0}));
  // With no source map the entry becomes the target index 2, not the source index 1.
  EXPECT_EQ(dest.duplicate[2], 2);
  EXPECT_EQ(CopiedBytes(dest.color[2]), (std::vector<Int>{255, 255, 255, 255}));
  EXPECT_EQ(CopiedBytes(dest.material[2]), (std::vector<Int>{0, 0, 0, 0}));
  EXPECT_EQ(CopiedBytes(dest.bones[2]), (std::vector<Int>{0, 0, 0, 0}));
  EXPECT_EQ(dest.uv0[2], Vec2(0, 0));
  EXPECT_EQ(dest.normal[2], Vec(0, 0, 0));

  // The source's own values, the duplicate entry unchanged; indices outside do nothing.
  src.include(VERTEX_DUPLICATE | VERTEX_COLOR);
  src.duplicate[1] = 0;
  src.color[1] = Color(1, 2, 3, 4);
  src.copyVtx(1, dest, 0);
  EXPECT_EQ(dest.duplicate[0], 0);
  EXPECT_EQ(CopiedBytes(dest.color[0]), (std::vector<Int>{1, 2, 3, 4}));
  // Pairs of source and target index; 2 and 3 are the first past the ends of src and dest.
  const Int outside[][2] = {{-1, 0}, {2, 0}, {0, -1}, {0, 3}};
  for (const auto &o : outside) {
    src.copyVtx(o[0], dest, o[1]);
    EXPECT_EQ(dest.position[0], Vec(1, 2, 3)) << o[0] << " " << o[1];
  }
}

TEST(MeshVertexCopy, UnweldGivesEveryCornerItsVertex) {
  MeshBase m;
  m.create(4, 1, 2, 1, VERTEX_DUPLICATE | TRI_ID | TRI_ADJ_FACES);
  // x holds the vertex's own index, so a moved vertex can be traced back.
  for (Int i = 0; i < 4; i++) m.position[i] = Vec(Flt(i), 0, Flt(i % 2)), m.duplicate[i] = i;
  m.edgeVertices[0] = VecI2(3, 0);
  m.triVertices[0] = VecI(0, 1, 2);
  m.triVertices[1] = VecI(2, 1, 3);
  m.triId[1] = 7;
  m.triAdjFaces[1] = VecI(-1, 0, -1);
  m.quadVertices[0] = VecI4(0, 1, 2, 9);  // a corner outside the vertices
  m.unweldVtx();
  ASSERT_EQ(m.vertexCount, 2 + 6 + 4);
  EXPECT_EQ(m.duplicate, nullptr);
  // The old vertex behind each new one: edge ends first, then triangle corners, then the quad's
  // three valid corners.
  const Int old_of[] = {3, 0, 0, 1, 2, 2, 1, 3, 0, 1, 2};
  for (Int k = 0; k < 11; k++) EXPECT_EQ(m.position[k], Vec(Flt(old_of[k]), 0, Flt(old_of[k] % 2))) << k;
  EXPECT_EQ(m.position[11], Vec(0, 0, 0));
  std::vector<Int> corners;
  corners.insert(corners.end(), {m.edgeVertices[0].x, m.edgeVertices[0].y});
  for (Int t = 0; t < 2; t++) corners.insert(corners.end(), {m.triVertices[t].x, m.triVertices[t].y, m.triVertices[t].z});
  corners.insert(corners.end(), {m.quadVertices[0].x, m.quadVertices[0].y, m.quadVertices[0].z, m.quadVertices[0].w});
  // The outside corner still takes slot 11, left at zero, but its index becomes -1.
  EXPECT_EQ(corners, (std::vector<Int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1}));
  EXPECT_EQ(m.triId[1], 7);
  EXPECT_EQ(m.triAdjFaces[1].y, 0);
}

TEST(MeshVertexCopy, BoneRemap) {
  MeshBase m;
  m.create(2, 0, 0, 0, VERTEX_BONES | VERTEX_WEIGHTS);
  m.bones[0] = VecB4(1, 2, 3, 0);
  m.bones[1] = VecB4(4, 3, 0, 1);
  m.weights[0] = VecB4(100, 80, 75, 0);
  // Stored bones are index + 1, with 0 for none: 1 reads remap[0] = 2 and becomes 3, 2 reads 255
  // and becomes 0.
  const Byte remap[] = {2, 255, 0};
  m.boneRemap(Memp<Byte>(remap, 3));
  EXPECT_EQ(CopiedBytes(m.bones[0]), (std::vector<Int>{3, 0, 1, 0}));
  EXPECT_EQ(CopiedBytes(m.bones[1]), (std::vector<Int>{0, 1, 0, 3}));  // old bone 3 is outside the remap
  // Weights stay as they were, even the 80 of the dropped bone.
  EXPECT_EQ(CopiedBytes(m.weights[0]), (std::vector<Int>{100, 80, 75, 0}));

  m.create(1, 0, 0, 0, 0);  // no bones: nothing
  m.boneRemap(Memp<Byte>(remap, 3));
  EXPECT_EQ(m.bones, nullptr);
}
