// A list on the desktop (or in a region) driven by SDL events through the main loop and the GUI's
// update, in both programs: pointer selection, the cursor keys, paging, type-to-search,
// separators, Ctrl+A, an empty list, the region scrolled to the cursor and by Ctrl + arrows, and
// the image layout's tile flow and hit test.
#include "gui/List.h"

#include <gtest/gtest.h>

#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "gui/Region.h"
#include "support/GuiFrames.h"

using namespace XN;

namespace {
struct InputRow {
  Str name;
  Int size = 0;
  Str separator;
  Ptr group = nullptr;
};

int ListChanging = 0;
void CountListChanging(Ptr) { ListChanging++; }

class ListVariants : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    ListChanging = 0;
    rows.setNum(40);
    for (Int i = 0; i < rows.elms(); i++) rows[i].name = Str(u"item ") + i, rows[i].size = i;
  }
  void TearDown() override {
    list.del();
    region.del();
    GuiFrames::TearDown();
  }
  // The list at the left-top of the desktop (or of the region), columns name and size, no header.
  List<InputRow> &place(UInt flags, Region *holder = nullptr) {
    const ListColumn columns[] = {ListColumn(&InputRow::name, 0.4f, u"name"), ListColumn(&InputRow::size, 0.2f, u"size")};
    list.create().setColumns(columns, 2, true).setData(rows);
    list.flags = flags;
    list.selChanging(CountListChanging);
    if (holder) *holder += list;
    else *GUI.desktop += list, list.pos(Vec2(-D.w, D.h));
    list.activate();
    return list;
  }
  // The screen centre of row v.
  Vec2 rowCentre(Int v) const { return list.screenPos() + list.rowLocalPos(v) + Vec2(0.1f, -list.elm_height / 2); }
  void click(Int v, bool down) {
    moveTo(rowCentre(v));
    frame();
    press(SDL_BUTTON_LEFT, down, rowCentre(v));
    frame();
  }
  std::vector<int> selection() const {
    std::vector<int> s;
    for (Int abs : list.sel) s.push_back(abs);
    std::sort(s.begin(), s.end());
    return s;
  }

  Mems<InputRow> rows;
  List<InputRow> list;
  // A region of width x height at the left-top of the desktop.
  void placeRegion(Flt width, Flt height) {
    region.create().rectSet(Rect(Vec2(-D.w, D.h - height), Vec2(-D.w + width, D.h)));
    *GUI.desktop += region;
  }
  Flt regionOffset(Int bar = 1) const { return region.slidebar[bar].offset; }

  Region region;
};
}  // namespace

// A press inside a multiple selection keeps it (a drag can start from it); releasing without
// moving then selects that row alone. A press outside it selects the row at once.
TEST_F(ListVariants, PressInsideTheSelectionKeepsItUntilTheRelease) {
  place(LIST_MULTI_SEL);
  for (Int abs : {2, 3, 4}) list.select(abs, LSM_INCLUDE);
  click(3, true);
  EXPECT_EQ(selection(), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(list.cur, 3);
  EXPECT_EQ(list.pressed, 3);
  click(3, false);
  EXPECT_EQ(selection(), (std::vector<int>{3}));
  click(6, true);
  EXPECT_EQ(selection(), (std::vector<int>{6}));
  click(6, false);
}

// Up and Down with and without LIST_ROLLABLE, from row 0, from no cursor and from the last row;
// Home and End; the arrows are not eaten.
TEST_F(ListVariants, CursorKeys) {
  struct Case {
    UInt flags;
    Int from;
    SDL_Scancode key;
    Int to;
  };
  const Case cases[] = {
      {LIST_ROLLABLE, 0, SDL_SCANCODE_UP, 39},  {LIST_ROLLABLE, -1, SDL_SCANCODE_UP, 39}, {0, 0, SDL_SCANCODE_UP, 0},
      {0, -1, SDL_SCANCODE_UP, 0},              {LIST_ROLLABLE, 39, SDL_SCANCODE_DOWN, 0}, {0, 39, SDL_SCANCODE_DOWN, 39},
      {0, 5, SDL_SCANCODE_DOWN, 6},             {0, 5, SDL_SCANCODE_HOME, 0},             {0, 5, SDL_SCANCODE_END, 39},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.from << " " << int(c.key));
    place(c.flags);
    list.cur = c.from;
    tap(c.key);
    frame();
    EXPECT_EQ(list.cur, c.to);
  }
}

// PageDown in a region whose client area is 0.5 high, rows of 0.05 and no header: 10 rows, the
// region gliding to show the cursor; in a list on the desktop: 1 row.
TEST_F(ListVariants, PageDownMovesAScreenOfRows) {
  placeRegion(0.7f, 0.5f);
  place(0, &region);
  ASSERT_EQ(list.elm_height, 0.05f);
  ASSERT_NEAR(region.client.max.y - region.client.min.y, 0.5f, 1e-5f);
  list.cur = 3;
  tap(SDL_SCANCODE_PAGEDOWN);
  frame();
  EXPECT_EQ(list.cur, 13);
  frames(60);
  EXPECT_NEAR(regionOffset(), 0.2f, 1e-4f);  // row 13's bottom at the client's bottom
  tap(SDL_SCANCODE_PAGEUP);
  frame();
  EXPECT_EQ(list.cur, 3);
  frames(60);
  EXPECT_NEAR(regionOffset(), 0.15f, 1e-4f);
  *GUI.desktop += list;
  list.activate();
  tap(SDL_SCANCODE_PAGEDOWN);
  frame();
  EXPECT_EQ(list.cur, 4);
}

// The cursor moved by the keys comes into view gliding, by type-to-search at once; a cursor that
// follows the pointer (LCM_MOUSE) onto a row half in view leaves the region still, a click there
// brings the row in.
TEST_F(ListVariants, TheRegionScrollsToTheCursor) {
  rows[30].name = u"zebra";
  placeRegion(0.7f, 0.475f);
  place(LIST_TYPE_SEARCH, &region);
  list.cur = 9;
  tap(SDL_SCANCODE_DOWN);
  frames(60);
  EXPECT_EQ(list.cur, 10);
  EXPECT_NEAR(regionOffset(), 0.075f, 1e-4f);
  tap(SDL_SCANCODE_HOME);
  frames(60);
  EXPECT_NEAR(regionOffset(), 0, 1e-4f);
  text("z");
  frame();
  EXPECT_EQ(list.cur, 30);
  EXPECT_NEAR(regionOffset(), 31 * 0.05f - 0.475f, 1e-4f);
  tap(SDL_SCANCODE_HOME);
  frames(60);
  list.cur_mode = LCM_MOUSE;
  moveTo(list.screenPos() + Vec2(0.1f, -0.46f));  // row 9, its lower half hidden
  frames(30);
  EXPECT_EQ(list.cur, 9);
  EXPECT_NEAR(regionOffset(), 0, 1e-4f);
  list.cur_mode = LCM_DEFAULT;
  list.cur = -1;
  press(SDL_BUTTON_LEFT, true, list.screenPos() + Vec2(0.1f, -0.46f));
  frame();
  press(SDL_BUTTON_LEFT, false, list.screenPos() + Vec2(0.1f, -0.46f));
  frames(60);
  EXPECT_EQ(list.cur, 9);
  EXPECT_NEAR(regionOffset(), 0.025f, 1e-4f);
}

// Ctrl + the arrows held push the region's bar buttons: Down and Up scroll the vertical bar,
// Right and Left the horizontal one; the cursor stays.
TEST_F(ListVariants, CtrlArrowsScrollTheRegion) {
  placeRegion(0.5f, 0.5f);
  place(0, &region);
  ASSERT_TRUE(region.slidebar[0].usable && region.slidebar[1].usable);  // 0.6 x 2 in 0.45 x 0.45
  list.cur = 0;
  key(SDL_SCANCODE_LCTRL, true);
  struct Step {
    SDL_Scancode key;
    Int bar;
    bool grows;
  };
  for (const Step &s : {Step{SDL_SCANCODE_DOWN, 1, true}, Step{SDL_SCANCODE_UP, 1, false}, Step{SDL_SCANCODE_RIGHT, 0, true},
                        Step{SDL_SCANCODE_LEFT, 0, false}}) {
    SCOPED_TRACE(int(s.key));
    const Flt before = regionOffset(s.bar);
    key(s.key, true);
    frames(10);
    key(s.key, false);
    frame();
    if (s.grows) EXPECT_GT(regionOffset(s.bar), before + 0.05f);
    else EXPECT_LT(regionOffset(s.bar), before - 0.05f);
  }
  key(SDL_SCANCODE_LCTRL, false);
  frame();
  EXPECT_EQ(list.cur, 0);
}

// Typed characters find the first row starting with them, case ignored; 0.9 s without typing
// starts the search over; the 32nd character is ignored.
TEST_F(ListVariants, TypeToSearch) {
  rows[7].name = u"Abacus";
  rows[9].name = u"abz";
  rows[12].name = u"zebra";
  place(LIST_TYPE_SEARCH);
  text("a");
  frame();
  text("b");
  frame();
  EXPECT_EQ(list.cur, 7);
  text("z");
  frame();
  EXPECT_EQ(list.cur, 9);
  frames(int(0.9 / Step) + 2);
  text("z");
  frame();
  EXPECT_EQ(list.cur, 12);
  for (int i = 0; i < 40; i++) {
    text("q");
    frame();
  }
  EXPECT_EQ(list.search_len, 31);
}

// A separator row holds the cursor but is never selected.
TEST_F(ListVariants, SeparatorRowsAreNeverSelected) {
  rows[4].separator = u"----";
  place(LIST_MULTI_SEL);
  list.separator_offset = MemberOffset(&InputRow::separator);
  click(4, true);
  click(4, false);
  EXPECT_EQ(list.cur, 4);
  EXPECT_TRUE(selection().empty());
  list.cur = 3;
  tap(SDL_SCANCODE_DOWN);
  frame();
  EXPECT_EQ(list.cur, 4);
  EXPECT_TRUE(selection().empty());
}

// Ctrl+A selects every row once; with every row selected it calls nothing.
TEST_F(ListVariants, CtrlASelectsEveryRowOnce) {
  place(LIST_MULTI_SEL);
  key(SDL_SCANCODE_LCTRL, true);
  tap(SDL_SCANCODE_A);
  frame();
  EXPECT_EQ(list.sel.elms(), 40);
  EXPECT_EQ(ListChanging, 1);
  tap(SDL_SCANCODE_A);
  frame();
  key(SDL_SCANCODE_LCTRL, false);
  frame();
  EXPECT_EQ(list.sel.elms(), 40);
  EXPECT_EQ(ListChanging, 1);
}

// Without rows the list takes no input and leaves its header buttons alone.
TEST_F(ListVariants, AListWithoutRowsIgnoresInput) {
  rows.del();
  place(LIST_MULTI_SEL | LIST_ROLLABLE);
  list.columns_hidden = false;
  list.setRects();
  list.columns[0].lit = 0.5f;
  moveTo(list.screenPos() + Vec2(0.05f, -0.02f));
  frames(3);
  tap(SDL_SCANCODE_DOWN);
  frame();
  EXPECT_EQ(list.cur, -1);
  EXPECT_EQ(list.columns[0].lit, 0.5f);
}

// Image layout in a region 0.4 wide: tiles of 0.1 wrap after three, as a slide bar's room is kept
// even while no bar shows; a new group starts a new line; the hit test finds each tile and
// nothing between lines; the tiles alone set the list's height.
TEST_F(ListVariants, TilesWrapAtTheRegionWidthAndGroupsBreakLines) {
  placeRegion(0.4f, 0.5f);
  static Byte group_a, group_b;
  for (Int i = 0; i < 7; i++) rows[i].group = i < 5 ? &group_a : &group_b;
  rows.setNum(7);
  place(LIST_GROUP_SORT | LIST_GROUP_BREAK, &region);
  list.columnWidthSet(0, 0.1f).columnWidthSet(1, 0.1f);  // narrower than the region
  list.group_offset = MemberOffset(&InputRow::group);
  list.image_size = Vec2(0.1f, 0.1f);
  list.drawModeSet(LDM_IMAGES);
  ASSERT_EQ(list.elm_rects.elms(), 7);
  const Vec2 expected[] = {{0, 0}, {0.1f, 0}, {0.2f, 0}, {0, -0.1f}, {0.1f, -0.1f}, {0, -0.2f}, {0.1f, -0.2f}};
  for (Int v = 0; v < 7; v++) {
    SCOPED_TRACE(v);
    EXPECT_NEAR(list.elm_rects[v].min.x, expected[v].x, 1e-5f);
    EXPECT_NEAR(list.elm_rects[v].max.y, expected[v].y, 1e-5f);
    const Rect &t = list.elm_rects[v];
    EXPECT_EQ(list.localToVis((t.min + t.max) / 2), v);
  }
  EXPECT_EQ(list.localToVis(Vec2(0.25f, -0.15f)), -1);  // right of the fifth tile, no sixth there
  EXPECT_EQ(list.localYToVis(-0.15f), 3);
  EXPECT_EQ(list.localToVis(Vec2(0.05f, -0.35f)), -1);
  EXPECT_NEAR(list.rect.max.y - list.rect.min.y, 0.3f, 1e-5f);
  EXPECT_FALSE(region.slidebar[1].visible);
  list.flags = 0;
  list.setRects();
  EXPECT_NEAR(list.elm_rects[5].min.x, 0.2f, 1e-5f);  // without group breaks the line goes on
}
