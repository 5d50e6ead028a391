#pragma once
// A GL test fixture with the renderer's targets made on llvmpipe: the main shader fixture's GL
// image device shows an R8G8B8A8 back buffer of its size (W x H unless given), D reports the GL
// shader model, D.w = D.h = 1 (screen units are clip coordinates) and Renderer.rtCreate has wrapped the back buffer as the
// main colour, made the main depth, shadow and luminance targets and bound the main targets.
// mainPixels reads the main colour back (y = 0 the top row), targetPixels another target of
// its size. The shadow map is made with faces of shadowMapSize_ (64 unless a fixture asks for
// more): at the renderer's default of 1024 its F32 cube, which llvmpipe fills with zeros, was a
// large share of every test's set-up, and the tests that check shadows make their own map
// (ShadowSceneView). Everything is deleted and put back at the end.
#include <vector>

#include "engine/image/RendererTargetsScope.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "support/MainShaderTarget.h"

namespace XNTest {
class RendererGlTargets : public MainShaderTargetTest {
 protected:
  RendererGlTargets() = default;
  RendererGlTargets(XN::Int w, XN::Int h) : MainShaderTargetTest(w, h) {}
  void SetUp() override {
    MainShaderTargetTest::SetUp();
    if (IsSkipped()) return;
    model_ = XN::D.shaderModel;
    XN::D.shaderModel = XN::SM_GL;
    images_.setBackBuffer(w_, h_, XN::IMAGE_R8G8B8A8);
    XN::Renderer.shadowMapSize = shadowMapSize_;
    ASSERT_TRUE(XN::Renderer.rtCreate());
  }
  void TearDown() override {
    if (!IsSkipped()) {
      RendererTargetsScope::Reset();
      images_.setBackBuffer(0, 0, XN::IMAGE_R8G8B8A8);
      XN::D.shaderModel = model_;
    }
    MainShaderTargetTest::TearDown();
  }
  // The main colour's pixels read back, row by row from the top; empty when it cannot be read.
  std::vector<XN::Color> mainPixels() const { return targetPixels(XN::Renderer.mainColor); }
  // The same of another render target of the main colour's size.
  std::vector<XN::Color> targetPixels(const XN::Image &target) const {
    XN::Image read;
    std::vector<XN::Color> pixels;
    if (!read.capture(target) || !read.lockRead()) return pixels;
    for (XN::Int y = 0; y < h_; y++)
      for (XN::Int x = 0; x < w_; x++) pixels.push_back(read.color(x, y));
    read.unlockRead();
    return pixels;
  }

  XN::Byte model_ = 0;
  XN::Int shadowMapSize_ = 64;
};
}  // namespace XNTest
