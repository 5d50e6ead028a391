// Window on the GUI's desktop, its input set straight on the mouse and keyboard for each update:
// resize edges and masks, dragging edges and the window, the right button, Ctrl + wheel, the
// focus after hiding, fading, levels, re-anchoring in a shrinking parent and the saved forms; and
// what kelvor_editor's GUI object binds differently (WindowVariants).
#include "gui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Variant.h"
#include "file/File.h"
#include "gui/Desktop.h"
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/GuiSkin.h"
#include "image/ImageMode.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "services/Time.h"
#include "support/ByteWriter.h"
#include "support/GuiObjBlockBytes.h"
#include "support/MemoryDisplay.h"
#include "support/StrText.h"
#include "support/TestFont.h"

using namespace XN;
using XNTest::ByteWriter;

namespace {
const Rect Middle(Vec2(-0.2f, -0.2f), Vec2(0.2f, 0.2f));

class WindowTest : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    MemoryDisplay::SetUp();
    ASSERT_TRUE(GUI.desktop);
    saved_delta_ = Time.delta;
    clearInput();
  }
  void TearDown() override {
    for (Window &w : windows) w.del();
    clearInput();
    Time.delta = saved_delta_;
    MemoryDisplay::TearDown();
  }
  static void clearInput() {
    for (Byte &s : Ms.buttonState) s = 0;
    Ms.pos = Ms.delta = Ms.deltaRaw = Vec2(0, 0);
    Ms.wheel = 0;
    Kb.ctrl = false;
    GUI.ms = GUI.wheel = GUI.ms_over = nullptr;
  }
  // Window i created over r on the desktop.
  Window &place(Int i, const Rect &r = Middle, Byte flags = WIN_MOVABLE | WIN_RESIZABLE) {
    Window &w = windows[i];
    w.create(u"title");
    w.flags = flags;
    w.rectSet(r);
    *GUI.desktop += w;
    return w;
  }
  static GuiPC Screen() { return static_cast<Desktop *>(GUI.desktop)->context(); }
  // One update with the mouse on w at pos, buttons held as given.
  static void mouse(Window &w, const Vec2 &pos, Bool left, Bool right = false) {
    GUI.ms = &w;
    Ms.pos = pos;
    Ms.buttonState[0] = left;
    Ms.buttonState[1] = right;
    w.update(Screen());
  }

  Window windows[3];
  Dbl saved_delta_ = 0;
};

void ExpectWindowRect(const Rect &got, const Rect &want) {
  EXPECT_NEAR(got.min.x, want.min.x, 1e-5f);
  EXPECT_NEAR(got.min.y, want.min.y, 1e-5f);
  EXPECT_NEAR(got.max.x, want.max.x, 1e-5f);
  EXPECT_NEAR(got.max.y, want.max.y, 1e-5f);
}
}  // namespace

// The same, run by both programs: kelvor_editor grabs a resizable window's edges from 0.011 away
// (the tutorial from 0.01), and every GUI update stores 14 x the frame time as the highlight step
// and its own duration.
class WindowVariants : public WindowTest {};

// 0.0105 outside the left edge the editor's window is under the mouse, the tutorial's is not; a
// left drag starting 0.0105 inside that edge resizes the editor's window and moves the tutorial's.
TEST_F(WindowVariants, EditorGrabsEdgesFromFurther) {
  EXPECT_FLOAT_EQ(GUI.window_edge_grab, EditorBuild() ? 0.011f : 0.01f);
  Window &w = place(0);
  EXPECT_EQ(GUI.objAt(Vec2(-0.2105f, 0)) == &w, EditorBuild());
  EXPECT_EQ(GUI.objAt(Vec2(-0.2095f, 0)) == &w, true);
  const Flt start = -0.1895f;
  mouse(w, Vec2(start, 0), false);
  EXPECT_EQ(w.resize_edges, EditorBuild() ? WIN_EDGE_LEFT : 0);
  Ms.delta = Vec2(-0.1f, 0);
  mouse(w, Vec2(start - 0.1f, 0), true);
  Ms.delta = Vec2(0, 0);
  if (EditorBuild()) {  // the edge follows the mouse, the right edge stays
    EXPECT_NEAR(w.rect.min.x, start - 0.1f, 1e-5f);
    EXPECT_NEAR(w.rect.max.x, 0.2f, 1e-5f);
  } else {  // moved whole
    EXPECT_NEAR(w.rect.max.x - w.rect.min.x, 0.4f, 1e-5f);
    EXPECT_LT(w.rect.max.x, 0.19f);
  }
}

TEST_F(WindowVariants, UpdateStoresTheHighlightStepAndItsDuration) {
  Time.delta = 0.05;
  GUI.update_time = -1;
  GUI.update();
  EXPECT_FLOAT_EQ(GUI.highlight_step, 0.7f);
  EXPECT_GE(GUI.update_time, 0);
  EXPECT_LT(GUI.update_time, 5);
}

// The edges under the mouse, within 0.01 inside or outside, as the mask and flags allow.
TEST_F(WindowTest, ResizeEdgesFollowTheMaskAndFlags) {
  struct Case {
    Byte flags, mask;
    Vec2 pos;
    Byte edges;
  };
  const Case cases[] = {
      {3, 15, Vec2(-0.205f, 0), WIN_EDGE_LEFT},
      {3, 15, Vec2(0.195f, 0.208f), WIN_EDGE_RIGHT | WIN_EDGE_TOP},
      {3, 15, Vec2(0, -0.199f), WIN_EDGE_BOTTOM},
      {3, 15, Vec2(0, 0), 0},
      {3, WIN_EDGE_RIGHT, Vec2(0.195f, 0.208f), WIN_EDGE_RIGHT},
      {3, 0, Vec2(-0.205f, 0), 0},
      {WIN_MOVABLE, 15, Vec2(-0.205f, 0), 0},
      {0, 15, Vec2(-0.205f, 0), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.flags) << " " << int(c.mask) << " " << c.pos.x << "," << c.pos.y);
    Window &w = place(0, Middle, c.flags);
    w.resize_mask = c.mask;
    mouse(w, c.pos, false);
    EXPECT_EQ(w.resize_edges, c.edges);
    EXPECT_EQ(GUI.objAt(Vec2(-0.205f, 0)) == &w, (c.flags & WIN_RESIZABLE) != 0) << "edges grabbed from outside";
  }
}

// The right button resizes by the device's relative motion, the cursor frozen meanwhile; a mask
// of 0 or a window that is not resizable refuses it. Dragging with the left button moves only a
// movable window.
TEST_F(WindowTest, RightButtonResizeAndLeftButtonMove) {
  struct Case {
    Byte flags, mask;
    Rect after_right, after_left;
  };
  const Rect wider(Vec2(-0.2f, -0.25f), Vec2(0.3f, 0.2f)), moved(Vec2(-0.1f, -0.25f), Vec2(0.3f, 0.15f));
  const Case cases[] = {
      {3, 15, wider, Rect(Vec2(-0.1f, -0.3f), Vec2(0.4f, 0.15f))},
      {3, 0, Middle, moved},
      {WIN_MOVABLE, 15, Middle, moved},
      {WIN_RESIZABLE, 15, wider, wider},
      {0, 15, Middle, Middle},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.flags) << " " << int(c.mask));
    Window &w = place(0, Middle, c.flags);
    w.resize_mask = c.mask;
    Ms.deltaRaw = Vec2(0.1f, -0.05f);
    mouse(w, Vec2(0, 0), false, true);
    Ms.deltaRaw = Vec2(0, 0);
    ExpectWindowRect(w.rect, c.after_right);
    EXPECT_EQ(w.resize_edges, 0);
    Ms.delta = Vec2(0.1f, -0.05f);
    mouse(w, Vec2(0, 0), true);
    Ms.delta = Vec2(0, 0);
    ExpectWindowRect(w.rect, c.after_left);
  }
}

// The left edge dragged past the right one stops at the least width with the right edge kept; the
// right edge dragged out of the screen leaves 0.03 inside; a window dragged far away keeps 0.03
// of itself inside the desktop.
TEST_F(WindowTest, DragsStopAtTheLimits) {
  Window &w = place(0);
  mouse(w, Vec2(-0.2f, 0), false);
  ASSERT_EQ(w.resize_edges, WIN_EDGE_LEFT);
  mouse(w, Vec2(0.6f, 0), true);
  EXPECT_NEAR(w.rect.max.x, 0.2f, 1e-6f);
  EXPECT_NEAR(w.rect.max.x - w.rect.min.x, 0.045f, 1e-5f);

  w.rectSet(Middle);
  mouse(w, Vec2(0, 0.2f), false);
  ASSERT_EQ(w.resize_edges, WIN_EDGE_TOP);
  mouse(w, Vec2(0, -5), true);
  EXPECT_NEAR(w.rect.max.y - w.rect.min.y, 0.045f, 1e-5f);
  EXPECT_NEAR(w.rect.min.y, -0.2f, 1e-6f);

  w.rectSet(Middle);
  Ms.buttonState[0] = 0;
  mouse(w, Vec2(0, 0), false);
  Ms.delta = Vec2(50, -50);
  mouse(w, Vec2(0, 0), true);
  EXPECT_NEAR(w.rect.min.x, D.w - 0.03f, 1e-5f);
  EXPECT_NEAR(w.rect.max.y, -D.h + 0.03f, 1e-5f);
  EXPECT_NEAR(w.rect.max.x - w.rect.min.x, 0.4f, 1e-5f) << "moved, not resized";
}

// Ctrl + one notch scales by 1.1 about the left-top corner, a notch down by 1 / 1.1.
TEST_F(WindowTest, ControlWheelScalesAboutTheLeftTop) {
  Window &w = place(0);
  Kb.ctrl = true;
  GUI.wheel = &w;
  for (Flt notch : {1.0f, -1.0f}) {
    SCOPED_TRACE(notch);
    w.rectSet(Middle);
    Ms.wheel = notch;
    Ms.pos = Vec2(0, 0);
    w.update(Screen());
    const Flt f = notch > 0 ? 1.1f : 1 / 1.1f;
    ExpectWindowRect(w.rect, Rect(Vec2(-0.2f, 0.2f - 0.4f * f), Vec2(-0.2f + 0.4f * f, 0.2f)));
  }
  Kb.ctrl = false;
  w.rectSet(Middle);
  w.update(Screen());
  ExpectWindowRect(w.rect, Middle);
}

// Hiding the focus window activates the topmost visible sibling not fading out; hiding another
// leaves the focus.
TEST_F(WindowTest, HidingTheFocusWindowActivatesTheTopmostShownSibling) {
  Window &a = place(0), &b = place(1), &c = place(2);
  c.activate();
  ASSERT_EQ(GUI.window, &c);
  b.fadeOut();
  ASSERT_EQ(b.fade_state, WIN_FADING_OUT);
  EXPECT_EQ(GUI.objAt(Vec2(0, 0)), &c);
  c.hide();
  EXPECT_EQ(GUI.window, &a);
  EXPECT_EQ(c.fade, 0);
  b.hide();
  EXPECT_EQ(GUI.window, &a);
  EXPECT_FALSE(b.visible);
}

// Fading: fadeIn on a hidden window activates it and fades from its fade; the fade runs at the
// GUI's speeds; a fade-out ends hidden. With window_fade off both act at once.
TEST_F(WindowTest, FadesInAndOut) {
  Window &w = place(0);
  w.hide();
  w.fade = 0.25f;
  w.fadeIn();
  EXPECT_TRUE(w.visible);
  EXPECT_EQ(GUI.window, &w);
  EXPECT_EQ(w.fade_state, WIN_FADING_IN);
  EXPECT_EQ(w.fade, 0.25f);
  Time.delta = 0.05;
  w.update(Screen());
  EXPECT_NEAR(w.fade, 0.25f + 0.05f * 9, 1e-5f);
  EXPECT_NEAR(w.draw_alpha, w.fade, 1e-6f);
  w.update(Screen());
  EXPECT_EQ(w.fade, 1);
  EXPECT_EQ(w.fade_state, WIN_STEADY);

  w.fadeOut();
  for (int i = 0; i < 3; i++) w.update(Screen());
  EXPECT_TRUE(w.visible) << "0.3 a frame: 0.1 left";
  EXPECT_EQ(GUI.objAt(Vec2(0, 0)), GUI.desktop) << "a window fading out takes no hits";
  for (int i = 0; i < 4; i++) w.update(Screen());
  EXPECT_FALSE(w.visible);
  EXPECT_EQ(w.fade_state, WIN_STEADY);

  GUI.window_fade = false;
  w.fadeIn();
  EXPECT_TRUE(w.visible);
  EXPECT_EQ(w.fade, 1);
  w.fadeOut();
  EXPECT_FALSE(w.visible);
  GUI.window_fade = true;
}

// Windows of a higher level stay in front of activated ones of a lower level.
TEST_F(WindowTest, LevelsOrderSiblingWindows) {
  Window &top = place(0), &a = place(1), &b = place(2);
  top.levelSet(5);
  GuiObjChildren &list = *GUI.desktop->children();
  ASSERT_EQ(list[list.elms() - 1], &top);
  a.activate();
  EXPECT_EQ(list[list.elms() - 1], &top);
  EXPECT_EQ(list[list.elms() - 2], &a);
  b.levelSet(6);
  EXPECT_EQ(list[list.elms() - 1], &b);
}

// The desktop shrinking: a window at the right edge stays there; one wider than the new screen
// is shrunk to it and moved in; one in the middle stays.
TEST_F(WindowTest, ReAnchorsWhenTheDesktopShrinks) {
  const Flt w = D.w, h = D.h;
  Window &right = place(0, Rect(Vec2(w - 0.4f, -0.1f), Vec2(w, 0.1f)));
  Window &wide = place(1, Rect(Vec2(-w, -0.1f), Vec2(w, 0.1f)));
  Window &middle = place(2);
  GUI.desktop->rectSet(Rect(Vec2(-w + 0.2f, -h), Vec2(w - 0.2f, h)));
  ExpectWindowRect(right.rect, Rect(Vec2(w - 0.6f, -0.1f), Vec2(w - 0.2f, 0.1f)));
  ExpectWindowRect(wide.rect, Rect(Vec2(-w + 0.2f, -0.1f), Vec2(w - 0.2f, 0.1f)));
  ExpectWindowRect(middle.rect, Middle);
  GUI.desktop->rectSet(Rect(Vec2(-w, -h), Vec2(w, h)));
}

namespace {
// Three saved buttons as a new title-bar button is.
ByteWriter Buttons(ByteWriter w) {
  Button b;
  b.create(Str());
  b.visible = false;
  const XNTest::Bytes one = XNTest::Written([&](File &f) { return b.save(f, Str()); });
  for (int i = 0; i < 3; i++) w.bytes(one);
  return w;
}

// The fields of versions 0 to 2 after the GuiObj block: flags 3, level 7, client, a shown bar,
// steady, fade 0.5; then the title "Tt" and a dropped text in the version's string form.
ByteWriter OldWindow(Byte version) {
  ByteWriter w = XNTest::GuiObjBlockBytes();
  w.byte(version).byte(3).i32(7).flts({-0.4f, -0.2f, 0.4f, 0.2f}).byte(0).byte(0).u32(0).flt(0.5f).u32(0);
  switch (version) {
    case 2: w.str32("Tt").str32("dropped"); break;
    case 1: w.u32(2).raw(u"Tt", 6).u32(1).raw(u"x", 4); break;
    default: w.u32(2).raw("Tt", 3).u32(1).raw("x", 2);
  }
  return Buttons(w);
}
}  // namespace

// Versions 0 to 3 from bytes; version 4 round trip; a later version or a failing button deletes
// the window.
TEST_F(WindowTest, SavedForms) {
  for (Byte version : {0, 1, 2}) {
    SCOPED_TRACE(int(version));
    const XNTest::Bytes bytes = OldWindow(version).b;
    File f(bytes.data(), Int(bytes.size()));
    Window &w = windows[0];
    ASSERT_TRUE(w.load(f, Str()));
    EXPECT_EQ(w.type, GO_WINDOW);
    EXPECT_EQ(w.flags, 3);
    EXPECT_EQ(w.resize_mask, 15);
    EXPECT_EQ(w.level, 7);
    EXPECT_EQ(w.client.max.x, 0.4f);
    EXPECT_TRUE(w.bar_visible);
    EXPECT_EQ(w.alpha, 1);
    EXPECT_EQ(w.draw_alpha, 0.5f);
    EXPECT_EQ(XNTest::Chars(w.title), u"Tt");
    EXPECT_EQ(w.button[2].parent, &w);
    EXPECT_EQ(w.button[2].skin_kind, 19);
    EXPECT_EQ(f.left(), 0);
  }
  {
    ByteWriter v3 = XNTest::GuiObjBlockBytes();
    v3.byte(3).byte(1).byte(5).i32(-2).flts({0, 0, 1, 1}).byte(0).byte(1).flt(0.75f);
    v3.bytes(XNTest::Written([](File &f) { return f.putStr(Str(u"ab")).ok(); })).byte(0);  // title, no skin
    const XNTest::Bytes bytes = Buttons(v3).b;
    File f(bytes.data(), Int(bytes.size()));
    Window &w = windows[0];
    ASSERT_TRUE(w.load(f, Str()));
    EXPECT_EQ(w.resize_mask, 5);
    EXPECT_EQ(w.level, -2);
    EXPECT_FALSE(w.bar_visible);
    EXPECT_EQ(w.fade_state, WIN_FADING_IN);
    EXPECT_EQ(w.fade, 0.75f);
    EXPECT_EQ(XNTest::Chars(w.title), u"ab");
  }
  Window &w = place(0);
  w.levelSet(3);
  w.alphaSet(0.5f);
  w.resize_mask = 6;
  w.button[1].show();
  const XNTest::Bytes saved = XNTest::Written([&](File &f) { return w.save(f, Str()); });
  Window &back = windows[1];
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(back.load(f, Str()));
  EXPECT_EQ(back.level, 3);
  EXPECT_EQ(back.alpha, 0.5f);
  EXPECT_EQ(back.resize_mask, 6);
  EXPECT_TRUE(back.button[1].visible);
  EXPECT_FALSE(back.button[0].visible);
  EXPECT_EQ(XNTest::Written([&](File &g) { return back.save(g, Str()); }), saved);

  XNTest::Bytes later = saved;
  later[XNTest::GuiObjBlockBytes().b.size()] = 5;
  XNTest::Bytes cut(saved.begin(), saved.end() - 1);
  for (const XNTest::Bytes *bad : {&later, &cut}) {
    File g(bad->data(), Int(bad->size()));
    EXPECT_FALSE(back.load(g, Str()));
    EXPECT_EQ(back.type, GO_NONE);
    EXPECT_EQ(back.title.length(), 0);
  }
}

// A title too long for the bar ends before the leftmost shown title-bar button (less the padding)
// and starts at the left end; a short centred one keeps the whole bar and its alignment.
TEST_F(WindowTest, LongTitleIsCutBeforeTheButtons) {
  Font font;
  XNTest::MakeTestFont(font, {{u'a', 6, 0, 0}}, IMAGE_MODE_MEMORY);
  TextStyle style;
  style.font = &font;
  style.alignment = Vec2(0, 0);
  GuiSkin skin;
  skin.window.normal_text_style = &style;
  Window &w = place(0);
  w.skin = &skin;
  w.rect = Rect(Vec2(-0.5f, 0), Vec2(0.5f, 0.1f));
  w.client = Rect(Vec2(-0.5f, 0), Vec2(0.5f, 0.05f));
  w.button[1].visible = w.button[2].visible = true;
  w.button[1].rect = Rect(Vec2(0.3f, 0.05f), Vec2(0.4f, 0.1f));
  w.button[2].rect = Rect(Vec2(0.4f, 0.05f), Vec2(0.5f, 0.1f));
  const Flt padd = skin.window.text_padd * 0.05f;
  struct Case {
    int letters;
    Flt right, alignment;
  };
  for (const Case &c : {Case{200, 0.3f - padd, 1}, Case{1, 0.5f - padd, 0}}) {
    SCOPED_TRACE(c.letters);
    w.title = Str(std::u16string(size_t(c.letters), u'a').c_str());
    TextStyle sized = style;
    const Rect room = w.titleRect(sized);
    EXPECT_NEAR(room.min.x, -0.5f + padd, 1e-6f);
    EXPECT_NEAR(room.max.x, c.right, 1e-6f);
    EXPECT_EQ(room.min.y, 0.05f);
    EXPECT_EQ(room.max.y, 0.1f);
    EXPECT_EQ(sized.alignment.x, c.alignment);
    EXPECT_NEAR(sized.size.y, skin.window.text_size * 0.05f, 1e-6f);
  }
  w.skin = nullptr;
}

// Two touches holding the window pinch it: spreading apart widens it on both sides, moving
// together moves it; one touch moves it.
TEST_F(WindowTest, TouchesPinchAndMove) {
  struct Case {
    std::vector<std::pair<Vec2, Vec2>> touches;  // position, movement
    Rect after;
  };
  const Case cases[] = {
      {{{Vec2(-0.1f, 0), Vec2(-0.05f, 0)}, {Vec2(0.1f, 0), Vec2(0.05f, 0)}}, Rect(Vec2(-0.25f, -0.2f), Vec2(0.25f, 0.2f))},
      {{{Vec2(-0.1f, 0), Vec2(0.05f, 0)}, {Vec2(0.1f, 0), Vec2(0.05f, 0)}}, Rect(Vec2(-0.15f, -0.2f), Vec2(0.25f, 0.2f))},
      {{{Vec2(0, 0), Vec2(0.05f, 0.02f)}}, Rect(Vec2(-0.15f, -0.18f), Vec2(0.25f, 0.22f))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.touches.size());
    Window &w = place(0);
    Touches.del();
    for (const auto &[pos, delta] : c.touches) {
      Touch &t = Touches.New();
      t.state = 1;
      t.guiObj = &w;
      t.pos = pos;
      t.delta = delta;
    }
    w.update(Screen());
    ExpectWindowRect(w.rect, c.after);
  }
  Touches.del();
}

// Escape, the browser's back key or the middle button close the focus window whose close button
// shows; with Control held, or the close button hidden, Escape leaves it.
TEST_F(WindowTest, CloseKeysPushTheCloseButton) {
  struct Case {
    Byte key;
    Bool ctrl, shown, closes;
  };
  const Case cases[] = {
      {GuiKeys().escape, false, true, true},
      {GuiKeys().back, false, true, true},
      {GuiKeys().escape, true, true, false},
      {GuiKeys().escape, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.key));
    Window &w = place(0);
    w.button[2].visible = c.shown;
    w.activate();
    Kb.keyState[c.key] = 2;
    Kb.ctrl = c.ctrl;
    w.updateCloseKeys(Screen());
    EXPECT_EQ(Kb.keyState[c.key] == 0, c.closes) << "eaten";
    Kb.keyState[c.key] = 0;
    Kb.ctrl = false;
    GUI.update();  // the button's press, then the queued hide
    EXPECT_EQ(!w.visible, c.closes);
  }
}
