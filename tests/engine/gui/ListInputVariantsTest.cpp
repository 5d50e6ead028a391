// A list on the desktop (or in a stand-in region) driven by SDL events through the main loop and
// the GUI's update, in both programs: pointer selection, the cursor keys, paging, type-to-search,
// separators, Ctrl+A, an empty list, and the image layout's tile flow and hit test.
#include "gui/List.h"

#include <gtest/gtest.h>

#include "gui/Gui.h"
#include "gui/GuiKeys.h"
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

// The client area of a region without its slide bars: children at its client origin.
class StandInRegion : public GuiObj {
 public:
  GuiObjChildren kids;
  Vec2 client{0.5f, 0.5f};

  StandInRegion() { type = GO_REGION, visible = true; }
  ~StandInRegion() override { kids.del(); }
  GuiObjChildren *children() override { return &kids; }
  Rect clientArea() const override { return Rect(Vec2(rect.min.x, rect.max.y - client.y), Vec2(rect.min.x + client.x, rect.max.y)); }
  GuiPC context(const GuiPC &gpc) const {
    GuiPC c(gpc, visible, !disabled);
    c.offset = gpc.offset + Vec2(rect.min.x, rect.max.y);
    c.clip = c.client_rect = Rect(c.offset - Vec2(0, client.y), c.offset + Vec2(client.x, 0));
    return c;
  }
  void update(const GuiPC &gpc) override { kids.update(context(gpc)); }
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&wheel) override {
    GuiObj *hit = kids.test(context(gpc), pos, wheel);
    return hit ? hit : GuiObj::test(gpc, pos, wheel);
  }
};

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
    region.kids.del();
    region.del();
    GuiFrames::TearDown();
  }
  // The list at the left-top of the desktop (or of the region), columns name and size, no header.
  List<InputRow> &place(UInt flags, GuiObj *holder = nullptr) {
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
  StandInRegion region;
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

// PageDown in a region whose client area is 0.5 high, rows of 0.05 and no header: 10 rows; in a
// list on the desktop: 1 row.
TEST_F(ListVariants, PageDownMovesAScreenOfRows) {
  region.rect = Rect(Vec2(-D.w, D.h - 0.5f), Vec2(-D.w + 0.5f, D.h));
  *GUI.desktop += region;
  place(0, &region);
  ASSERT_EQ(list.elm_height, 0.05f);
  list.cur = 3;
  tap(SDL_SCANCODE_PAGEDOWN);
  frame();
  EXPECT_EQ(list.cur, 13);
  tap(SDL_SCANCODE_PAGEUP);
  frame();
  EXPECT_EQ(list.cur, 3);
  *GUI.desktop += list;
  list.activate();
  tap(SDL_SCANCODE_PAGEDOWN);
  frame();
  EXPECT_EQ(list.cur, 4);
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

// Image layout in a region 0.35 wide: tiles of 0.1 wrap after three; a new group starts a new
// line; the hit test finds each tile and nothing between lines.
TEST_F(ListVariants, TilesWrapAtTheRegionWidthAndGroupsBreakLines) {
  region.client = Vec2(0.35f, 0.5f);
  region.rect = Rect(Vec2(-D.w, D.h - 0.5f), Vec2(-D.w + 0.35f, D.h));
  *GUI.desktop += region;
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
  list.flags = 0;
  list.setRects();
  EXPECT_NEAR(list.elm_rects[5].min.x, 0.2f, 1e-5f);  // without group breaks the line goes on
}
