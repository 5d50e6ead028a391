#pragma once
// A test fixture with the display created on the memory device: MemoryGl is the GL table in use
// and D is created (null display driver), so buffers, declarations and the immediate drawing
// layer work in memory and every GL call is recorded. TearDown deletes D and runs the frame's
// pending uploads and deletions.
#include <gtest/gtest.h>

#include "gl/GlUploads.h"
#include "gl/MemoryGl.h"
#include "graphics/Display.h"

namespace XNTest {
class MemoryDisplay : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(XN::D.create()); }
  void TearDown() override {
    XN::D.del();
    XN::GlUploadStep(1LL << 40);
    XN::GlDeleteQueued();
  }
  // How many times fn was called since the last clearCalls.
  XN::Int called(XN::GL_FUNCTION fn) const {
    XN::Int n = 0;
    for (XN::GL_FUNCTION c : gl.calls()) n += c == fn;
    return n;
  }

  XN::MemoryGl gl;
};
}  // namespace XNTest
