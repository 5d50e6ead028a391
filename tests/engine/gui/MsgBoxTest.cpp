// Dialogs and the GUI's message boxes on the GUI's desktop: autoSize's layout with a test font,
// the requests of any thread turned into boxes once, the boxes by id, their level, and closing
// with and without fading (the box ends after its own update).
#include "gui/MsgBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/MsgBoxRequests.h"
#include "gui/Desktop.h"
#include "gui/TextSplit.h"
#include "image/ImageMode.h"
#include "input/Mouse.h"
#include "services/Time.h"
#include "support/MemoryDisplay.h"
#include "support/TestFont.h"

using namespace XN;

namespace {
class MsgBoxTest : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    MemoryDisplay::SetUp();
    ASSERT_TRUE(GUI.desktop);
    saved_delta_ = Time.delta;
    Memc<MsgBoxRequest> left;
    MsgBoxRequests.take(left);
  }
  void TearDown() override {
    GUI.msg_box_fade = false;
    Time.delta = saved_delta_;
    window.del();
    MemoryDisplay::TearDown();
  }
  // A skin whose button and text styles use a test font of 0.05 a line.
  void fontSkin() {
    XNTest::MakeTestFont(font_, {{u'a', 6, 0, 0}, {u'b', 6, 0, 0}, {u' ', 4, 0, 0}, {u'O', 7, 0, 0}, {u'K', 7, 0, 0}},
                         IMAGE_MODE_MEMORY);
    style_.font = &font_;
    style_.size = Vec2(0.05f, 0.05f);
    skin_.button.text_style = &style_;
    skin_.text.text_style = &style_;
    GUI.skin = &skin_;
  }
  Int boxes() const { return GUI.msgBoxes().elms(); }

  Font font_;
  TextStyle style_;
  GuiSkin skin_;
  Window window;
  Dbl saved_delta_ = 0;
};

Flt Badness(Flt aspect) { return aspect > 2.5f ? aspect / 2.5f : 2.5f / aspect; }
}  // namespace

// One short word: as wide as the "OK" row and its margins, centred on the screen's origin.
TEST_F(MsgBoxTest, ShortTextTakesTheButtonRowsWidth) {
  fontSkin();
  MsgBox &box = *GUI.getMsgBox(1);
  box.create(Str(), u"a", TextStylePtr(), 1);
  const Flt ok = box.buttons[0].textWidth(0.06f);
  ASSERT_GT(ok, 0);
  EXPECT_NEAR(box.rect.max.x - box.rect.min.x, 0.12f + ok + 0.06f, 1e-5f);
  EXPECT_NEAR(box.rect.max.y - box.rect.min.y, 0.05f + 0.15f, 1e-5f);
  EXPECT_NEAR(box.rect.min.x, -box.rect.max.x, 1e-6f);
  EXPECT_FALSE(box.bar_visible) << "no title, no bar";
  EXPECT_NEAR(box.buttons[0].rect.max.y, -0.03f - 0.05f - 0.03f, 1e-5f);
}

// A long line wraps towards the 2.5 aspect, never narrower than 17 lines' height nor wider than
// the screen less 0.06.
TEST_F(MsgBoxTest, LongTextWrapsTowardsTheAspect) {
  fontSkin();
  std::u16string words;
  for (int i = 0; i < 400; i++) words += u"ab ";
  const Str text(words.c_str());
  Dialog &d = *GUI.getMsgBox(2);
  Str ok(u"OK");
  d.set(u"Title", text, Memp<Str>(ok), TextStylePtr());
  EXPECT_TRUE(d.bar_visible);
  const Flt f = 0.05f, widest = 2 * D.w - 0.06f;
  const Flt e = d.text.rect.max.x - d.text.rect.min.x, h = d.text.rect.max.y - d.text.rect.min.y;
  EXPECT_GE(e, 17 * f - style_.textWidth(u"ab ")) << "wrapped at 17 line heights or wider";
  EXPECT_LE(e, widest + 1e-5f);
  Flt e0 = 0;
  const Flt h0 = style_.lineCount(text, widest, WRAP_WORDS_SPLIT, &e0) * f;
  EXPECT_LE(Badness(e / h), Badness(e0 / h0));
  EXPECT_NEAR(d.clientSize().x, e + 0.06f, 1e-5f);
}

// Equal requests in one frame give one box; one equal to an open box gives none; another text
// gives another. Boxes lie on the current desktop at level 65536.
TEST_F(MsgBoxTest, EqualRequestsGiveOneBox) {
  GUI.msgBox(u"T", u"x");
  GUI.msgBox(u"T", u"x");
  EXPECT_EQ(boxes(), 0);
  GUI.update();
  ASSERT_EQ(boxes(), 1);
  const MsgBox &box = GUI.msgBoxes()[0];
  EXPECT_EQ(box.parent, GUI.desktop);
  EXPECT_EQ(box.level, MsgBox::Level);
  EXPECT_EQ(box.id, 0);
  GUI.msgBox(u"T", u"x");
  GUI.update();
  EXPECT_EQ(boxes(), 1);
  GUI.msgBox(u"T", u"X");
  GUI.update();
  EXPECT_EQ(boxes(), 2);
}

namespace {
class MsgBoxThreaded : public MsgBoxTest {};
}  // namespace

TEST_F(MsgBoxThreaded, ARequestFromAnotherThreadAppearsAtTheNextUpdate) {
  std::thread asker([] { GUI.msgBox(u"From", u"a worker"); });
  asker.join();
  EXPECT_EQ(boxes(), 0);
  GUI.update();
  EXPECT_EQ(boxes(), 1);
}

// By id: 0 makes a new box every time; another id finds its box; deleting removes it.
TEST_F(MsgBoxTest, BoxesById) {
  MsgBox *a = GUI.getMsgBox(0), *b = GUI.getMsgBox(0);
  EXPECT_NE(a, b);
  MsgBox *five = GUI.getMsgBox(5);
  EXPECT_EQ(GUI.getMsgBox(5), five);
  EXPECT_EQ(GUI.findMsgBox(5), five);
  EXPECT_EQ(GUI.findMsgBox(0), nullptr);
  EXPECT_EQ(boxes(), 3);
  GUI.delMsgBox(5);
  EXPECT_EQ(GUI.findMsgBox(5), nullptr);
  EXPECT_EQ(boxes(), 2);
  GUI.closeMsgBox(7);
  EXPECT_EQ(boxes(), 2);
}

// A box stays in front of a window of a lower level, also when the window is activated.
TEST_F(MsgBoxTest, BoxStaysInFront) {
  MsgBox *box = GUI.getMsgBox(1);
  window.create(u"w");
  *GUI.desktop += window;
  window.activate();
  GuiObjChildren &list = *GUI.desktop->children();
  EXPECT_EQ(list[list.elms() - 1], box);
  EXPECT_EQ(list[list.elms() - 2], &window);
}

// "OK" without fading deletes the box within the update that sees the press; with fading the box
// fades in, then out, and ends in the update where its fade runs out.
TEST_F(MsgBoxTest, OkClosesAtOnceOrAfterTheFade) {
  for (Bool fading : {false, true}) {
    SCOPED_TRACE(fading);
    GUI.msg_box_fade = fading;
    Time.delta = 0.05;
    GUI.msgBox(u"T", u"x");
    GUI.update();
    ASSERT_EQ(boxes(), 1);
    MsgBox &box = GUI.msgBoxes()[0];
    EXPECT_EQ(box.fade_state, fading ? WIN_FADING_IN : WIN_STEADY);
    for (int i = 0; i < 3; i++) GUI.update();
    EXPECT_EQ(box.fade, 1);
    box.buttons[0].push();
    GUI.update();
    if (fading) {
      EXPECT_EQ(boxes(), 1);
      EXPECT_EQ(box.fade_state, WIN_FADING_OUT);
      int frames = 0;
      while (boxes() && frames < 10) GUI.update(), frames++;
      EXPECT_EQ(frames, 4) << "0.3 a frame";
    }
    EXPECT_EQ(boxes(), 0);
  }
}

// The title bar's close button ends a box too; a box asked for without a current desktop exists
// unshown.
TEST_F(MsgBoxTest, CloseButtonAndNoDesktop) {
  MsgBox &box = *GUI.getMsgBox(3);
  box.button[2].show();
  box.button[2].push();
  GUI.update();
  EXPECT_EQ(boxes(), 0);
  GuiObj *desktop = GUI.desktop;
  GUI.desktop = nullptr;
  MsgBox *alone = GUI.getMsgBox(4);
  EXPECT_EQ(alone->parent, nullptr);
  GUI.desktop = desktop;
  EXPECT_EQ(GUI.objAt(Vec2(0, 0)), GUI.desktop);
}

// A modal dialog takes every click: outside it the test finds its text, and a press there fades
// the dialog out; inside, the window's own hit.
TEST_F(MsgBoxTest, ModalDialogTakesClicksOutside) {
  Dialog d;
  Str ok(u"OK");
  d.create(u"Modal", u"text", Memp<Str>(ok));
  *GUI.desktop += d;
  const GuiPC screen = static_cast<Desktop *>(GUI.desktop)->context();
  GuiObj *wheel = nullptr;
  EXPECT_EQ(d.testModal(screen, Vec2(0.9f * D.w, 0.9f * D.h), wheel), &d.text);
  EXPECT_EQ(d.testModal(screen, Vec2(0, 0), wheel), d.test(screen, Vec2(0, 0), wheel));
  EXPECT_NE(d.testModal(screen, Vec2(0, 0), wheel), &d.text);
  GUI.ms = &d.text;
  Ms.buttonState[0] = 3;
  d.updateModal(screen);
  Ms.buttonState[0] = 0;
  GUI.ms = nullptr;
  EXPECT_EQ(d.fade_state, WIN_FADING_OUT);
  d.hide();
  EXPECT_EQ(d.testModal(screen, Vec2(0.9f * D.w, 0.9f * D.h), wheel), nullptr) << "hidden";
}
