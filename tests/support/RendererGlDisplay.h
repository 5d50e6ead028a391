#pragma once
// RendererGlTargets with D created on them: the GL render-state device installed and reset, the
// display created (main shader, immediate drawing layer, renderer) and the viewport the whole
// target. The display's client is the target too (D.windowW x D.windowH, so pixel sizes and the
// pixel grid text snaps to are the target's), while screen units stay clip coordinates (D.w = D.h
// = 1). TearDown leaves depth, culling and clipping off, as the other tests of the context
// expect, and deletes the display with a client of 0 x 0 again. A widget drawn alone leaves its
// clip rectangle on (the GUI's own draw clears it after the widgets), and the next fixture's
// resetStates would put it on that test's device, scissoring the main colour: SetUp checks that
// no test before left one. Frames draw without bloom and glow (glowAllow off; a visible sun would
// glow) unless a test allows them; allowed again at the end.
#include "gl/GlRenderStates.h"
#include "support/RendererGlTargets.h"

namespace XNTest {
class RendererGlDisplay : public RendererGlTargets {
 protected:
  RendererGlDisplay() = default;
  RendererGlDisplay(XN::Int w, XN::Int h) : RendererGlTargets(w, h) {}
  void SetUp() override {
    RendererGlTargets::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    EXPECT_FALSE(XN::D.clipOn) << "a test before this one left a clip rectangle on";
    XN::D.device = &states_;
    XN::D.resetStates();
    ASSERT_TRUE(XN::D.create());
    XN::D.windowW = w_, XN::D.windowH = h_;
    XN::D.viewportSet(XN::RectI({0, 0}, {w_, h_}));
    XN::D.glowAllow = 0;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      XN::D.glowAllow = 1;
      XN::D.depth(false);
      XN::D.cull(false);
      XN::D.clip(nullptr);
      XN::D.del();
      XN::D.windowW = XN::D.windowH = 0;
      XN::D.device = nullptr;
    }
    RendererGlTargets::TearDown();
  }
  XN::GlRenderStates states_;
};
}  // namespace XNTest
