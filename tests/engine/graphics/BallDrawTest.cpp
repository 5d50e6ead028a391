#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/RecordingVtxInd.h"
#include "geometry/Ball.h"
#include "math/ColorConstants.h"
#include "math/Constants.h"
#include "math/Vec2.h"
#include "math/VecGeometry.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
const Ball Drawn(2, Vec(1, -1, 3));

// Every recorded corner lies on the drawn sphere, and the quads face outward.
void ExpectOnSphere(const RecordingVtxInd &device) {
  for (const auto &line : device.lines)
    for (const Vec &p : line) EXPECT_NEAR(Dist(p, Drawn.pos), Drawn.r, 1e-5f);
  for (const auto &q : device.quads) {
    for (const Vec &p : q) EXPECT_NEAR(Dist(p, Drawn.pos), Drawn.r, 1e-5f);
    Vec normal = Cross(q[1] - q[0], q[2] - q[1]) + Cross(q[3] - q[2], q[0] - q[3]);  // also for cells at a pole
    EXPECT_GT(Dot(normal, (q[0] + q[1] + q[2] + q[3]) * 0.25f - Drawn.pos), 0);
  }
}
}  // namespace

TEST(BallDraw, LatitudeLongitudeGrid) {
  // (segments, rings) asked for, as drawn: negative means 24, below 3 becomes 3.
  struct Case {
    VecI2 asked;
    Int segments, rings;
  };
  for (const Case &c : {Case{VecI2(-1, -1), 24, 24}, Case{VecI2(0, 2), 3, 3}, Case{VecI2(5, 4), 5, 4}}) {
    {
      RecordingVtxInd device;
      Drawn.draw(ORANGE, true, c.asked);
      EXPECT_EQ(device.quads.size(), size_t(c.segments * (c.rings - 1)));
      ExpectOnSphere(device);
      // The first cell is at the top: its upper corners are the upper pole.
      EXPECT_NEAR(device.quads[0][0].y, Drawn.pos.y + Drawn.r, 1e-5f);
    }
    RecordingVtxInd device;
    Drawn.draw(ORANGE, false, c.asked);
    // The meridians of every cell, the ring lines above the lower pole.
    EXPECT_EQ(device.lines.size(), size_t(c.segments * (c.rings - 1) + c.segments * (c.rings - 2)));
    ExpectOnSphere(device);
  }
}

TEST(BallDraw, ZoneAboutAnAxis) {
  RecordingVtxInd device;
  // The upper half about x: latitudes 0 to pi/2, every point at x >= the centre's.
  Drawn.drawAngle(ORANGE, 0, PI_2, Vec(1, 0, 0), true, VecI2(8, 3));
  EXPECT_EQ(device.quads.size(), 16u);
  ExpectOnSphere(device);
  for (const auto &q : device.quads)
    for (const Vec &p : q) EXPECT_GE(p.x, Drawn.pos.x - 1e-5f);
  RecordingVtxInd outline;
  Drawn.drawAngle(ORANGE, 0, -PI_2, Vec(0, 1, 0), false, VecI2(8, 3));
  EXPECT_EQ(outline.lines.size(), 16u + 8u);
}

TEST(BallDraw, CubeOfFaceGrids) {
  for (const auto &[asked, n] : {std::pair{-1, 12}, std::pair{0, 1}, std::pair{3, 3}}) {
    RecordingVtxInd device;
    Drawn.drawCube(ORANGE, true, asked);
    EXPECT_EQ(device.quads.size(), size_t(6 * n * n));
    for (const auto &q : device.quads)
      for (const Vec &p : q) EXPECT_NEAR(Dist(p, Drawn.pos), Drawn.r, 1e-5f);
    RecordingVtxInd outline;
    Drawn.drawCube(ORANGE, false, asked);
    EXPECT_EQ(outline.lines.size(), size_t(12 * n * n));
  }
}
