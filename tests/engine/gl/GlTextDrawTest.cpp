// Text lines drawn with the built main shader's "Font" and "FontD" techniques on llvmpipe into a
// 64 x 64 target with a depth buffer: a font made by the test (XNTest::MakeTestFont: each glyph's
// left half inked) lands texel for pixel; the cursor, the selection and colour codes reach the
// pixels the tests compute. Screen units are clip coordinates and one pixel is 1/32 of a unit.
#include <gtest/gtest.h>

#include <memory>

#include "application/Application.h"
#include "gl/GlDevice.h"
#include "gl/GlRenderStates.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "gui/Font.h"
#include "gui/TextDraw.h"
#include "gui/TextMarkup.h"
#include "gui/TextStyle.h"
#include "image/ImageDevice.h"
#include "input/Keyboard.h"
#include "math/Vec4.h"
#include "shader/MainShader.h"
#include "support/BuiltData.h"
#include "support/GlShaderTarget.h"
#include "support/TestFont.h"

using namespace XN;

class GlTextDraw : public XNTest::GlShaderTargetTest {
 protected:
  static constexpr Int W = 64, H = 64;
  GlTextDraw() : GlShaderTargetTest(W, H) {}
  void SetUp() override {
    GlShaderTargetTest::SetUp();
    if (IsSkipped()) return;
    depth_ = images_.create(IMAGE_MODE_DEPTH_SURFACE, IMAGE_D24S8, VecI(W, H, 1), 1, 1);
    ASSERT_NE(depth_, nullptr);
    GlAttachments set;
    set.color[0] = images_.attachment(*target_);
    set.depth = images_.attachment(*depth_);
    GlDev.framebuffers.bind(GL_FRAMEBUFFER, GlDev.framebuffers.get(set));
    Gl->ClearDepth(1);
    Gl->Clear(GL_DEPTH_BUFFER_BIT);
    ImageDeviceUse(&images_);
    data_ = std::make_unique<XNTest::BuiltData>();
    MainShader.create();
    MainShader.coords->set(Vec4(1, 1, 0, 0));
    ASSERT_TRUE(D.create());
    D.device = &states_;
    D.resetStates();
    old_ = {D.viewport, D.targetSize, VecI2(D.windowW, D.windowH), Renderer.resolution, App.active, Keyboard.cursorHidden};
    D.viewportSet(RectI{{0, 0}, {W, H}});
    D.targetSize = Renderer.resolution = {W, H};
    D.windowW = W, D.windowH = H;
    App.active = true;
    Keyboard.cursorHidden = false;
    XNTest::MakeTestFont(font_, {{'A', 4, 0, 0}, {'B', 3, 0, 0}});
    style_.font = &font_;
    style_.sizeFromFont();  // 8 x 8 pixels: texel for pixel
    style_.alignment = Vec2(1, -1);  // the line starts at x and hangs below y
    style_.shade = 0;
    style_.char_gap = 0;
    style_.spacing_mode = SPACING_WIDTH;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      TextDepth(false);
      D.alpha(ALPHA_BLEND);
      D.depthUnlock();
      D.depth(false);
      D.depthWrite(true);
      style_.font = nullptr;
      font_.del();
      D.del();
      D.device = nullptr;
      D.viewportSet(old_.viewport);
      D.targetSize = old_.target;
      D.windowW = old_.window.x, D.windowH = old_.window.y;
      Renderer.resolution = old_.resolution;
      App.active = old_.active;
      Keyboard.cursorHidden = old_.hidden;
      MainShader.del();
      MainShader.path = Str();
      data_.reset();
      ImageDeviceUse(nullptr);
      if (depth_) images_.release(depth_);
    }
    GlShaderTargetTest::TearDown();
  }
  // The screen point of the top-left corner of pixel (x, y).
  static Vec2 At(Int x, Int y) { return Vec2(-1 + x / 32.0f, 1 - y / 32.0f); }
  // Whether the pixel's colour channels equal c's.
  Bool rgb(Int x, Int y, Byte r, Byte g, Byte b) {
    std::vector<Byte> p = pixel(x, y);
    return p[0] == r && p[1] == g && p[2] == b;
  }

  struct Saved {
    RectI viewport;
    VecI2 target, window, resolution;
    Bool active, hidden;
  } old_{};
  ImageHw *depth_ = nullptr;
  GlRenderStates states_;
  std::unique_ptr<XNTest::BuiltData> data_;
  Font font_;
  TextStyle style_;
};

TEST_F(GlTextDraw, GlyphsLandTexelForPixel) {
  const Vec2 pen = At(10, 20);
  style_.draw(pen.x, pen.y, u"AB");
  // 'A' (4 wide) inks columns 10 and 11, 'B' (3 wide, from column 14) inks 14 and 15; rows
  // 20 to 27.
  for (Int y = 16; y < 32; y++)
    for (Int x = 6; x < 22; x++) {
      Bool inked = (x == 10 || x == 11 || x == 14 || x == 15) && y >= 20 && y < 28;
      EXPECT_EQ(rgb(x, y, 255, 255, 255), inked) << x << " " << y;
      if (!inked) {
        EXPECT_TRUE(rgb(x, y, 0, 0, 0)) << x << " " << y;
      }
    }
}

TEST_F(GlTextDraw, ColourCodeChangesTheGlyphsAfterIt) {
  CodedText t;
  t.set(u"A[color=F00]A[/color]A");
  const Vec2 pen = At(4, 8);
  style_.drawLine(pen.x, pen.y, nullptr, t.text, -1, t.codes.data(), t.codes.elms(), 0);
  EXPECT_TRUE(rgb(4, 10, 255, 255, 255));
  EXPECT_TRUE(rgb(8, 10, 255, 0, 0));
  EXPECT_TRUE(rgb(9, 12, 255, 0, 0));
  EXPECT_TRUE(rgb(12, 10, 255, 255, 255));
}

TEST_F(GlTextDraw, CursorBarIsAnEleventhOfTheLineHeightWide) {
  // A line 22 pixels high: the bar spans h / 22 either side of the cursor, one pixel each.
  style_.size.y = 22 / 32.0f;
  TextEditState edit;
  edit.cursor = 0;
  style_.edit_state = &edit;
  const Vec2 pen = At(10, 30);
  style_.draw(pen.x, pen.y, u"");
  for (Int x = 7; x <= 12; x++) EXPECT_EQ(rgb(x, 40, 255, 255, 255), x == 9 || x == 10) << x;
  EXPECT_TRUE(rgb(9, 30, 255, 255, 255));
  EXPECT_TRUE(rgb(9, 51, 255, 255, 255));
  EXPECT_TRUE(rgb(9, 29, 0, 0, 0));
  EXPECT_TRUE(rgb(9, 52, 0, 0, 0));
  // The keyboard's blink phase hides it; an inactive application draws no cursor either.
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  Keyboard.cursorHidden = true;
  style_.draw(pen.x, pen.y, u"");
  Keyboard.cursorHidden = false;
  App.active = false;
  style_.draw(pen.x, pen.y, u"");
  EXPECT_TRUE(rgb(9, 40, 0, 0, 0));
  style_.edit_state = nullptr;
}

TEST_F(GlTextDraw, SelectionStartsAtTheCursorCharacter) {
  TextEditState edit;
  edit.cursor = 1;  // before 'B'
  edit.anchor = 2;  // the line's end
  style_.edit_state = &edit;
  style_.selection_color = Color(0, 0, 255, 255);
  Keyboard.cursorHidden = true;
  const Vec2 pen = At(10, 20);
  style_.draw(pen.x, pen.y, u"AB");
  // 'A' columns 10 to 13 ('A' inked at 10 and 11), the selection from column 14 to 16.
  EXPECT_TRUE(rgb(11, 24, 255, 255, 255));
  EXPECT_TRUE(rgb(13, 24, 0, 0, 0));
  for (Int x = 14; x <= 16; x++) EXPECT_TRUE(rgb(x, 24, 0, 0, 255)) << x;
  EXPECT_TRUE(rgb(17, 24, 0, 0, 0));
  EXPECT_TRUE(rgb(15, 19, 0, 0, 0));
  EXPECT_TRUE(rgb(15, 27, 0, 0, 255));
  // With the offset of a later line the cursor is not on this one: the text alone.
  Gl->Clear(GL_COLOR_BUFFER_BIT);
  style_.drawLine(pen.x, pen.y, nullptr, u"AB", -1, nullptr, 0, 5);
  EXPECT_TRUE(rgb(15, 24, 255, 255, 255));
  EXPECT_TRUE(rgb(16, 24, 0, 0, 0));
  style_.edit_state = nullptr;
}

TEST_F(GlTextDraw, FontDHidesTextBehindNearerDepth) {
  // The left half of the depth buffer nearer than the text.
  Gl->Enable(GL_SCISSOR_TEST);
  Gl->Scissor(0, 0, W / 2, H);
  Gl->ClearDepth(0);
  Gl->Clear(GL_DEPTH_BUFFER_BIT);
  Gl->Disable(GL_SCISSOR_TEST);
  TextDepth(true, 0.5f);
  EXPECT_TRUE(TextDepthOn());
  const Vec2 left = At(10, 20), right = At(40, 20);
  style_.draw(left.x, left.y, u"A");
  style_.draw(right.x, right.y, u"A");
  TextDepth(false);
  EXPECT_TRUE(rgb(10, 22, 0, 0, 0));
  EXPECT_TRUE(rgb(40, 22, 255, 255, 255));
  EXPECT_FALSE(D.depthLocked);
  EXPECT_TRUE(D.depthWriteOn);
}
