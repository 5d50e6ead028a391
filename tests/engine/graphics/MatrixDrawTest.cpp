/*
 * Draws the three axes of a matrix from a given position, as plain lines or as arrows, and checks
 * the recorded batches and line ends. Plain axes share one batch with colours per vertex, while
 * arrows take one batch per axis colour.
 */
#include <gtest/gtest.h>

#include "engine/graphics/RecordingVtxInd.h"
#include "math/ColorConstants.h"
#include "math/Matrix.h"
#include "math/MatrixD.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
const Matrix3 Turned(Vec(0, 2, 0), Vec(-1, 0, 0), Vec(0, 0, 3));  // axes of lengths 2, 1, 3
}  // namespace

TEST(MatrixDraw, LinesFromPosToEachAxisEndInItsColour) {
  RecordingVtxInd device;
  Turned.draw(Vec(1, 1, 1), RED, GREEN, BLUE, false);
  EXPECT_EQ(device.batches, (std::vector<std::string>{"lines 6"}));  // one batch of coloured lines
  EXPECT_EQ(device.lines, (std::vector<std::vector<Vec>>{
                              {Vec(1, 1, 1), Vec(1, 3, 1)}, {Vec(1, 1, 1), Vec(0, 1, 1)}, {Vec(1, 1, 1), Vec(1, 1, 4)}}));
}

TEST(MatrixDraw, ArrowsWithHeadsATenthOfTheAxis) {
  RecordingVtxInd device;
  Turned.draw(Vec(1, 1, 1), RED, GREEN, BLUE, true);
  std::vector<std::string> calls;
  // Each arrow is four lines, so eight vertices: the shaft, then three head lines.
  for (const char *color : {"255,0,0,255", "0,255,0,255", "0,0,255,255"}) {
    calls.push_back(std::string("lines 8 ") + color);
  }
  EXPECT_EQ(device.batches, calls);
  ASSERT_EQ(device.lines.size(), 12u);
  EXPECT_EQ(device.lines[8], (std::vector<Vec>{Vec(1, 1, 1), Vec(1, 1, 4)}));  // the z shaft
  // The z arrow is 3 long: its head's circle has radius 0.3, 0.3 behind the tip.
  for (Int i = 9; i < 12; i++) {
    // The second point of a head line lies on the circle: z = 4 - 0.3 = 3.7.
    const Vec &p = device.lines[i][1];
    EXPECT_NEAR(p.z, 3.7f, 1e-5);
    EXPECT_NEAR(Vec(p.x - 1, p.y - 1, 0).length(), 0.3f, 1e-5);
  }
}

TEST(MatrixDraw, DoubleFramesComputeTheEndsInDouble) {
  RecordingVtxInd device;
  MatrixD3 m(VecD(-1e8, 0, 0), VecD(0, 1, 0), VecD(0, 0, 1));
  // 100000001 - 1e8 = 1 in double, but floats near 1e8 are 8 apart, so the start itself rounds to
  // 1e8.
  m.draw(VecD(100000001, 0, 0), RED, GREEN, BLUE, false);
  ASSERT_EQ(device.lines.size(), 3u);
  EXPECT_EQ(device.lines[0][0], Vec(1e8f, 0, 0));
  EXPECT_EQ(device.lines[0][1], Vec(1, 0, 0));  // in Flt it would be 0
}
