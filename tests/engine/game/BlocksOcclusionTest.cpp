#include <gtest/gtest.h>

#include "game/Blocks.h"
#include "game/BlocksOcclusion.h"
#include "support/Heightmaps.h"

using namespace XN;
using namespace XNTest;

namespace {
struct BlocksOcclusionQuery : ::testing::Test {
  AnyMaterials materials;
  MaterialPtr stone{u"stone"};
  Blocks blocks;
  BlocksOcclusion tutorial;
  BlocksNeighbours none;

  void SetUp() override {
    tutorial.create(2, 1, 0, 0, 0, false);
    blocks.create(8, 1);
    for (Int z = 0; z < 8; z++)
      for (Int x = 0; x < 8; x++) blocks.set(x, 0, z, stone);
  }
  Byte up(const BlocksOcclusion *occ, Int x, Int y, Int z, const BlocksNeighbours &n) const {
    return blocks.occlusion(occ, x, y, z, 1, 1 << 2, 0, n);
  }
};
}  // namespace

TEST_F(BlocksOcclusionQuery, EmptySetsAndNoSetReadOpen) {
  BlocksOcclusion empty;
  empty.create(0, 1, 0, 1, 0, false);
  EXPECT_EQ(blocks.occlusion(&empty, 1, 1, 1, 1, 63, 0, none), 255);
  EXPECT_EQ(blocks.occlusion(nullptr, 1, 1, 1, 1, 63, 0, none), 255);
  // Under the floor every ray up is blocked at once (those along the floor count as up).
  EXPECT_EQ(Int(blocks.occlusion(&tutorial, 1, 0, 1, 3, 63, 0, none)), 125);
}

TEST_F(BlocksOcclusionQuery, OpenTopsReadWhiteAndOverhangsDarker) {
  EXPECT_EQ(up(&tutorial, 4, 1, 4, none), 255);
  EXPECT_EQ(up(&tutorial, 0, 1, 0, none), 255);  // the area's corner: nothing beyond
  EXPECT_EQ(up(nullptr, 4, 1, 4, none), 255);
  // A block one above the top, over the vertex's corner.
  blocks.set(4, 2, 4, stone);
  Byte under = up(&tutorial, 4, 1, 4, none);
  EXPECT_LT(under, 255);
  EXPECT_GT(under, 0);
  // A wall of blocks on both sides closes more.
  blocks.set(3, 1, 3, stone);
  blocks.set(3, 1, 4, stone);
  EXPECT_LT(up(&tutorial, 4, 1, 4, none), under);
  // The vertex sealed on every side reads (about) nothing.
  Blocks solid;
  solid.create(6, 1);
  for (Int y = 0; y < 6; y++)
    for (Int z = 0; z < 6; z++)
      for (Int x = 0; x < 6; x++) solid.set(x, y, z, stone);
  EXPECT_LE(solid.occlusion(&tutorial, 3, 3, 3, 3, 63, 0, none), 1);
  // With the sub-division, the same cells in sub-grid units.
  solid.subDivision(2);
  EXPECT_LE(solid.occlusion(&tutorial, 6, 6, 6, 1, 4, 0, none), 1);
}

TEST_F(BlocksOcclusionQuery, NeighbourAreasCastOcclusionOverTheBorder) {
  Blocks right;
  right.create(8, 1);
  right.set(0, 1, 4, stone);  // just over the border, above the top
  BlocksNeighbours n;
  n.r = &right;
  EXPECT_EQ(up(&tutorial, 8, 1, 4, none), 255);
  Byte shaded = up(&tutorial, 8, 1, 4, n);
  EXPECT_LT(shaded, 255);
  // The same block inside this area shades the same.
  Blocks wide;
  wide.create(16, 1);
  for (Int z = 0; z < 8; z++)
    for (Int x = 0; x < 8; x++) wide.set(x, 0, z, stone);
  wide.set(8, 1, 4, stone);
  EXPECT_EQ(wide.occlusion(&tutorial, 8, 1, 4, 1, 4, 0, none), shaded);
}
