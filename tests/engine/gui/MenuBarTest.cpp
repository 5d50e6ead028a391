// The MenuBar in a window, driven through the main loop in both programs (their Alt keys
// differ): Alt alone opens the first visible entry and closes it again, Alt with a letter opens
// nothing; hovering switches menus; Left and Right wrap; a hidden entry gives up its room; a bar
// at the bottom of the screen opens above itself; docking and paths.
#include "gui/MenuBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Variant.h"
#include "gui/ComboBox.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/Window.h"
#include "input/Touch.h"
#include "support/GuiFrames.h"
#include "support/TestFont.h"

using namespace XN;

namespace {
std::vector<std::string> BarPaths;
void RecordBarPath(const Str &path, Ptr) {
  std::string s;
  for (Int i = 0; i < path.length(); i++) s += char(path[i]);
  BarPaths.push_back(s);
}

class MenuBarVariants : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    BarPaths.clear();
    for (const char16_t *name : {u"File", u"Edit", u"View"}) {
      Node<MenuElm> &entry = tree.New();
      entry.create(Str(name));
      entry.New().create(Str(name) + u"1");
      entry.New().create(Str(name) + u"2");
    }
    XNTest::MakeTestFont(font, {{'F', 6, 0, 0}, {'E', 6, 0, 0}, {'V', 6, 0, 0}, {'i', 2, 0, 0}, {'l', 2, 0, 0},
                                {'e', 5, 0, 0}, {'d', 5, 0, 0}, {'t', 3, 0, 0}, {'w', 7, 0, 0}},
                         IMAGE_MODE_MEMORY);
    style = XNTest::UnitTextStyle(font);
    skin.menubar.text_style = &style;
    window.create(Str(u"Bar"));
    window.rectSet(Rect(Vec2(-0.8f, -0.6f), Vec2(0.8f, 0.6f)));
    *GUI.desktop += window;
    bar.create(tree);
    bar.skinSet(&skin);
    for (Int i = 0; i < bar.entries(); i++) bar.entry(i).menu.funcSet(RecordBarPath);
    window += bar;
    window.activate();
    frame();
  }
  void TearDown() override {
    bar.del();
    window.del();
    GuiFrames::TearDown();
  }
  void keyTap(SDL_Scancode k) {
    tap(k);
    frame();
  }
  void altTap() {
    key(SDL_SCANCODE_LALT, true);
    frame();
    key(SDL_SCANCODE_LALT, false);
    frame();
  }
  Vec2 entryCentre(Int i) const {
    const Rect r = bar.screenRect();
    return Vec2(r.min.x + bar.entry(i).x + bar.entry(i).width / 2, (r.min.y + r.max.y) / 2);
  }
  Int openIndex() const {
    for (Int i = 0; i < bar.entries(); i++)
      if (GUI.menu && bar.entry(i).menu.contains(GUI.menu)) return i;
    return -1;
  }

  Font font;
  TextStyle style;
  GuiSkin skin;
  Node<MenuElm> tree;
  Window window;
  MenuBar bar;
};
}  // namespace

// Docked at the top of the window's client area at the skin's height; entries side by side.
TEST_F(MenuBarVariants, DocksAndLaysOutEntries) {
  const Vec2 client = window.clientSize();
  EXPECT_FLOAT_EQ(bar.rect.max.y, 0);
  EXPECT_NEAR(bar.rect.max.y - bar.rect.min.y, skin.menubar.bar_height, 1e-6f);
  EXPECT_NEAR(bar.rect.max.x - bar.rect.min.x, client.x, 1e-5f);
  EXPECT_EQ(GUI.menubar_window, &window);
  EXPECT_EQ(bar.entry(0).x, 0);
  EXPECT_GT(bar.entry(0).width, 0);
  EXPECT_FLOAT_EQ(bar.entry(1).x, bar.entry(0).width);
  EXPECT_TRUE(bar.exists(Str(u"edit")));
  EXPECT_TRUE(bar.exists(Str(u"Edit/Edit2")));
  EXPECT_FALSE(bar.exists(Str(u"Edit/File1")));
}

// Alt pressed and released alone opens File with its cursor on the first row; Alt again closes
// it; Alt with a letter between opens nothing.
TEST_F(MenuBarVariants, AltAloneOpensAndCloses) {
  altTap();
  frame();
  ASSERT_EQ(openIndex(), 0);
  EXPECT_EQ(bar.entry(0).menu.list.cur, 0);
  EXPECT_EQ(bar.open, 0);
  altTap();
  frame();
  EXPECT_EQ(openIndex(), -1);
  EXPECT_FALSE(bar.entry(0).menu.visible);

  key(SDL_SCANCODE_LALT, true);
  frame();
  keyTap(SDL_SCANCODE_X);
  key(SDL_SCANCODE_LALT, false);
  frames(2);
  EXPECT_EQ(openIndex(), -1);
}

// Alt, Down, Up, Return pushes File's first row, which reports its path within the menu.
TEST_F(MenuBarVariants, AltThenReturnRunsTheFirstRow) {
  altTap();
  frame();
  keyTap(SDL_SCANCODE_DOWN);
  keyTap(SDL_SCANCODE_UP);
  keyTap(SDL_SCANCODE_RETURN);
  frame();
  EXPECT_EQ(BarPaths, (std::vector<std::string>{"File1"}));
  EXPECT_EQ(openIndex(), -1);
}

// Right in the last menu wraps to the first entry, Left in the first to the last; a disabled
// entry is passed over.
TEST_F(MenuBarVariants, LeftAndRightWrap) {
  altTap();
  frame();
  keyTap(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(openIndex(), 1);
  keyTap(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(openIndex(), 2);
  keyTap(SDL_SCANCODE_RIGHT);
  frame();
  EXPECT_EQ(openIndex(), 0);
  keyTap(SDL_SCANCODE_LEFT);
  frame();
  EXPECT_EQ(openIndex(), 2);
  bar.setEntry(Str(u"Edit"), true, false);
  keyTap(SDL_SCANCODE_LEFT);
  frame();
  EXPECT_EQ(openIndex(), 0) << "Edit disabled";
}

// A click opens an entry's menu under it; with a menu open, hovering another entry switches.
TEST_F(MenuBarVariants, ClickOpensAndHoverSwitches) {
  const Vec2 file = entryCentre(0), view = entryCentre(2);
  moveTo(file);
  frame();
  press(SDL_BUTTON_LEFT, true, file);
  frame();
  press(SDL_BUTTON_LEFT, false, file);
  frame();
  ASSERT_EQ(openIndex(), 0);
  const Menu &m = bar.entry(0).menu;
  EXPECT_NEAR(m.rect.max.y, bar.screenRect().min.y, WidgetEps);
  EXPECT_NEAR(m.rect.min.x, bar.screenRect().min.x, 0.011f) << "its list under the entry";
  moveTo(view);
  frames(2);
  EXPECT_EQ(openIndex(), 2);
  EXPECT_FALSE(bar.entry(0).menu.visible);
}

// Hiding an entry moves the following ones left by its width.
TEST_F(MenuBarVariants, HiddenEntryGivesUpItsRoom) {
  const Flt view_x = bar.entry(2).x, edit_w = bar.entry(1).width;
  bar.setEntry(Str(u"Edit"), false);
  EXPECT_TRUE(bar.entry(1).hidden);
  EXPECT_FLOAT_EQ(bar.entry(2).x, view_x - edit_w);
  bar.setEntry(Str(u"Edit/Edit1"), true);  // not an entry name alone: nothing
  EXPECT_TRUE(bar.entry(1).hidden);
}

// A bar at the bottom of the screen opens its menu above itself.
TEST_F(MenuBarVariants, BarAtTheBottomOpensAbove) {
  window.rectSet(Rect(Vec2(-0.8f, -D.h - 0.02f), Vec2(0.8f, -D.h + 0.1f)));
  frame();
  altTap();
  frame();
  ASSERT_EQ(openIndex(), 0);
  EXPECT_NEAR(bar.entry(0).menu.rect.min.y, bar.screenRect().max.y, WidgetEps);
}

// When the screen's half width changes, a menu opened from a bar lying on the desktop moves by
// the change so it keeps its distance from the left edge; one from a bar in a window stays.
TEST_F(MenuBarVariants, ResizeKeepsADesktopBarsMenuFromTheLeftEdge) {
  MenuBar top;
  top.create(tree);
  top.skinSet(&skin);
  *GUI.desktop += top;
  top.rectSet(Rect(Vec2(-D.w, D.h - 0.05f), Vec2(D.w, D.h)));
  top.open_request = 1;
  frame();
  Menu &m = top.entry(1).menu;
  ASSERT_EQ(GUI.menu, &m);
  const Flt left = m.rect.min.x;
  GUI.resizeToScreen(D.w + 0.25f, D.h);
  EXPECT_NEAR(m.rect.min.x, left + 0.25f, 1e-5f) << "the left edge came 0.25 nearer";
  top.del();
  window.activate();
  altTap();
  frame();
  ASSERT_EQ(openIndex(), 0);
  const Flt in_window = bar.entry(0).menu.rect.min.x;
  GUI.resizeToScreen(D.w + 0.25f, D.h);
  EXPECT_EQ(bar.entry(0).menu.rect.min.x, in_window);
}

// With MENUBAR_NEARBY_SHORTCUTS a combo box beside the bar's window (a child of the desktop) has
// its menu's shortcuts handled while the window holds the keyboard; without it, not.
TEST_F(MenuBarVariants, NearbyShortcutsReachACombosMenu) {
  KeyShortcut ctrl_s;
  ctrl_s.flags = 0x01;
  ctrl_s.kind = KEY_SHORTCUT_KEY;
  ctrl_s.key = EditorBuild() ? 83 : 31;
  Node<MenuElm> rows;
  rows.New().create(u"Plain");
  rows.New().create(u"Saved").kbscSet(ctrl_s);
  ComboBox box;
  box.create();
  box.menu.create(rows);
  box.rectSet(Rect(Vec2(0.9f, 0.5f), Vec2(1.2f, 0.56f)));
  *GUI.desktop += box;
  window.activate();
  for (bool nearby : {false, true}) {
    bar.flags = nearby ? MENUBAR_NEARBY_SHORTCUTS : 0;
    key(SDL_SCANCODE_LCTRL, true);
    frame();
    keyTap(SDL_SCANCODE_S);
    key(SDL_SCANCODE_LCTRL, false);
    frames(2);
    EXPECT_EQ(box.sel, nearby ? 1 : -1) << nearby;
  }
  box.del();
}

// A touch the bar owns pushed on an entry opens its menu with no row under the cursor; pushed on
// the open entry again it closes the menu.
TEST_F(MenuBarVariants, TouchOpensAndClosesAnEntry) {
  GuiPC shown;
  shown.visible = shown.enabled = true;
  auto push = [&](Int i) {
    Touches.del();
    Touch &t = Touches.New();
    t.state = 0x03;
    t.guiObj = &bar;
    t.pos = entryCentre(i);
    bar.update(shown);
    Touches.del();
  };
  push(1);
  ASSERT_EQ(openIndex(), 1);
  EXPECT_EQ(bar.entry(1).menu.list.cur, -1);
  EXPECT_EQ(bar.open, 1);
  push(1);
  EXPECT_EQ(openIndex(), -1);
  EXPECT_FALSE(bar.entry(1).menu.visible);
}
