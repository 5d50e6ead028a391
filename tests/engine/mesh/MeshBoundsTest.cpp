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
  // A count without positions is no vertices either.
  MeshBase broken;
  broken.vtxs = 3;
  b.from(broken);
  EXPECT_EQ(b.max, Vec(0, 0, 0));

  Vec pos[] = {Vec(1, 2, 3), Vec(-1, 0, 5), Vec(0, 4, -2)};
  MeshPart part;
  part.base.vtxs = 3;
  part.base.pos = pos;
  EXPECT_TRUE(part.getBox(b));
  EXPECT_EQ(b.min, Vec(-1, 0, -2));
  EXPECT_EQ(b.max, Vec(1, 4, 5));
  Box whole;
  whole.from(part);
  EXPECT_EQ(whole.max, Vec(1, 4, 5));
  whole.from(part.base);
  EXPECT_EQ(whole.min, Vec(-1, 0, -2));
}
