#include <gtest/gtest.h>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/CellGrid3D.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::RecordingVtxInd;

// One batch of twelve lines per cell, the cells from the last (z, then y, then x descending) to
// cell 0, each the box cellBox gives.
TEST(CellGrid3DDraw, EveryCellAsLinesFromTheLast) {
  CellGrid3D grid;
  grid.set(Box(Vec(-1, 0, 2), Vec(3, 3, 4)), VecI(2, 3, 2));
  RecordingVtxInd device;
  grid.draw(ORANGE);
  ASSERT_EQ(device.batches.size(), 12u);
  for (const std::string &b : device.batches) EXPECT_EQ(b, "lines 24 255,128,0,255");
  ASSERT_EQ(device.lines.size(), 12u * 12);
  Int box = 0;
  for (Int z = 1; z >= 0; z--)
    for (Int y = 2; y >= 0; y--)
      for (Int x = 1; x >= 0; x--, box++) {
        Box drawn(device.lines[box * 12][0], device.lines[box * 12][0]);
        for (Int l = box * 12; l < box * 12 + 12; l++)
          for (const Vec &p : device.lines[l]) drawn.include(p);
        const Box want = grid.cellBox(VecI(x, y, z));
        EXPECT_EQ(drawn.min, want.min) << x << " " << y << " " << z;
        EXPECT_EQ(drawn.max, want.max) << x << " " << y << " " << z;
      }
}
