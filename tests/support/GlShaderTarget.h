#pragma once
// A GL test fixture for drawing with techniques: an RGBA8 render target of the size the test
// gives, bound with its viewport and cleared to transparent black, and the GL shader device
// installed (one that keeps its programs for the next tests when the context shares the
// process's objects: support/SharedGlPrograms.h). pixel reads one pixel back (y = 0 the top
// row). shader_ is deleted before the device goes.
#include <vector>

#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlImageDevice.h"
#include "gl/GlShaderDevice.h"
#include "shader/Shader.h"
#include "support/GlTest.h"
#include "support/SharedGlPrograms.h"

namespace XNTest {
class GlShaderTargetTest : public GlTest {
 protected:
  GlShaderTargetTest(XN::Int w, XN::Int h) : w_(w), h_(h) {}
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    target_ = images_.create(XN::IMAGE_RT, XN::IMAGE_R8G8B8A8, XN::VecI(w_, h_, 1), 1, 1);
    ASSERT_NE(target_, nullptr);
    XN::GlAttachments set;
    set.color[0] = images_.attachment(*target_);
    XN::GlDev.framebuffers.bind(GL_FRAMEBUFFER, XN::GlDev.framebuffers.get(set));
    XN::Gl->Viewport(0, 0, w_, h_);
    XN::Gl->ClearColor(0, 0, 0, 0);
    XN::Gl->Clear(GL_COLOR_BUFFER_BIT);
    shaders_ = SharedGlObjects() ? new GlProgramKeeper(images_) : new XN::GlShaderDevice(images_);
    XN::ShaderDeviceUse(shaders_);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      shader_.del();
      XN::ShaderDeviceUse(nullptr);
      delete shaders_;
      if (target_) images_.release(target_);
    }
    GlTest::TearDown();
  }
  std::vector<XN::Byte> pixel(XN::Int x, XN::Int y) {
    std::vector<XN::Byte> all = readPixels(w_, h_);
    return std::vector<XN::Byte>(all.begin() + (y * w_ + x) * 4, all.begin() + (y * w_ + x) * 4 + 4);
  }

  XN::Int w_, h_;
  XN::GlImageDevice images_;
  XN::ImageHw *target_ = nullptr;
  XN::GlShaderDevice *shaders_ = nullptr;
  XN::Shader shader_;
};
}  // namespace XNTest
