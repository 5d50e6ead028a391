/*
 * Checks the display's color palette slots, its bend factor parameter and the clearing of the
 * luminance targets. Setting a slot keeps a reference to the image and also builds a software
 * copy, which is read back through paletteImage. The tests work on the global D, Time, Renderer
 * and ShaderParams, so what they change there has to be undone for the tests that follow.
 */
#include <gtest/gtest.h>

#include "services/Time.h"
#include "engine/image/MemoryDeviceScope.h"
#include "engine/image/RendererTargetsScope.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "support/BuiltData.h"
#include "support/ColorWord.h"

using namespace XN;
using XNTest::Rgba;

TEST(DisplayPalette, SlotsKeepTheReferenceAndASoftwareCopy) {
  XNTest::MemoryDeviceScope device;
  Image picture;
  ASSERT_TRUE(picture.createTry(3, 2, 1, IMAGE_B8G8R8A8, IMAGE_MODE_MEMORY, 1));
  // Each channel depends on a different coordinate, so swapped channels or axes would show: pixel
  // (2, 1) is red 2 x 80 = 160 and green 200.
  for (Int y = 0; y < 2; y++)
    for (Int x = 0; x < 3; x++) picture.setColor(x, y, Color(Byte(x * 80), Byte(y * 200), 7, 255));
  D.colorPalette1(ImagePtr(&picture));
  EXPECT_EQ(D.colorPalette1().get(), &picture);
  EXPECT_EQ(D.colorPalette().get(), nullptr);
  const Image &copy = D.paletteImage(1);
  // The source is B8G8R8A8, so this proves that the copy was converted and does not just share the
  // source's format.
  EXPECT_EQ(copy.type(), IMAGE_R8G8B8A8);
  EXPECT_EQ(copy.mode(), IMAGE_MODE_MEMORY);
  EXPECT_EQ(copy.mipMaps(), 1);
  EXPECT_EQ(Rgba(copy.color(2, 1)), Rgba(Color(160, 200, 7, 255)));
  EXPECT_EQ(D.paletteImage(0).type(), IMAGE_NONE);
  // An empty image leaves no copy of the one before.
  Image empty;
  D.colorPalette1(ImagePtr(&empty));
  EXPECT_EQ(D.paletteImage(1).type(), IMAGE_NONE);
  D.colorPalette1(ImagePtr(&picture));
  // Clearing the slot drops reference and copy together. It also has to happen before the local
  // images go out of scope, since the slot refers to them by address.
  D.colorPalette1(nullptr);
  EXPECT_EQ(D.colorPalette1().get(), nullptr);
  EXPECT_EQ(D.paletteImage(1).type(), IMAGE_NONE);
}

TEST(DisplayPalette, CreateLoadsTheBuiltPaletteAndDelReleasesIt) {
  XNTest::MemoryDeviceScope device;
  XNTest::BuiltData data;
  ASSERT_TRUE(D.create());
  ASSERT_NE(D.colorPalette().get(), nullptr);
  const Image &palette = D.paletteImage(0);
  EXPECT_EQ(palette.size().x, 64);
  EXPECT_EQ(palette.size().y, 64);
  EXPECT_EQ(Rgba(palette.color(0, 0)), Rgba(Color(255, 191, 191, 255)));  // pale red at the top
  EXPECT_EQ(Rgba(palette.color(40, 63)), Rgba(Color(0, 0, 0, 255)));   // black at the bottom
  D.del();
  EXPECT_EQ(D.colorPalette().get(), nullptr);
  EXPECT_EQ(D.paletteImage(0).type(), IMAGE_NONE);
}

TEST(DisplayPalette, BendFactorFollowsTheFrameTime) {
  ShaderParams.get(Str8("BendFactor"))->define(16, 16, 0);
  D.bendTime = 0;  // the world's frames of earlier tests advanced it
  Time.delta = 0.25;
  D.bendFactorUpdate();
  D.bendFactorUpdate();
  // Two updates of 0.25 each add up to 0.5.
  EXPECT_FLOAT_EQ(D.bendTime, 0.5f);
  const Flt *f = reinterpret_cast<const Flt *>(FindShaderParam("BendFactor")->data);
  EXPECT_FLOAT_EQ(f[0], 0.9f);
  EXPECT_FLOAT_EQ(f[1], 1.1f);
  EXPECT_FLOAT_EQ(f[2], 1.4f);
  EXPECT_FLOAT_EQ(f[3], 1.65f);
  // Time and D outlive this test, so the frame time and the bend time go back to zero.
  Time.delta = 0;
  D.bendTime = 0;
  ShaderParams.removeKey(Str8("BendFactor"));
}

TEST(DisplayPalette, ClearRenderTargetPoolFillsTheLuminanceTargets) {
  XNTest::MemoryDeviceScope device;
  XNTest::RendererTargetsScope targets;
  ASSERT_TRUE(Renderer.lum[1].createTry(1, 1, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  Renderer.lum[1].hwColorFill(Color(9, 9, 9, 9));
  ClearRenderTargetPool(0.5f);  // without the first target nothing happens
  auto level = [](const ImageRT &target) {
    EXPECT_TRUE(target.lockRead());
    Byte r = target.color(0, 0).r;
    target.unlockRead();
    return Int(r);
  };
  EXPECT_EQ(level(Renderer.lum[1]), 9);
  ASSERT_TRUE(Renderer.lum[0].createTry(1, 1, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ClearRenderTargetPool(0.5f);
  // 0.5 x 255 = 127.5 is stored as 128, in both targets now that the first one exists.
  EXPECT_EQ(level(Renderer.lum[0]), 128);
  EXPECT_EQ(level(Renderer.lum[1]), 128);
  // A negative level is clamped to black.
  ClearRenderTargetPool(-3);
  EXPECT_EQ(level(Renderer.lum[0]), 0);
}
