#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "gl/GlDevice.h"
#include "gl/GlFramebufferCache.h"
#include "gl/GlImageDevice.h"
#include "gl/GlSamplerUnits.h"
#include "gl/GlThreadCheck.h"
#include "image/ImageMode.h"
#include "image/ImageType.h"
#include "support/MemoryDisplay.h"

using namespace XN;

namespace {
// The calls that read GL state back.
constexpr GL_FUNCTION StateReads[] = {GL_FN_GetIntegerv, GL_FN_GetFloatv, GL_FN_GetBooleani_v, GL_FN_IsEnabled};

// The render-state cache's values stand for what its device issued (the memory device's
// samplers are never bound, so the caches of real GL objects stay as they were).
class GlKnownState : public XNTest::MemoryDisplay {
 protected:
  // The states the test sets go back to their defaults, also after an assertion stopped it: a
  // clip rectangle left on makes the next display fixtures scissor their targets.
  void TearDown() override {
    D.clip(nullptr);
    D.colorWrite(0x0F, 0);
    D.depthWrite(true);
    D.stencil(0);
    MemoryDisplay::TearDown();
  }
  Int reads() const {
    Int n = 0;
    for (GL_FUNCTION fn : StateReads) n += called(fn);
    return n;
  }
};
}  // namespace

// A frame's target work under a scissor and colour-write masks: clears, a fill, a stretch, a
// multisampled read-back. Every state they set aside and put back is known to the caches, so
// none is read back from GL, and the framebuffers bound before are bound after.
TEST_F(GlKnownState, ClearsCopiesAndReadBacksReadNoStateBack) {
  GlImageDevice device;
  ImageHw *color = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(16, 16, 1), 1, 1);
  ImageHw *other = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(16, 16, 1), 1, 1);
  ImageHw *multi = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(16, 16, 1), 1, 4);
  ImageHw *depth = device.create(IMAGE_MODE_DEPTH_SURFACE, IMAGE_D24S8, VecI(16, 16, 1), 1, 1);
  ImageHw *surface = device.create(IMAGE_MODE_SCRATCH_SURFACE, IMAGE_R8G8B8A8, VecI(16, 16, 1), 1, 1);
  ASSERT_TRUE(color && other && multi && depth && surface);
  ImageHw *colors[4] = {color, nullptr, nullptr, nullptr};
  ASSERT_TRUE(device.setTargets(colors, depth));
  const UInt bound = GlDev.framebuffers.drawBound();
  ASSERT_NE(bound, 0u);
  D.targetSize = {16, 16};
  // Scissoring allowed: the renderer's last binding of a target other than its main colour
  // leaves it forbidden, also after its targets were deleted.
  D.clipAllow(true);
  const Rect clip({2, 2}, {10, 10});
  D.clip(&clip);
  D.colorWrite(0x07, 0);
  D.depthWrite(false);
  D.stencil(2);  // a stencil mode that writes nothing
  ASSERT_TRUE(D.scissor);
  gl.clearCalls();

  const RectI all({0, 0}, {16, 16});
  EXPECT_TRUE(device.clearTargets(all, Color(1, 2, 3, 4)));
  EXPECT_TRUE(device.clearDepthStencil(all, true, true, 5));
  EXPECT_TRUE(device.colorFill(*other, Color(9, 9, 9, 9)));
  EXPECT_TRUE(device.stretchCopy(*multi, all, *other, RectI({0, 0}, {8, 8})));
  EXPECT_TRUE(device.readBack(*multi, *surface));
  EXPECT_EQ(reads(), 0);
  EXPECT_GT(called(GL_FN_ClearBufferfv), 0);
  EXPECT_GT(called(GL_FN_BlitFramebuffer), 0);
  EXPECT_EQ(GlDev.framebuffers.drawBound(), bound);
  EXPECT_EQ(GlDev.framebuffers.readBound(), bound);
  EXPECT_EQ(GlTextureUnitActive(), 0);

  // The binding tracker calls GL only when a binding changes.
  gl.clearCalls();
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, bound);
  EXPECT_EQ(called(GL_FN_BindFramebuffer), 0);
  GlDev.framebuffers.bind(GL_READ_FRAMEBUFFER, 0);
  GlDev.framebuffers.bind(GL_FRAMEBUFFER, bound);
  EXPECT_EQ(called(GL_FN_BindFramebuffer), 2);

  for (ImageHw *hw : {color, other, multi, depth, surface}) device.release(hw);
  GlDeleteQueued();
  EXPECT_EQ(GlDev.framebuffers.drawBound(), 0u);  // the deleted framebuffer is no longer bound
}

using GlThreadCheckDeathTest = XNTest::MemoryDisplay;

// The build switch the test builds turn on: the GL device's entry points stop the program,
// naming the call, when a thread other than the GL thread calls them.
TEST_F(GlThreadCheckDeathTest, DeviceCalledFromAWorkerStopsTheProgram) {
#if XN_GL_THREAD_CHECK
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GlImageDevice device;
  ImageHw *target = device.create(IMAGE_RT, IMAGE_R8G8B8A8, VecI(4, 4, 1), 1, 1);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(device.colorFill(*target, Color(1, 2, 3, 4)));  // the GL thread: allowed
  EXPECT_DEATH(std::thread([&] { device.colorFill(*target, Color(1, 2, 3, 4)); }).join(),
               "GL device called off the GL thread: colorFill");
  EXPECT_DEATH(std::thread([&] { device.texture(*target); }).join(), "off the GL thread: texture");
  device.release(target);
#else
  GTEST_SKIP() << "built without XN_GL_THREAD_CHECK";
#endif
}
