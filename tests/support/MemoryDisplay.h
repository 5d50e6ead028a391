#pragma once
// A test fixture with the display created on the memory device: MemoryGl is the GL table in use
// and D is created (null display driver), so buffers, declarations and the immediate drawing
// layer work in memory and every GL call is recorded. TearDown deletes D, runs the frame's
// pending uploads and deletions and puts back the view, the camera, the projection and the
// viewport found at SetUp (creating D leaves the view's rectangle to be applied again, which a
// view change made during the test applies as a -1 x -1 viewport).
#include <gtest/gtest.h>

#include <memory>

#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"
#include "support/SavedView.h"

namespace XNTest {
class MemoryDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    viewport_ = XN::D.viewport;
    view_ = std::make_unique<SavedView>(0, 0);
    ASSERT_TRUE(XN::D.create());
  }
  void TearDown() override {
    XN::D.del();
    XN::GlUploadStep(1LL << 40);
    XN::GlDeleteQueued();
    view_.reset();
    XN::D.viewportSet(viewport_);
  }
  // How many times fn was called since the last clearCalls.
  XN::Int called(XN::GL_FUNCTION fn) const {
    XN::Int n = 0;
    for (XN::GL_FUNCTION c : gl.calls()) n += c == fn;
    return n;
  }

  XN::MemoryGl gl;

 private:
  XN::RectI viewport_;
  std::unique_ptr<SavedView> view_;
};
}  // namespace XNTest
