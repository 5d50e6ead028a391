// The editor's VR interface on llvmpipe at 128 x 128: an active interface receives the frame's
// 3-D view in its image while the main colour keeps what it had, and VR.draw puts the GUI image
// over the window and the mirror image fitted inside it with its own aspect.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VR.h"
#include "graphics/VirtualRealityApi.h"
#include "image/Image.h"
#include "image/ImageMode.h"
#include "image/ImageRT.h"
#include "image/ImageType.h"
#include "renderer/Sky.h"
#include "support/RendererGlDisplay.h"
#include "support/SavedView.h"

using namespace XN;

namespace {
// An interface that is active and hands out the images a test gives it.
struct VrGlFakeApi : VirtualRealityApi {
  ImageRT *view = nullptr;
  Image *gui = nullptr, *mirror = nullptr;
  Bool active() override { return true; }
  ImageRT *image() override { return view; }
  Image *guiImage() override { return gui; }
  Image *mirrorImage() override { return mirror; }
};

Int VrGlGuiDraws = 0;
void VrGlCountGuiDraw() { VrGlGuiDraws++; }

class VirtualRealityGl : public XNTest::RendererGlDisplay {
 protected:
  static constexpr Int S = 128;
  VirtualRealityGl() : RendererGlDisplay(S, S) {}
  void SetUp() override {
    RendererGlDisplay::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view_ = XNTest::FrameViewAt(S, S, Vec(0, 0, -4));
    Sky.hide();  // frames show the clear colour
  }
  void TearDown() override {
    if (!IsSkipped()) {
      VR.api = &DefaultVirtualRealityApi();
      VR.guiDraw = guiDrawSaved_;
      VR.drawMirror = true;
      VR.guiDrawn = false;
      VR.guiAspect = 0;
      VR.guiTexRect = Rect();
      Renderer.clearColor = Color(0, 0, 0, 0);
      Sky.clear();
      view_.reset();
    }
    RendererGlDisplay::TearDown();
  }
  // A texture of one colour.
  static Bool Plain(Image &image, Int w, Int h, const Color &color) {
    Image soft;
    if (!soft.createTry(w, h, 1, IMAGE_R8G8B8A8, IMAGE_MODE_MEMORY, 1)) return false;
    for (Int y = 0; y < h; y++)
      for (Int x = 0; x < w; x++) soft.setColor(x, y, color);
    return soft.copyTry(image, -1, -1, -1, IMAGE_R8G8B8A8, IMAGE_MODE_TEXTURE, 1);
  }
  // The main colour cleared to c, then VR.draw over it.
  std::vector<Color> drawn(const Color &c) {
    Renderer.set(&Renderer.mainColor, nullptr, nullptr, nullptr, nullptr, true);
    D.clearCol(c);
    VR.draw();
    return mainPixels();
  }
  static Bool Near(const Color &a, const Color &b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
  }

  std::unique_ptr<XNTest::SavedView> view_;
  void (*guiDrawSaved_)() = VR.guiDraw;
  VrGlFakeApi api_;
};

TEST_F(VirtualRealityGl, AnActiveInterfaceTakesTheFramesView) {
  const Color before(20, 40, 60, 255), sky(200, 100, 50, 255);
  Renderer.clearColor = before;
  Renderer(nullptr);
  ImageRT view;
  ASSERT_TRUE(view.createTry(S, S, 1, IMAGE_R8G8B8A8, IMAGE_RT, 1));
  api_.view = &view;
  VR.api = &api_;
  Renderer.clearColor = sky;
  Renderer(nullptr);
  const std::vector<Color> main = mainPixels(), vr = targetPixels(view);
  ASSERT_EQ(main.size(), size_t(S) * S);
  ASSERT_EQ(vr.size(), size_t(S) * S);
  for (size_t i : {size_t(0), size_t(S) * S / 2 + S / 2, size_t(S) * S - 1}) {
    EXPECT_TRUE(Near(vr[i], sky)) << i;
    EXPECT_TRUE(Near(main[i], before)) << i;
  }
  // Without an image of its own the renderer's main colour serves.
  api_.view = nullptr;
  Renderer(nullptr);
  EXPECT_TRUE(Near(mainPixels()[0], sky));
}

// A 2:1 red mirror image fills the square window's width and the middle half of its height; the
// GUI image (green) stretched over the whole window lies under it, and without the GUI image the
// normal GUI draw is called instead.
TEST_F(VirtualRealityGl, DrawPutsTheGuiOverTheWindowAndTheMirrorFittedInside) {
  Image gui, mirror;
  ASSERT_TRUE(Plain(gui, 8, 8, Color(0, 255, 0, 255)));
  ASSERT_TRUE(Plain(mirror, 32, 16, Color(255, 0, 0, 255)));
  api_.gui = &gui;
  api_.mirror = &mirror;
  VR.api = &api_;
  VR.guiDraw = VrGlCountGuiDraw;
  VR.guiTexRect = Rect(Vec2(0, 0), Vec2(1, 1));
  VR.guiAspect = 0.5f;
  VrGlGuiDraws = 0;
  const Color black(0, 0, 0, 255), red(255, 0, 0, 255), green(0, 255, 0, 255);
  struct Case {
    const char *name;
    Bool gui_drawn, mirror;
    Color outside, inside;
    Int gui_draws;
  };
  const Case cases[] = {
      {"GUI image and mirror", true, true, green, red, 0},
      {"mirror over the normal GUI", false, true, black, red, 1},
      {"GUI image only", true, false, green, green, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    VR.guiDrawn = c.gui_drawn;
    VR.drawMirror = c.mirror;
    VrGlGuiDraws = 0;
    const std::vector<Color> p = drawn(black);
    ASSERT_EQ(p.size(), size_t(S) * S);
    EXPECT_EQ(VrGlGuiDraws, c.gui_draws);
    for (Int x : {0, S / 2, S - 2}) {
      for (Int y : {0, S / 4 - 2, 3 * S / 4 + 1, S - 1}) EXPECT_TRUE(Near(p[size_t(y) * S + x], c.outside)) << x << ", " << y;
      for (Int y : {S / 4 + 1, S / 2, 3 * S / 4 - 2}) EXPECT_TRUE(Near(p[size_t(y) * S + x], c.inside)) << x << ", " << y;
    }
  }
}
}  // namespace
