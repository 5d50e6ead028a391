#include "graphics/VtxInd.h"

#include <gtest/gtest.h>

#include "engine/graphics/RecordingVtxInd.h"
#include "math/ColorConstants.h"

using namespace XN;
using XNTest::RecordingVtxInd;

TEST(VtxInd, PassesEveryCallToTheInstalledDevice) {
  RecordingVtxInd device(4);
  VtxInd::color(RED);
  VtxInd::setType(VTX_2D_FLAT, VTX_STRIP);
  auto *v = static_cast<Vec2 *>(VtxInd::addVtx(2));
  ASSERT_NE(v, nullptr);
  v[0] = Vec2(1, 2);
  v[1] = Vec2(3, 4);
  VtxInd::line3DColor(BLUE, Vec(1, 2, 3), Vec(4, 5, 6));
  EXPECT_EQ(VtxInd::addVtx(5), nullptr);  // more than the buffer holds
  VtxInd::end();

  EXPECT_EQ(device.calls, (std::vector<std::string>{"color 255,0,0,255", "setType 1 2", "addVtx 2", "line3DColor 0,0,255,255",
                                                     "addVtx 5", "end"}));
  ASSERT_EQ(device.drawn.size(), 2u);
  EXPECT_EQ(device.drawn[1], Vec2(3, 4));
  ASSERT_EQ(device.lines.size(), 1u);
  EXPECT_EQ(device.lines[0][1], Vec(4, 5, 6));
}

TEST(VtxInd, WithoutDeviceNothingIsQueued) {
  {
    RecordingVtxInd device;
  }  // installed and removed again
  EXPECT_EQ(VtxInd::addVtx(4), nullptr);
  VtxInd::color(RED);
  VtxInd::setType(VTX_2D_FLAT, VTX_LINES | VTX_QUADS);
  VtxInd::line3DColor(RED, Vec(0, 0, 0), Vec(1, 1, 1));
  VtxInd::end();
}
