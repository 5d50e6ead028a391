// Device images drawn through the main shader on llvmpipe: clears of colours a device fill
// cannot hold, and the quad copy.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/file/FileTestSupport.h"
#include "engine/image/RendererTargetsScope.h"
#include "platform/DataPath.h"
#include "gl/GlCounter.h"
#include "gl/GlRenderStates.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/Image.h"
#include "math/Vec4.h"
#include "shader/MainShader.h"
#include "support/ColorWord.h"
#include "support/GlShaderTarget.h"
#include "support/TestPaths.h"

using namespace XN;
using XNTest::Rgba;

// The GL image device installed, the built "Main" loaded, the display created (immediate
// drawing) with the GL render states behind it.
class ImageDrawGl : public XNTest::GlShaderTargetTest {
 protected:
  ImageDrawGl() : GlShaderTargetTest(1, 1) {}
  void SetUp() override {
    GlShaderTargetTest::SetUp();
    if (IsSkipped()) return;
    ImageDeviceUse(&images_);
    data_path_ = DataPath();
    DataPathSet(XNTest::Name(XNTest::DataDir));
    MainShader.create();
    D.device = &states_;
    D.resetStates();
    ASSERT_TRUE(D.create());
  }
  void TearDown() override {
    if (!IsSkipped()) {
      D.del();
      D.device = nullptr;
      XNTest::RendererTargetsScope::Reset();
      MainShader.del();
      MainShader.path = Str();
      DataPathSet(data_path_);
      ImageDeviceUse(nullptr);
    }
    GlShaderTargetTest::TearDown();
  }
  // Whether every pixel of image (read back) is expected(x, y); a failure counts the wrong
  // pixels and names the first.
  template <typename Expected> static void ExpectPixels(const Image &image, Expected expected) {
    ASSERT_TRUE(image.lockRead());
    Int wrong = 0;
    std::ostringstream first;
    for (Int y = 0; y < image.lockedSize().y; y++)
      for (Int x = 0; x < image.lockedSize().x; x++) {
        UInt got = Rgba(image.color(x, y)), want = Rgba(expected(x, y));
        if (got != want && !wrong++) first << std::hex << "at " << std::dec << x << "," << y << std::hex << ": " << got << " for " << want;
      }
    image.unlockRead();
    EXPECT_EQ(wrong, 0) << first.str();
  }

  Str data_path_;
  GlRenderStates states_;
};

TEST_F(ImageDrawGl, ColoursOutsideTheUnitRangeAreDrawn) {
  const Color red(255, 0, 0, 255), none(0, 0, 0, 0);
  Image bound, target, wide;
  ASSERT_TRUE(bound.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ASSERT_TRUE(target.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ASSERT_TRUE(wide.createTry(4, 4, 1, IMAGE_F32_4, IMAGE_RT, 1));
  Renderer.set(&bound, nullptr, nullptr, nullptr, nullptr, false);
  const Rect corner({-1, 0.5f}, {-0.5f, 1});  // a scissor over one pixel, which the draw ignores
  D.clip(&corner);
  D.alpha(ALPHA_ADD);
  const Bool clip_allowed = D.clipAllowed, scissor = D.scissor;  // scissoring is the main colour's only
  {
    GlCounter counter;
    target.clearHw(Vec4(2, 0, 0, 1), true);
    EXPECT_EQ(counter.calls(GL_FN_ClearBufferfv), 0);
    EXPECT_GE(counter.calls(GL_FN_DrawArrays), 1);
  }
  ExpectPixels(target, [&](Int, Int) { return red; });
  ExpectPixels(bound, [&](Int, Int) { return none; });
  EXPECT_EQ(Renderer.curColor[0], &bound);
  EXPECT_EQ(D.alphaMode, ALPHA_ADD);
  EXPECT_EQ(D.clipAllowed, clip_allowed);
  EXPECT_EQ(D.scissor, scissor);
  D.clip(nullptr);
  D.alpha(ALPHA_BLEND);

  // A float target keeps the value a fill would have clamped.
  wide.clearHw(Vec4(2, -1, 0.5f, 1), false);
  EXPECT_EQ(Renderer.curColor[0], &wide);
  ASSERT_TRUE(wide.lockRead());
  Vec4 c = wide.colorF(3, 3);
  wide.unlockRead();
  EXPECT_FLOAT_EQ(c.x, 2);
  EXPECT_FLOAT_EQ(c.y, -1);
  EXPECT_FLOAT_EQ(c.z, 0.5f);

  // The view's rectangle (the left half) only, the targets of before bound again.
  Renderer.set(&bound, nullptr, nullptr, nullptr, nullptr, false);
  Image other;
  ASSERT_TRUE(other.createTry(4, 4, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  D.view.full = false;
  D.viewRectScreen = Rect({-1, -1}, {0, 1});
  other.clearViewport(Vec4(2, 0, 0, 1), true);
  ExpectPixels(other, [&](Int x, Int) { return x < 2 ? red : none; });
  EXPECT_EQ(Renderer.curColor[0], &bound);
  EXPECT_TRUE(Renderer.viewportFull);
  // A view over the whole target: exactly clearHw.
  D.view.full = true;
  other.clearViewport(Vec4(2, 0, 0, 1), false);
  ExpectPixels(other, [&](Int, Int) { return red; });
}

TEST_F(ImageDrawGl, QuadCopyLandsThePartOnItsPixels) {
  // Each texel names its place: red x, green y, blue the x's high bits.
  auto texel = [](Int x, Int y) { return Color(Byte(x), Byte(y), Byte(x >> 8), 255); };
  const Color fill(7, 7, 7, 7), flat(1, 2, 3, 4);
  Image src, dest, target_src;
  ASSERT_TRUE(src.createTry(512, 256, 1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1));
  ASSERT_TRUE(dest.createTry(256, 128, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ASSERT_TRUE(target_src.createTry(512, 256, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  ASSERT_TRUE(src.lock(LOCK_WRITE));
  for (Int y = 0; y < 256; y++)
    for (Int x = 0; x < 512; x++) src.setColor(x, y, texel(x, y));
  src.unlock();
  dest.hwColorFill(fill);
  target_src.hwColorFill(flat);

  // 100 x 50 texels onto as many pixels: every pixel centre falls on a texel centre, so the
  // linear filter gives each texel alone. Nothing was bound before, so nothing can be bound
  // again: dest stays bound, and the next copies still land.
  const RectI part({0, 0}, {100, 50}), moved({10, 60}, {110, 110}), corner({200, 100}, {256, 128});
  ASSERT_EQ(Renderer.curColor[0], nullptr);
  src.copyHw(dest, true, &part, &part);
  EXPECT_EQ(Renderer.curColor[0], &dest);
  src.copyHw(dest, true, &part, &moved);
  target_src.copyHw(dest, true, &part, &corner);  // a render target as the source, squeezed
  ExpectPixels(dest, [&](Int x, Int y) {
    if (x < 100 && y < 50) return texel(x, y);
    if (x >= 10 && x < 110 && y >= 60 && y < 110) return texel(x - 10, y - 60);
    return x >= 200 && y >= 100 ? flat : fill;
  });
}
