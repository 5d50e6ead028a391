/*
 * Checks which batches and vertices the screen line helpers send to the recorder, which must exist
 * before they draw. Short strips go out whole, while one too long for the vertex buffer is sent as
 * separate lines.
 */
#include "graphics/ScreenLines.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::RecordingVtxInd;

TEST(ScreenLines, LinesAndShortStrips) {
  RecordingVtxInd rec;
  // The first number is the fixed coordinate, the other two are the ends in drawing order.
  ScreenLineX(RED, 0.5f, -1, 1);
  ScreenLineY(RED, 0.25f, 1, -1);
  const Vec2 points[3] = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)};
  ScreenLineStrip(RED, points, 1);  // one point: nothing
  ScreenLineStrip(RED, nullptr, 3);
  ScreenLineStrip(RED, points, 3);
  EXPECT_EQ(rec.batches, (std::vector<std::string>{"lines 2 255,0,0,255", "lines 2 255,0,0,255", "linestrip 3 255,0,0,255"}));
  EXPECT_EQ(rec.drawn, (std::vector<Vec2>{Vec2(-1, 0.5f), Vec2(1, 0.5f), Vec2(0.25f, 1), Vec2(0.25f, -1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)}));
}

TEST(ScreenLines, StripLongerThanTheBufferDrawsEverySegment) {
  RecordingVtxInd rec;
  // 500 points more than the buffer can hold.
  const Int count = VtxInd::bufferBytes / Int(sizeof(Vec2)) + 500;
  std::vector<Vec2> points;
  for (Int i = 0; i < count; i++) points.push_back(Vec2(Flt(i), Flt(i & 1)));
  ScreenLineStrip(GREEN, points.data(), count);
  ASSERT_EQ(rec.lines2D.size(), size_t(count - 1));
  for (Int i = 0; i < count - 1; i++) {
    EXPECT_EQ(rec.lines2D[i][0], points[i]);
    EXPECT_EQ(rec.lines2D[i][1], points[i + 1]);
  }
  // The blank after "lines" matters: without it "linestrip" would match too.
  for (const std::string &b : rec.batches) EXPECT_EQ(b.rfind("lines ", 0), 0u) << b;
}
