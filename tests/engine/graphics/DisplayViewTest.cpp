/*
 * Checks how the global display D derives its screen units, view, projection, level-of-detail
 * factors, fade and stereo state. Sizes flow in one direction: desktop or window size gives the
 * aspect, aspect and scale give the screen's half extents w and h, and those turn a view's pixel
 * rectangle into screen units and projection scale. Tests that write the window size directly must
 * call aspectUpdate before they rely on the derived values. Since D, App, Time and Renderer are
 * shared, the fixture and some tests put values back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "application/Application.h"
#include "services/Time.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/RendererTargetsScope.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "graphics/ViewSettings.h"
#include "input/Mouse.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"

using namespace XN;

namespace {
// Turns the vector into a pair, so that one EXPECT_EQ compares both coordinates.
std::pair<Int, Int> ViewPixel(const VecI2 &v) { return {v.x, v.y}; }
// D created on the null driver over a desktop of the given size; everything restored after.
class DisplayView : public testing::Test {
 protected:
  void TearDown() override {
    D.stereoRaw(false, false);
    D.del();
    App.desktop_size = VecI2(0, 0);
    D.fullScreen = false;
    D.aspectMode(0);
    D.aspectRatio(0);
    D.scale(1);
    D.windowW = D.windowH = 0;
    // Comes after desktop size, aspect mode, ratio, scale and window size are reset, because the
    // aspect is derived from them.
    D.aspectUpdate();
    D.lodFactors(1, 2, 2);
    D.lodCurrent = 1;
    D.view = RenderViewport{.full = true, .fov = {1.3089969f, 1.3089969f}};
    // The requested view and the applied one are separate copies; both go back, or the next test
    // would start with the two disagreeing.
    D.viewApplied = D.view;
    D.viewFovValue = 1.3089969f;
    D.viewRectScreen = Rect({-1, -1}, {1, 1});
    D.viewCenter = Vec2(0, 0);
    D.projScale = Vec2(1, 1);
  }
  // Desktop size and full-screen flag have to be set before create, which derives the aspect from
  // them. A failed ASSERT_TRUE leaves this function but not the test that called it.
  static void Create(VecI2 desktop, Bool full) {
    App.desktop_size = desktop;
    D.fullScreen = full;
    ASSERT_TRUE(D.create());
  }
};
}  // namespace

TEST_F(DisplayView, AspectFollowsTheDesktopInEachMode) {
  Create(VecI2(1920, 1080), true);
  // 1920 / 1080 = 1.7778. Mode 0 fixes the height at 1, mode 1 fixes the width at 1 and gives
  // 0.5625 for the height, and mode 2 makes the shorter side 1.
  EXPECT_FLOAT_EQ(D.size.x, 1.7777778f);
  EXPECT_FLOAT_EQ(D.size.y, 1);
  EXPECT_FLOAT_EQ(D.w, 1.7777778f);
  D.aspectMode(1);
  EXPECT_FLOAT_EQ(D.size.x, 1);
  EXPECT_FLOAT_EQ(D.size.y, 0.5625f);
  D.aspectMode(2);
  EXPECT_FLOAT_EQ(D.size.x, 1.7777778f);
  D.aspectRatio(0.5f);  // narrower than square: the width is 1
  EXPECT_FLOAT_EQ(D.size.x, 1);
  EXPECT_FLOAT_EQ(D.size.y, 2);
  D.aspectMode(7);
  EXPECT_EQ(D.aspectMode(), 2);
  EXPECT_EQ(AspectSize(0, 1.25f), Vec2(1.25f, 1));
}

TEST_F(DisplayView, ZeroDesktopFallsBackToFourThirdsAndWindowsFollowTheClient) {
  // A desktop of 0 x 0 has no ratio to compute, so 4 / 3 stands in for it.
  Create(VecI2(0, 0), true);
  EXPECT_FLOAT_EQ(D.aspectInUse, 4.0f / 3);
  EXPECT_FLOAT_EQ(D.size.x, 4.0f / 3);
  App.desktop_size = VecI2(1920, 1080);
  D.fullScreen = false;
  D.windowW = 800;
  D.windowH = 400;
  D.aspectUpdate();
  EXPECT_FLOAT_EQ(D.size.x, 2);  // the client's own aspect
  // The screen spans twice its half extent, so 800 pixels cover 4 units, 0.005 each.
  EXPECT_FLOAT_EQ(D.pixelSize.x, 2 * 2.0f / 800);
  EXPECT_FLOAT_EQ(D.pixelsPerUnit.y, 400 / 2.0f);
}

TEST_F(DisplayView, ScaleRefusesValuesThatWouldBreakConversions) {
  Create(VecI2(1920, 1080), true);
  D.scale(2);
  EXPECT_FLOAT_EQ(D.h, 0.5f);
  // The extents are divided by the scale, so zero, negative and non-finite values are ignored and
  // the earlier 2 stays in force.
  for (Flt bad : {0.0f, -1.0f, std::numeric_limits<Flt>::quiet_NaN(), std::numeric_limits<Flt>::infinity()}) {
    D.scale(bad);
    EXPECT_EQ(D.scale(), 2);
    EXPECT_FLOAT_EQ(D.h, 0.5f);
  }
}

TEST_F(DisplayView, ConversionsRoundTrip) {
  // Set by hand, without create: 200 pixels over 4 units make 50 pixels per unit, or 0.02 units
  // per pixel, on both axes.
  D.windowW = 200;
  D.windowH = 100;
  D.w = 2;
  D.h = 1;
  EXPECT_EQ(D.pixelToScreen(VecI2(0, 0)), Vec2(-2, 1));
  EXPECT_EQ(D.pixelToScreen(Vec2(200, 100)), Vec2(2, -1));
  EXPECT_EQ(D.screenToPixel(Vec2(0, 0)), Vec2(100, 50));
  EXPECT_EQ(ViewPixel(D.screenToPixelI(Vec2(0.015f, 0))), ViewPixel(VecI2(101, 50)));  // 100.75 rounds up
  EXPECT_EQ(ViewPixel(D.screenToPixelI(Vec2(0.01f, 0))), ViewPixel(VecI2(100, 50)));   // 100.4999 rounds down
  // Pixel y grows downward and screen y upward, so the top pixel row becomes the rectangle's
  // max.y.
  Rect r = D.pixelToScreenRect(RectI({0, 0}, {100, 50}));
  EXPECT_EQ(r.min, Vec2(-2, 0));
  EXPECT_EQ(r.max, Vec2(0, 1));
  RectI back = D.screenToPixelI(r);
  EXPECT_EQ(ViewPixel(back.min), ViewPixel(VecI2(0, 0)));
  EXPECT_EQ(ViewPixel(back.max), ViewPixel(VecI2(100, 50)));
  EXPECT_EQ(D.screenToUV(Vec2(0, 1)), Vec2(0.5f, 0));
  EXPECT_EQ(D.uvToScreen(Vec2(1, 1)), Vec2(2, -1));
  // 0.013 is 0.65 of a pixel, which rounds to one whole pixel, 0.02.
  EXPECT_NEAR(D.screenAlignedToPixel(Vec2(0.013f, 0.013f)).x, 0.02f, 1e-6f);
  EXPECT_NEAR(D.screenAlignedToPixel(Vec2(0.013f, 0.013f)).y, 0.02f, 1e-6f);
  Rect moved({0.013f, -0.5f}, {0.5f, 0.013f});
  // The rectangle is moved, not resized: its left and top edges land on pixel borders and the
  // width stays 0.487.
  D.screenAlignToPixel(moved);
  EXPECT_NEAR(moved.min.x, 0.02f, 1e-6f);
  EXPECT_NEAR(moved.max.y, 0.02f, 1e-6f);
  EXPECT_NEAR(moved.max.x - moved.min.x, 0.487f, 1e-6f);
}

TEST_F(DisplayView, ViewApplyDerivesTheProjectionInputs) {
  Create(VecI2(200, 100), true);
  D.windowW = 200;
  D.windowH = 100;
  D.aspectUpdate();  // w 2, h 1
  // The left half of the window spans x from -2 to 0, hence the center at -1. With no field of
  // view passed, the default 1.3089969 remains.
  D.setView(RectI({0, 0}, {100, 100}), 0.1f, 50, nullptr, FOV_Y);
  EXPECT_EQ(D.viewRectScreen.min, Vec2(-2, -1));
  EXPECT_EQ(D.viewRectScreen.max, Vec2(0, 1));
  EXPECT_EQ(D.viewCenter, Vec2(-1, 0));
  EXPECT_EQ(D.viewEyeRect[0].max.x, -1);
  EXPECT_FLOAT_EQ(D.projScale.y, std::tan(1.3089969f / 2));  // half height 1 unit
  EXPECT_EQ(D.viewApplied.range, 50);
  EXPECT_FLOAT_EQ(D.viewFromActual(), 0.1f);
  // Unchanged values do not apply again; the field of view takes its mode.
  D.viewFov(1, FOV_X);
  EXPECT_FLOAT_EQ(D.viewFovValue, 1);
  EXPECT_FLOAT_EQ(D.projScale.x, std::tan(0.5f));
  // Angles are kept just below pi, where the tangent of the half angle would have no finite value.
  D.viewFovXY(Vec2(4, 4));
  EXPECT_FLOAT_EQ(D.view.fov.y, 3.1415577f);
  // An orthographic view reports a near distance of 0, although 0.1 is still stored.
  D.view.fovMode = FOV_ORTHO_Y;
  EXPECT_EQ(D.viewFromActual(), 0);
}

TEST_F(DisplayView, LodFactorsFollowTheFieldOfView) {
  // A negative factor is taken as 0, which also zeroes the products built from it.
  D.lodFactors(-1, 2, 2);
  for (Flt f : D.lodFactorsCurrent) EXPECT_EQ(f, 0);
  EXPECT_EQ(D.lodFactor(), 0);
  EXPECT_EQ(D.lodCurrent, 0);
  D.lodFactors(1, 2, 3);
  // The factors are squared. With 1, 2 and 3 passed, the four entries are k times 1, 9, 4 and 36,
  // the last being the product of both multipliers.
  Flt k = std::tan(D.viewFovValue / 2) * 1.3032254f;
  k *= k;
  EXPECT_FLOAT_EQ(D.lodFactorsCurrent[0], k);
  EXPECT_FLOAT_EQ(D.lodFactorsCurrent[1], 9 * k);
  EXPECT_FLOAT_EQ(D.lodFactorsCurrent[2], 4 * k);
  EXPECT_FLOAT_EQ(D.lodFactorsCurrent[3], 36 * k);
  EXPECT_NEAR(k, 1, 0.001f);  // the default view's factor is about 1
  // Shadow mode selects entry 2. The fixture does not reset Renderer.mode, so the test has to put
  // it back to RM_NONE itself.
  Renderer.mode = RM_SHADOW;
  D.lodSelect();
  EXPECT_FLOAT_EQ(D.lodCurrent, 4 * k);
  Renderer.mode = RM_NONE;
  D.lodSelect();
  EXPECT_FLOAT_EQ(D.lodCurrent, k);
}

TEST_F(DisplayView, FadeEndsAfterItsFrameTime) {
  XNTest::MemoryDeviceScope device;
  XNTest::RendererTargetsScope targets;
  ASSERT_TRUE(Renderer.mainColor.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  D.setFade(2, true);
  EXPECT_TRUE(D.fading());
  Time.delta = 0.5;
  // Three frames of 0.5 out of a duration of 2 give 0.75; the fourth reaches the end and stops the
  // fade.
  for (Int i = 0; i < 3; i++) D.fadeUpdate();
  EXPECT_TRUE(D.fading());
  EXPECT_FLOAT_EQ(D.fadeProgress, 0.75f);
  D.fadeUpdate();
  EXPECT_FALSE(D.fading());
  // A pending fade is captured by the next draw; a fade of 0 stops it at once.
  D.setFade(1, false);
  EXPECT_TRUE(D.fadePending);
  D.setFade(0, false);
  EXPECT_FALSE(D.fading());
  EXPECT_EQ(D.fadeDuration, 0);
  Time.delta = 0;
}

TEST_F(DisplayView, StereoHalvesTheFullViewsAspect) {
  Create(VecI2(200, 100), true);
  D.windowW = 200;
  D.windowH = 100;
  D.aspectUpdate();
  D.viewRect(nullptr);
  ASSERT_TRUE(D.view.full);
  Flt fy = D.view.fov.y, mono_x = D.view.fov.x;
  // Angles do not scale with the aspect but their half tangents do: a 200 x 100 view has twice the
  // vertical tangent horizontally.
  EXPECT_FLOAT_EQ(mono_x, 2 * std::atan(std::tan(fy / 2) * 2));
  UInt cursor = Mouse.cursorApplied;
  D.stereo(true);
  EXPECT_EQ(D.eyeCount(), 2);
  // Each eye gets 100 x 100 pixels, so the ratio is 1 and both angles are equal.
  EXPECT_FLOAT_EQ(D.view.fov.x, 2 * std::atan(std::tan(fy / 2) * 1));  // each eye half the width
  EXPECT_FLOAT_EQ(D.viewApplied.fov.x, D.view.fov.x);
  EXPECT_FLOAT_EQ(ProjMatrix.x.x, 1 / D.viewApplied.tanHalf.x);  // the projection written again
  EXPECT_EQ(Mouse.cursorApplied, cursor + 1);
  EXPECT_FALSE(D.stereoRaw(true, true));  // unchanged
  // A view that covers only part of the target keeps its field of view.
  D.setView(RectI({0, 0}, {100, 100}), 0.1f, 50, nullptr, FOV_Y);
  Flt part_x = D.view.fov.x;
  EXPECT_TRUE(D.stereoRaw(false, false));
  EXPECT_EQ(D.view.fov.x, part_x);
  EXPECT_EQ(D.eyeCount(), 1);
  // stereo applied the cursor once; the stereoRaw calls since then switched the state without
  // touching it.
  EXPECT_EQ(Mouse.cursorApplied, cursor + 1);
}

TEST_F(DisplayView, ViewSettingsSaveAndRestoreTheView) {
  Create(VecI2(200, 100), true);
  D.windowW = 200;
  D.windowH = 100;
  D.aspectUpdate();
  const Vec2 fov(1, 1);
  // Every value differs from the view set further down, so a field that is not restored shows up.
  D.setView(RectI({20, 10}, {120, 90}), 0.2f, 70, &fov, FOV_X);
  ViewSettings saved;
  saved.get();
  EXPECT_EQ(saved.fovMode, FOV_X);
  EXPECT_FLOAT_EQ(saved.fov, 1);
  EXPECT_EQ(saved.rect.min, D.viewRectScreen.min);
  D.setView(RectI({0, 0}, {200, 100}), 1, 10, nullptr, FOV_ORTHO_Y);
  // The rectangle was saved in screen units, so restoring it must round back to the same pixels: x
  // 20 was stored as -2 + 20 x 0.02 = -1.6.
  saved.set();
  EXPECT_EQ(ViewPixel(D.view.rect.min), std::make_pair(20, 10));
  EXPECT_EQ(ViewPixel(D.view.rect.max), std::make_pair(120, 90));
  EXPECT_FLOAT_EQ(D.view.from, 0.2f);
  EXPECT_FLOAT_EQ(D.view.range, 70);
  EXPECT_EQ(D.view.fovMode, FOV_X);
  EXPECT_FLOAT_EQ(D.viewFovValue, 1);
}
