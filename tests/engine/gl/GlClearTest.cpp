#include <gtest/gtest.h>

#include "geometry/Rect.h"
#include "gl/GlDevice.h"
#include "gl/GlImageDevice.h"
#include "gl/GlRenderStates.h"
#include "graphics/Display.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "support/GlTest.h"

using namespace XN;

namespace {
// The depth (24 bits) and stencil (8 bits) of pixel (x, y) of the bound depth-stencil target.
UInt DepthStencilAt(GlImageDevice &device, ImageHw &color, ImageHw &depth, Int x, Int y) {
  GlAttachments set;
  set.color[0] = device.attachment(color);
  set.depth = device.attachment(depth);
  GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, GlDev.framebuffers.get(set));
  GLuint v = 0;
  Gl->ReadPixels(x, y, 1, 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, &v);
  return v;
}
}  // namespace

using GlClear = XNTest::GlTest;

TEST_F(GlClear, DepthAndStencilClearsKeepTheOtherAndTheRectangle) {
  GlImageDevice device;
  ImageHw *color = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(8, 8, 1), 1, 1);
  ImageHw *depth = device.create(IMAGE_MODE_DEPTH_SURFACE, IMAGE_D24S8, VecI(8, 8, 1), 1, 1);
  ASSERT_TRUE(color && depth);
  ImageHw *colors[4] = {color, nullptr, nullptr, nullptr};
  ASSERT_TRUE(device.setTargets(colors, depth));
  // Clears ignore the write masks in force, which the render-state cache knows: depth writes
  // off and a stencil mode that writes no bits, as its device would have issued them.
  D.depthWrite(false);
  D.stencil(2);
  Gl->DepthMask(GL_FALSE);
  Gl->StencilMask(GlStencilWriteMask(D.stencilConfigured));
  const RectI all({0, 0}, {8, 8});
  EXPECT_TRUE(device.clearDepthStencil(all, true, true, 7));
  EXPECT_EQ(DepthStencilAt(device, *color, *depth, 3, 3), 0xFFFFFF07u);
  EXPECT_TRUE(device.clearDepthStencil(RectI({0, 0}, {4, 8}), false, true, 3));
  EXPECT_EQ(DepthStencilAt(device, *color, *depth, 1, 1), 0xFFFFFF03u);
  EXPECT_EQ(DepthStencilAt(device, *color, *depth, 6, 1), 0xFFFFFF07u);  // outside the rectangle
  GLint mask = 1;
  Gl->GetIntegerv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_EQ(mask, GL_FALSE);
  Gl->GetIntegerv(GL_STENCIL_WRITEMASK, &mask);
  EXPECT_EQ(mask, 0);
  D.depthWrite(true);
  D.stencil(0);
  ImageHw *none[4] = {color, nullptr, nullptr, nullptr};
  ASSERT_TRUE(device.setTargets(none, nullptr));
  EXPECT_FALSE(device.clearDepthStencil(all, true, true, 0));
  device.release(color);
  device.release(depth);
}
