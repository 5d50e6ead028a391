/*
 * Checks the geometry DrawArrow emits by reading back what a RecordingVtxInd collected during the
 * call. The form without a width draws its shaft and head as 3D line segments, while the form with
 * a width draws each of those lines as a screen-space strip and is therefore tested under a
 * projected view. The thick test takes its spoke ends from a thin recording of the same arrow, so
 * it depends on the thin form for the head's shape.
 */
#include "graphics/ArrowDraw.h"

#include <gtest/gtest.h>

#include "engine/graphics/ProjectedView.h"
#include "engine/graphics/RecordingVtxInd.h"
#include "graphics/Display.h"
#include "graphics/ScreenProjection.h"
#include "math/ColorConstants.h"
#include "math/VecGeometry.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
void ExpectNear(const Vec &a, const Vec &b) {
  EXPECT_NEAR(a.x, b.x, 1e-5) << "x";
  EXPECT_NEAR(a.y, b.y, 1e-5) << "y";
  EXPECT_NEAR(a.z, b.z, 1e-5) << "z";
}

class ThickArrow : public XNTest::ProjectedView {
 protected:
  // The strip of a screen line from a to b of the given width.
  static std::vector<Vec2> Strip(const Vec2 &a, const Vec2 &b, Flt width) {
    // For a = (0, 0), b = (2, 0) and width 1, side is (0, -1), so the corners come out as (0, 1),
    // (2, 1), (0, -1), (2, -1), in triangle strip order.
    Vec2 side = Perp(b - a);
    side.setLength(width);
    return {a - side, b - side, a + side, b + side};
  }
};
}  // namespace

TEST(ThinArrow, ShaftThenThreeSpokesToTheHeadsCircle) {
  RecordingVtxInd device;
  // The last two arguments are fractions of the arrow's length: at length 10, 0.1 gives a head
  // radius of 1 and 0.2 sets the head's circle 2 back from the tip, at z = 8.
  DrawArrow(ORANGE, Vec(0, 0, 0), Vec(0, 0, 10), 0.1f, 0.2f);
  EXPECT_EQ(device.batches, (std::vector<std::string>{"lines 8 255,128,0,255"}));
  ASSERT_EQ(device.lines.size(), 4u);
  EXPECT_EQ(device.lines[0], (std::vector<Vec>{Vec(0, 0, 0), Vec(0, 0, 10)}));
  // Spokes at 240, 120 and 0 degrees about the shaft, radius 1 around (0, 0, 8).
  const Vec tips[3] = {Vec(-0.5f, -0.8660254f, 8), Vec(-0.5f, 0.8660254f, 8), Vec(1, 0, 8)};
  for (Int i = 0; i < 3; i++) {
    EXPECT_EQ(device.lines[1 + i][0], Vec(0, 0, 10)) << i;
    ExpectNear(device.lines[1 + i][1], tips[i]);
    EXPECT_NEAR(Dist(device.lines[1 + i][1], Vec(0, 0, 8)), 1, 1e-5) << i;
  }
}

TEST(ThinArrow, ZeroLengthDrawsEverythingAsPointsAtTheEnd) {
  RecordingVtxInd device;
  // With length 0 the head shrinks to nothing as well. The exact comparison also fails on a NaN
  // from normalizing the zero direction.
  DrawArrow(RED, Vec(1, 2, 3), Vec(1, 2, 3), 0.1f, 0.2f);
  ASSERT_EQ(device.lines.size(), 4u);
  for (const auto &line : device.lines) EXPECT_EQ(line, (std::vector<Vec>{Vec(1, 2, 3), Vec(1, 2, 3)}));
}

TEST_F(ThickArrow, EachLineIsAScreenStripOfTwiceTheWidth) {
  RecordingVtxInd device;
  DrawArrow(ORANGE, Vec(0, 0, 1), Vec(2, 0, 1), 1, 0.1f, 0.2f);
  EXPECT_EQ(device.batches, std::vector<std::string>(4, "strip 4 255,128,0,255"));
  ASSERT_EQ(device.drawn.size(), 16u);
  EXPECT_EQ(std::vector<Vec2>(device.drawn.begin(), device.drawn.begin() + 4),
            (std::vector<Vec2>{Vec2(0, 1), Vec2(2, 1), Vec2(0, -1), Vec2(2, -1)}));

  // The spokes run from the tip's screen point to their projected ends.
  RecordingVtxInd thin;
  DrawArrow(ORANGE, Vec(0, 0, 1), Vec(2, 0, 1), 0.1f, 0.2f);
  for (Int i = 1; i < 4; i++) {
    // The spoke ends lie at different depths around z = 1, so each needs its own divide by z.
    const Vec &b = thin.lines[i][1];
    auto strip = Strip(Vec2(2, 0), Vec2(b.x / b.z, b.y / b.z), 1);
    for (Int k = 0; k < 4; k++) {
      EXPECT_NEAR(device.drawn[4 * i + k].x, strip[k].x, 1e-5) << i << " " << k;
      EXPECT_NEAR(device.drawn[4 * i + k].y, strip[k].y, 1e-5) << i << " " << k;
    }
  }
}

TEST_F(ThickArrow, LinesWhollyBehindTheNearPlaneDrawNothing) {
  RecordingVtxInd device;
  DrawArrow(ORANGE, Vec(0, 0, -5), Vec(1, 0, -5), 1, 0.1f, 0.2f);
  EXPECT_TRUE(device.batches.empty());
}

