// Menus built from element trees and driven through the main loop and the GUI's update in both
// programs: the built rows and columns, path reports, togglable and disabled rows, hidden rows'
// shortcuts, opening and leaving sub-menus, their side, paths and edge scrolling.
#include "gui/Menu.h"

#include <gtest/gtest.h>

#include "base/Variant.h"
#include "gui/Gui.h"
#include "gui/Window.h"
#include "support/GuiFrames.h"

using namespace XN;

namespace {
std::vector<std::string> MenuPaths;
int MenuCalls = 0;
void RecordMenuPath(const Str &path, Ptr) {
  std::string s;
  for (Int i = 0; i < path.length(); i++) s += char(path[i]);
  MenuPaths.push_back(s);
}
void CountMenuCall() { MenuCalls++; }

// Ctrl+S as each program stores a key shortcut.
KeyShortcut MenuCtrlS() {
  KeyShortcut s;
  s.flags = 0x01;
  s.kind = KEY_SHORTCUT_KEY;
  s.key = EditorBuild() ? 83 : 31;
  return s;
}

class MenuVariants : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    MenuPaths.clear();
    MenuCalls = 0;
    Node<MenuElm> &file = tree.New();
    file.create(u"File");
    file.New().create(u"Open", CountMenuCall, true);
    file.New().create(u"Save", CountMenuCall, true).kbscSet(MenuCtrlS());
    tree.New().create(u"Edit");
  }
  void TearDown() override {
    menu.del();
    window.del();
    GuiFrames::TearDown();
  }
  // The menu built from the tree, on the desktop, opened with its left-top at p.
  Menu &open(const Vec2 &p = Vec2(-0.5f, 0.5f)) {
    if (!menu.type) {
      menu.create().create(tree);
      menu.funcSet(RecordMenuPath);
      *GUI.desktop += menu;
    }
    menu.pos(p);
    menu.activate();
    frame();
    return menu;
  }
  void keyTap(SDL_Scancode k) {
    tap(k);
    frame();
  }
  Vec2 rowCentre(const Menu &m, Int v) const {
    return Vec2(m.client_rect.min.x + 0.02f, m.client_rect.max.y + m.list.rowLocalPos(v).y - m.list.elm_height / 2);
  }

  Node<MenuElm> tree;
  Menu menu;
  Window window;
};
}  // namespace

// File{Open, Save}/Edit: two rows, File with a sub-menu of two rows; the sub-menu mark shows, the
// second shortcut column does not, the name column is a text size wider for the shortcut.
TEST_F(MenuVariants, BuiltFromANodeTree) {
  menu.create().create(tree);
  ASSERT_EQ(menu.list.visible_elms, 2);
  ASSERT_TRUE(menu.elms[0].menu);
  EXPECT_FALSE(menu.elms[1].menu);
  EXPECT_EQ(menu.elms[0].menu->list.visible_elms, 2);
  EXPECT_TRUE(menu.list.columns[4].visible);  // "menu"
  const Menu &sub = *menu.elms[0].menu;
  EXPECT_TRUE(sub.list.columns[2].visible);   // "kbsc"
  EXPECT_FALSE(sub.list.columns[3].visible);  // "kbsc2"
  EXPECT_FALSE(sub.list.columns[4].visible);
  EXPECT_FALSE(menu.visible);
  EXPECT_GT(menu.rect.max.x - menu.rect.min.x, 0);
}

// Down, Right opens File's sub-menu with its cursor on Open; Left returns; Right and Enter push
// Open, which reports "File\Open" and closes every menu.
TEST_F(MenuVariants, KeyboardOpensSubMenusAndPushReportsThePath) {
  open();
  keyTap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(menu.list.cur, 0);
  keyTap(SDL_SCANCODE_RIGHT);
  Menu &sub = *menu.elms[0].menu;
  EXPECT_TRUE(sub.visible);
  EXPECT_EQ(GUI.menu, &sub);
  EXPECT_EQ(sub.list.cur, 0);
  keyTap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(GUI.menu, &menu);
  keyTap(SDL_SCANCODE_RIGHT);
  keyTap(SDL_SCANCODE_RETURN);
  frame();
  EXPECT_EQ(MenuPaths, (std::vector<std::string>{"File\\Open"}));
  EXPECT_EQ(MenuCalls, 1);
  EXPECT_FALSE(menu.visible);
  EXPECT_FALSE(sub.visible);
  EXPECT_EQ(GUI.menu, nullptr);
}

// A togglable row flips its check and the menu stays open; a row with an empty name is shown but
// cannot be pushed.
TEST_F(MenuVariants, TogglableRowsStayOpenAndEmptyNamesAreDisabled) {
  tree.children[1].flag(MENU_TOGGLABLE);
  tree.New().create(Str());
  open();
  EXPECT_EQ(menu.list.visible_elms, 3);
  EXPECT_TRUE(menu.elms[2].disabled);
  keyTap(SDL_SCANCODE_END);
  keyTap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(MenuPaths.empty());
  EXPECT_TRUE(menu.visible);
  keyTap(SDL_SCANCODE_UP);
  keyTap(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(menu.elms[1].on);
  EXPECT_EQ(MenuPaths, (std::vector<std::string>{"Edit"}));
  EXPECT_TRUE(menu.visible);
}

// A hidden row is absent from the rows but its shortcut works while the window the menu belongs
// to holds the keyboard (with a menu bar), also with the menu closed; not when another window has it.
TEST_F(MenuVariants, ShortcutsWorkOnlyWhileTheirWindowHasTheKeyboard) {
  tree.children[0].children[1].flag(MENU_HIDDEN);
  GuiObj bar;
  bar.type = GO_MENU_BAR;
  bar.visible = true;
  window.create(u"w");
  window.rect = Rect(Vec2(-0.5f, -0.5f), Vec2(0.5f, 0.5f));
  *GUI.desktop += window;
  window += bar;
  Window other;
  other.create(u"o");
  *GUI.desktop += other;
  menu.create().create(tree);
  menu.funcSet(RecordMenuPath);
  menu.owner = &window;
  *GUI.desktop += menu;
  EXPECT_EQ(menu.elms[0].menu->list.visible_elms, 1);
  for (bool focused : {true, false}) {
    SCOPED_TRACE(focused);
    MenuPaths.clear();
    (focused ? window : other).activate();
    key(SDL_SCANCODE_LCTRL, true);
    keyTap(SDL_SCANCODE_S);
    key(SDL_SCANCODE_LCTRL, false);
    frame();
    EXPECT_EQ(MenuPaths.size(), focused ? 1u : 0u);
    if (focused) {
      EXPECT_EQ(MenuPaths[0], "File\\Save");
    }
  }
  window -= bar;
  other.del();
}

// Moving the mouse onto File opens its sub-menu beside it: on the right, or on the left when the
// right has no room.
TEST_F(MenuVariants, HoverOpensTheSubMenuOnTheSideWithRoom) {
  for (bool at_right_edge : {false, true}) {
    SCOPED_TRACE(at_right_edge);
    open(Vec2(at_right_edge ? D.w : -D.w, 0.5f));  // pulled back onto the screen
    moveTo(rowCentre(menu, 0));
    frames(2);
    const Menu &sub = *menu.elms[0].menu;
    ASSERT_TRUE(sub.visible);
    if (at_right_edge) {
      EXPECT_LE(sub.rect.max.x, menu.client_rect.min.x + 1e-4f);
    } else {
      EXPECT_GE(sub.rect.min.x, menu.client_rect.max.x - 1e-4f);
    }
    menu.closeAll();
    frame();
  }
}

// set by path checks and calls back; get and exists read paths with either separator.
TEST_F(MenuVariants, PathsSetGetExists) {
  menu.create().create(tree);
  menu.set(u"File/Open", true, false);
  EXPECT_EQ(MenuCalls, 1);
  EXPECT_TRUE(menu.get(u"File\\Open"));
  EXPECT_TRUE(menu.get(u"file/OPEN"));
  menu.set(u"File/Open", true, false);
  EXPECT_EQ(MenuCalls, 1);
  menu.set(u"File\\Open", false, true);
  EXPECT_EQ(MenuCalls, 1);
  EXPECT_FALSE(menu.get(u"File/Open"));
  EXPECT_TRUE(menu.exists(u"Edit"));
  EXPECT_FALSE(menu.exists(u"File/Close"));
  EXPECT_FALSE(menu.exists(u"Edit/Open"));
}

// A menu taller than the screen scrolls while the pointer rests near the screen's top edge, at
// most 14 rows a second, and stops once its top is on the screen.
TEST_F(MenuVariants, EdgeScrollingIsCapped) {
  Node<MenuElm> tall;
  for (int i = 0; i < 100; i++) tall.New().create(Str(u"row ") + i);
  menu.create().create(tall);
  *GUI.desktop += menu;
  menu.pos(Vec2(-0.5f, D.h));
  menu.move(Vec2(0, 1));  // the top one unit above the screen
  menu.activate();
  const Flt top = menu.rect.max.y;
  moveTo(Vec2(menu.rect.min.x + 0.01f, D.h - 0.01f));
  frame();
  frames(60);
  const Flt moved = top - menu.rect.max.y;
  EXPECT_GT(moved, 0.3f);
  EXPECT_LE(moved, 14 * menu.list.elm_height_base * 61.f / 60 + 1e-4f);
}
