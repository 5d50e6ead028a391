#pragma once
// A GL test fixture with the built main shader loaded over an 8 x 8 render target (or one of
// the size the derived fixture gives): the data
// folder points at the build's data, the GL image device is installed, and "Coords" is
// (1, 1, 0, 0) so display coordinates are clip coordinates. makeTexture fills a 2 x 2 texture
// (red, green / blue, half-transparent white). Everything is put back at the end.
#include <memory>

#include "graphics/ShaderParam.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "math/Color.h"
#include "shader/MainShader.h"
#include "support/BuiltData.h"
#include "support/GlShaderTarget.h"

namespace XNTest {
class MainShaderTargetTest : public GlShaderTargetTest {
 protected:
  static constexpr XN::Int W = 8, H = 8;
  MainShaderTargetTest() : GlShaderTargetTest(W, H) {}
  MainShaderTargetTest(XN::Int w, XN::Int h) : GlShaderTargetTest(w, h) {}
  void SetUp() override {
    GlShaderTargetTest::SetUp();
    if (IsSkipped()) return;
    XN::ImageDeviceUse(&images_);
    data_ = std::make_unique<BuiltData>();
    XN::MainShader.create();
    XN::MainShader.coords->set(XN::Vec4(1, 1, 0, 0));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      texture_.del();
      XN::MainShader.del();
      XN::MainShader.path = XN::Str();
      data_.reset();
      XN::ImageDeviceUse(nullptr);
    }
    GlShaderTargetTest::TearDown();
  }
  void makeTexture() {
    ASSERT_TRUE(texture_.createTry(2, 2, 1, XN::IMAGE_R8G8B8A8, XN::IMAGE_MODE_TEXTURE, 1));
    ASSERT_TRUE(texture_.lock(XN::LOCK_WRITE));
    texture_.setColor(0, 0, XN::Color(255, 0, 0, 255));
    texture_.setColor(1, 0, XN::Color(0, 255, 0, 255));
    texture_.setColor(0, 1, XN::Color(0, 0, 255, 255));
    texture_.setColor(1, 1, XN::Color(255, 255, 255, 128));
    texture_.unlock();
  }
  std::unique_ptr<BuiltData> data_;
  XN::Image texture_;
};
}  // namespace XNTest
