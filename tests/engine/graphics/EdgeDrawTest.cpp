/*
 * Draws 2D and 3D edges, in float and double, and compares what reaches the device. A
 * RecordingVtxInd catches the draws as batch strings and vertex lists, which each test reads back.
 * Thin lines go out as line pairs, wide ones as four-vertex strips; the 3D wide lines also need
 * the fixture's projected view, as their strips lie in screen space.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/ProjectedView.h"
#include "engine/graphics/RecordingVtxInd.h"
#include "math/Edge.h"
#include "graphics/Display.h"
#include "graphics/ScreenProjection.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
using Calls = std::vector<std::string>;

const Calls WideLine{"strip 4 255,0,0,255"};

Bool SameColor(const Color &a, const Color &b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class WideEdge : public XNTest::ProjectedView {};
}  // namespace

TEST(EdgeDraw, ThinLinesInOneColourOrAColourPerEnd) {
  RecordingVtxInd device;
  Edge2{{Vec2(1, 2), Vec2(3, 4)}}.draw(RED);
  EdgeD2{{VecD2(5, 6), VecD2(7, 8)}}.draw(RED);
  EXPECT_EQ(device.drawn, (std::vector<Vec2>{Vec2(1, 2), Vec2(3, 4), Vec2(5, 6), Vec2(7, 8)}));
  Edge{{Vec(1, 2, 3), Vec(4, 5, 6)}}.draw(RED);
  EdgeD{{VecD(7, 8, 9), VecD(0, 1, 2)}}.draw(RED);
  EXPECT_EQ(device.drawn3D, (std::vector<Vec>{Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9), Vec(0, 1, 2)}));
  EXPECT_EQ(device.batches, Calls(4, "lines 2 255,0,0,255"));

  RecordingVtxInd coloured;
  Edge2{{Vec2(1, 2), Vec2(3, 4)}}.draw(RED, BLUE);
  EdgeD{{VecD(7, 8, 9), VecD(0, 1, 2)}}.draw(BLUE, RED);
  // With a colour per end the batch string names no colour; the colours come per vertex, in
  // drawing order.
  EXPECT_EQ(coloured.batches, Calls(2, "lines 2"));
  EXPECT_EQ(coloured.drawn, (std::vector<Vec2>{Vec2(1, 2), Vec2(3, 4)}));
  EXPECT_EQ(coloured.drawn3D, (std::vector<Vec>{Vec(7, 8, 9), Vec(0, 1, 2)}));
  ASSERT_EQ(coloured.colors.size(), 4u);
  EXPECT_TRUE(SameColor(coloured.colors[0], RED) && SameColor(coloured.colors[1], BLUE));
  EXPECT_TRUE(SameColor(coloured.colors[2], BLUE) && SameColor(coloured.colors[3], RED));
}

TEST(EdgeDraw, WideLineIsAStripTwiceTheWidth) {
  RecordingVtxInd device;
  Edge2{{Vec2(0, 0), Vec2(2, 0)}}.draw(RED, 1);
  EXPECT_EQ(device.batches, WideLine);
  // The width is the offset to each side, so width 1 spans y = -1 to 1. The vertices zigzag
  // between the ends, as a strip needs.
  EXPECT_EQ(device.drawn, (std::vector<Vec2>{Vec2(0, 1), Vec2(2, 1), Vec2(0, -1), Vec2(2, -1)}));
  // A zero-length line gives four vertices at its point, no NaN.
  device.drawn.clear();
  EdgeD2{{VecD2(3, 3), VecD2(3, 3)}}.draw(RED, 2);
  EXPECT_EQ(device.drawn, std::vector<Vec2>(4, Vec2(3, 3)));
}


TEST_F(WideEdge, ProjectedToTheScreen) {
  RecordingVtxInd device;
  Edge{{Vec(0, 0, 2), Vec(4, 0, 2)}}.draw(RED, 0.5f);  // screen (0, 0) to (2, 0)
  EXPECT_EQ(device.batches, WideLine);
  // The width applies after projection: 0.5 stays 0.5, while x = 4 at depth 2 becomes 2.
  EXPECT_EQ(device.drawn, (std::vector<Vec2>{Vec2(0, 0.5f), Vec2(2, 0.5f), Vec2(0, -0.5f), Vec2(2, -0.5f)}));
  device.drawn.clear();
  EdgeD{{VecD(0, 0, 2), VecD(4, 0, 2)}}.draw(RED, 0.5f);
  EXPECT_EQ(device.drawn.size(), 4u);
}

TEST_F(WideEdge, CutAtTheNearPlane) {
  struct Case {
    const char *what;
    Edge edge;
    std::vector<Vec2> strip;
  };
  // The near plane lies at depth 1; the line from depth -2 to 2 meets it at (2, 0, 1).
  const Case cases[] = {
      {"crossing, the front end second", {{Vec(2, 0, -2), Vec(2, 0, 2)}}, {Vec2(1, 1), Vec2(2, 1), Vec2(1, -1), Vec2(2, -1)}},
      {"crossing, the front end first", {{Vec(2, 0, 2), Vec(2, 0, -2)}}, {Vec2(1, 1), Vec2(2, 1), Vec2(1, -1), Vec2(2, -1)}},
      {"wholly behind", {{Vec(0, 0, -5), Vec(1, 0, 0.5f)}}, {}},
  };
  for (const Case &c : cases) {
    RecordingVtxInd device;
    c.edge.draw(RED, 1);
    // Both crossing cases expect the same strip: the front end projects to x = 2 / 2 = 1 and comes
    // first, the cut point to 2 / 1 = 2, whichever way the edge was given.
    EXPECT_EQ(device.drawn, c.strip) << c.what;
    EXPECT_EQ(device.batches, c.strip.empty() ? Calls{} : WideLine) << c.what;
  }
}
