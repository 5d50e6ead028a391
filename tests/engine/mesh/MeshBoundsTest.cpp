#include <gtest/gtest.h>

#include "geometry/Box.h"
#include "mesh/MeshPart.h"

using namespace XN;

TEST(MeshBounds, VertexPositions) {
  Box b(Vec(7, 7, 7), Vec(8, 8, 8));
  MeshPart empty;
  EXPECT_FALSE(empty.getBox(b));
  EXPECT_EQ(b.max, Vec(0, 0, 0));
  b = Box(Vec(7, 7, 7), Vec(8, 8, 8));
  b.from(empty.base);
  EXPECT_EQ(b.min, Vec(0, 0, 0));
  EXPECT_EQ(b.max, Vec(0, 0, 0));
  // Vertices without positions are no vertices either.
  MeshBase no_positions;
  no_positions.create(3, 0, 0, 0, VERTEX_NORMAL);
  no_positions.exclude(VERTEX_POSITION);
  EXPECT_EQ(no_positions.vertexCount, 3);
  b.from(no_positions);
  EXPECT_EQ(b.max, Vec(0, 0, 0));

  const Vec pos[] = {Vec(1, 2, 3), Vec(-1, 0, 5), Vec(0, 4, -2)};
  MeshPart part;
  part.base.create(3, 0, 0, 0, 0);
  for (Int i = 0; i < 3; i++) part.base.position[i] = pos[i];
  EXPECT_TRUE(part.getBox(b));
  EXPECT_EQ(b.min, Vec(-1, 0, -2));
  EXPECT_EQ(b.max, Vec(1, 4, 5));
  Box whole;
  whole.from(part);
  EXPECT_EQ(whole.max, Vec(1, 4, 5));
  whole.from(part.base);
  EXPECT_EQ(whole.min, Vec(-1, 0, -2));
}
