// The renderer's targets on llvmpipe: what rtCreate makes at the GL shader model, the pool's
// formats, binding without repeated GL calls, cube faces and screenshots.
#include <gtest/gtest.h>

#include "file/FileChange.h"
#include "file/FileInfo.h"
#include "gl/GlCounter.h"
#include "graphics/ImageRTPtr.h"
#include "image/ImageDevice.h"
#include "support/ColorWord.h"
#include "support/RendererGlTargets.h"

using namespace XN;

namespace {
// The targets as the renderer makes them by default: the shadow map at its default size.
class RenderTargetsGl : public XNTest::RendererGlTargets {
 protected:
  RenderTargetsGl() { shadowMapSize_ = 1024; }
};

TEST_F(RenderTargetsGl, CreateMakesTheGlFormats) {
  EXPECT_EQ(Renderer.mainColor.size().x, W);
  EXPECT_EQ(Renderer.mainDepth.type(), IMAGE_INTZ);  // DEPTH24_STENCIL8, sampleable
  EXPECT_EQ(Renderer.mainDepth.mode(), IMAGE_MODE_DEPTH_TEXTURE);
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
  EXPECT_EQ(Renderer.curDepth, &Renderer.mainDepth);
  // Below shader model 3: an F32 cube with a D24X8 depth-stencil surface.
  EXPECT_EQ(Renderer.shadowMap.type(), IMAGE_F32);
  EXPECT_EQ(Renderer.shadowMap.mode(), IMAGE_MODE_CUBE_RT);
  EXPECT_EQ(Renderer.shadowMap.size().x, 1024);
  EXPECT_EQ(Renderer.shadowTarget.type(), IMAGE_D24X8);
  EXPECT_EQ(Renderer.shadowTarget.mode(), IMAGE_MODE_DEPTH_SURFACE);
  EXPECT_EQ(Renderer.shadowMode, 1);
  EXPECT_EQ(Renderer.cloudShadow.mode(), IMAGE_MODE_CUBE_RT);
  EXPECT_TRUE(Renderer.lum[0].type() == IMAGE_F32 && Renderer.lum[1].type() == IMAGE_F32);
  ASSERT_NE(MainShader.shdMap, nullptr);
  EXPECT_EQ(MainShader.shdMap->image, &Renderer.shadowMap);
}

TEST_F(RenderTargetsGl, PoolTargetsAreMadeInFormatsTheDeviceRenders) {
  ImageRTDesc rgb_f(16, 8, RT_RGB_F);
  ImageRTPtr a, ds;
  ASSERT_TRUE(a.find(rgb_f));
  EXPECT_EQ(a->type(), rgb_f.type);
  EXPECT_EQ(Renderer.rtCreated[0][rgb_f.type], 2);
  // Whatever failed before it went to the end of the list.
  EXPECT_EQ(Renderer.rtCandidates[0][RT_RGB_F][0], rgb_f.type);
  ASSERT_TRUE(ds.find(16, 8, RT_DS));
  EXPECT_EQ(ds->type(), IMAGE_INTZ);
  // The two bind together and clear.
  Renderer.set(a.data(), nullptr, nullptr, nullptr, ds.data(), false);
  EXPECT_EQ(Renderer.curColor[0], a.data());
  EXPECT_TRUE(Renderer.resolution.x == 16 && Renderer.resolution.y == 8);
  if (D.maxSamples >= 4) {
    ImageRTPtr multi;
    ASSERT_TRUE(multi.find(16, 8, RT_RGBA, 4));
    EXPECT_EQ(multi->samples(), 4);
  }
}

TEST_F(RenderTargetsGl, SettingTheBoundTargetsAgainCallsNoGl) {
  ImageRTPtr other;
  ASSERT_TRUE(other.find(W, H, RT_RGBA));
  GlCounter counter;
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, false);
  EXPECT_EQ(counter.total(), 0);
  Renderer.set(other.data(), nullptr, nullptr, nullptr, &Renderer.mainDepth, false);
  EXPECT_GE(counter.calls(GL_FN_BindFramebuffer), 1);
  counter.reset();
  Renderer.set(other.data(), nullptr, nullptr, nullptr, &Renderer.mainDepth, false);
  EXPECT_EQ(counter.total(), 0);
}

TEST_F(RenderTargetsGl, CubeFacesBindByNumberAndOthersCountAsFour) {
  Image cube;
  ASSERT_TRUE(cube.createEx(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_MODE_CUBE_RT, 1, 1, 0));
  auto first_pixel = [] {
    Byte p[4] = {};
    Gl->ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return std::vector<Int>(p, p + 4);
  };
  Renderer.setCubeFace(cube, nullptr, 6);
  EXPECT_EQ(Renderer.curColor[0], &cube);
  EXPECT_TRUE(Renderer.resolution.x == 4 && Renderer.resolution.y == 4);
  D.clearCol(Color(200, 100, 50, 255));
  EXPECT_EQ(first_pixel(), std::vector<Int>({200, 100, 50, 255}));
  Renderer.setCubeFace(cube, nullptr, 0);
  EXPECT_EQ(first_pixel(), std::vector<Int>({0, 0, 0, 0}));
  Renderer.setCubeFace(cube, nullptr, 4);
  EXPECT_EQ(first_pixel(), std::vector<Int>({200, 100, 50, 255}));
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, false);
  EXPECT_EQ(Renderer.curColor[0], &Renderer.mainColor);
}

TEST_F(RenderTargetsGl, FloatCubeFacesClearToValuesBeyondOne) {
  // What the shadow views clear their faces to: twice the view's range.
  Image cube;
  ASSERT_TRUE(cube.createEx(4, 4, 1, IMAGE_F32, IMAGE_MODE_CUBE_RT, 1, 1, 0));
  auto first_value = [] {
    Flt v = -1;
    Gl->ReadPixels(0, 0, 1, 1, GL_RED, GL_FLOAT, &v);
    return v;
  };
  Renderer.setCubeFace(cube, nullptr, 2);
  D.viewportSet(RectI({0, 0}, {4, 4}));
  ASSERT_TRUE(D.clearColFloat(Vec4(60.5f, 60.5f, 60.5f, 60.5f)));
  EXPECT_EQ(first_value(), 60.5f);
  Renderer.setCubeFace(cube, nullptr, 3);
  EXPECT_EQ(first_value(), 0);
  Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, &Renderer.mainDepth, false);
  D.viewportSet(RectI({0, 0}, {W, H}));
}

TEST_F(RenderTargetsGl, ScreenShotEqualsTheReadBack) {
  // Left half one colour, right half another, one pixel a third.
  ImageDevice &device = *ImageDeviceUsed();
  ASSERT_TRUE(device.clearTargets(RectI({0, 0}, {W / 2, H}), Color(255, 0, 0, 255)));
  ASSERT_TRUE(device.clearTargets(RectI({W / 2, 0}, {W, H}), Color(0, 80, 255, 128)));
  ASSERT_TRUE(device.clearTargets(RectI({1, 2}, {2, 3}), Color(10, 20, 30, 255)));
  std::vector<Color> frame = mainPixels();
  ASSERT_EQ(frame.size(), size_t(W * H));
  // Kept in the build's test output.
  Str path = "test-output/RenderTargetsGl/screenShot.png";
  ASSERT_TRUE(Renderer.screenShot(path));
  Image shot;
  ASSERT_TRUE(shot.ImportTry(path));
  ASSERT_TRUE(shot.size().x == W && shot.size().y == H);
  EXPECT_EQ(shot.type(), IMAGE_R8G8B8);  // no alpha
  for (Int y = 0; y < H; y++)
    for (Int x = 0; x < W; x++) {
      Color want = frame[y * W + x];
      want.a = 255;
      EXPECT_EQ(XNTest::Rgba(shot.color(x, y)), XNTest::Rgba(want)) << x << " " << y;
    }
  // Numbered names: the first two free ones.
  Str prefix = "test-output/RenderTargetsGl/numbered";
  FileDelete(prefix + "0.png");
  FileDelete(prefix + "1.png");
  ASSERT_TRUE(Renderer.screenShots(prefix, "png"));
  ASSERT_TRUE(Renderer.screenShots(prefix, "png"));
  EXPECT_TRUE(FileDelete(prefix + "0.png"));
  EXPECT_TRUE(FileDelete(prefix + "1.png"));
}
}  // namespace
