// Child objects in list cells: where a child lies (its row's place and its column's), which
// children are placed at all (hidden columns, filtered rows, the image layout's column), the hit
// test reaching them, the list widening for children after its last column and narrowing when
// they shrink, hide or leave, and the children deleted with the list's data.
#include <gtest/gtest.h>

#include "gui/Button.h"
#include "gui/List.h"

using namespace XN;

namespace {
// An object that notes where it is drawn and updated.
struct CellProbe : GuiObj {
  Int draws = 0, updates = 0;
  Vec2 drawn_at{0, 0};
  CellProbe() { type = GO_IMAGE, visible = true, rect = Rect(Vec2(0, -0.02f), Vec2(0.02f, 0)); }
  ~CellProbe() override { del(); }
  void draw(const GuiPC &gpc) override { draws++, drawn_at = gpc.offset; }
  void update(const GuiPC &) override { updates++; }
};

struct CellRow {
  Str name;
  Int number = 0;
};

// Three rows under a 0.055 header, rows 0.05 high, columns name 0.2 and number 0.1 (width 0.3),
// the list's left-top corner at the screen's origin; a button 0.04 x 0.03 inside its cell.
struct CellList {
  CellRow rows[3];
  List<CellRow> list;
  Button button;

  CellList() {
    const ListColumn columns[] = {ListColumn(&CellRow::name, 0.2f, u"name"), ListColumn(&CellRow::number, 0.1f, u"number")};
    list.create().setColumns(columns, 2).setData(rows, 3);
    list.pos(Vec2(0, 0));
    button.create(u"b");
    button.rectSet(Rect(Vec2(0.01f, -0.04f), Vec2(0.05f, -0.01f)));
  }
  Flt width() const { return list.rect.max.x - list.rect.min.x; }
  static GuiPC Screen(const Rect &clip = Rect(Vec2(-2, -2), Vec2(2, 2))) {
    GuiPC gpc;
    gpc.visible = gpc.enabled = true;
    gpc.clip = gpc.client_rect = clip;
    return gpc;
  }
  GuiObj *hit(const Vec2 &pos) {
    GuiObj *wheel = nullptr;
    return list.test(Screen(), pos, wheel);
  }
};
}  // namespace

TEST(ListChildren, WhereAChildLies) {
  const struct {
    const char *name;
    Int abs, column;
    Bool hide_number, filter_row_1, images;
    Bool placed;
    Vec2 corner;  // the button's left-top corner on screen when placed
  } cases[] = {
      {"row 1, column 1", 1, 1, false, false, false, true, Vec2(0.2f + 0.01f, -0.055f - 0.05f - 0.01f)},
      {"row 2, column 0", 2, 0, false, false, false, true, Vec2(0.01f, -0.055f - 0.1f - 0.01f)},
      {"after the last column", 0, 2, false, false, false, true, Vec2(0.3f + 0.01f, -0.055f - 0.01f)},
      {"a hidden column", 1, 1, true, false, false, false, {}},
      {"a filtered row", 1, 0, false, true, false, false, {}},
      {"the row after a filtered one", 2, 0, false, true, false, true, Vec2(0.01f, -0.055f - 0.05f - 0.01f)},
      {"no column", 1, -1, false, false, false, false, {}},
      {"an element past the rows", 3, 0, false, false, false, false, {}},
      {"tiles: the image column", 1, 0, false, false, true, true, Vec2(0.01f, -0.055f - 0.3f - 0.01f)},
      {"tiles: another column", 1, 1, false, false, true, false, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    CellList l;
    if (c.hide_number) l.list.columnVisibleSet(1, false);
    if (c.filter_row_1) {
      Bool shown[3] = {true, false, true};
      l.list.setData(l.rows, 3, Memp<Bool>(shown, 3));
    }
    if (c.images) {  // tiles 0.3 x 0.3, one to a line of the 0.3 wide list
      l.list.image_column = 0;
      l.list.image_size = Vec2(0.3f, 0.3f);
      l.list.drawModeSet(LDM_IMAGES);
    }
    l.list.addChild(l.button, c.abs, c.column);
    EXPECT_EQ(l.button.parent, &l.list);
    ASSERT_NE(l.list.cellOf(l.button), nullptr);
    if (c.placed) {
      EXPECT_NEAR(l.button.screenPos().x, c.corner.x, 1e-5f);
      EXPECT_NEAR(l.button.screenPos().y, c.corner.y, 1e-5f);
      EXPECT_EQ(l.hit(c.corner + Vec2(0.02f, -0.015f)), &l.button);
    } else {
      const Rect r = l.button.screenRect();
      EXPECT_NE(l.hit(Vec2((r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2)), &l.button);
    }
  }
}

// A child after the last column widens the list to its right edge; moving inward, hiding or
// leaving lets the list narrow to the next widest; one on a filtered row or inside the columns
// does not count.
TEST(ListChildren, ChildrenAfterTheLastColumnSetTheWidth) {
  CellList l;
  Button wide, filtered, inside;
  for (Button *b : {&wide, &filtered, &inside}) {
    b->create(u"w");
    b->rectSet(Rect(Vec2(0, -0.03f), Vec2(0.5f, 0)));
  }
  l.list.addChild(l.button, 0, 2);
  EXPECT_NEAR(l.width(), 0.35f, 1e-6f);
  l.list.addChild(inside, 1, 1);
  EXPECT_NEAR(l.width(), 0.35f, 1e-6f) << "inside the columns";
  l.list.addChild(wide, 1, 5);
  EXPECT_NEAR(l.width(), 0.8f, 1e-6f);
  wide.rectSet(Rect(Vec2(0, -0.03f), Vec2(0.6f, 0)));
  EXPECT_NEAR(l.width(), 0.9f, 1e-6f);
  wide.rectSet(Rect(Vec2(0, -0.03f), Vec2(0.2f, 0)));
  EXPECT_NEAR(l.width(), 0.5f, 1e-6f);
  wide.hide();
  EXPECT_NEAR(l.width(), 0.35f, 1e-6f);
  wide.show();
  EXPECT_NEAR(l.width(), 0.5f, 1e-6f);
  l.list -= wide;
  EXPECT_NEAR(l.width(), 0.35f, 1e-6f);
  EXPECT_EQ(l.list.cellOf(wide), nullptr);
  EXPECT_EQ(wide.parent, nullptr);
  Bool shown[3] = {true, false, true};
  l.list.setData(l.rows, 3, Memp<Bool>(shown, 3));
  l.list.addChild(filtered, 1, 2);
  EXPECT_NEAR(l.width(), 0.35f, 1e-6f) << "a filtered row";
  l.button.del();
  EXPECT_EQ(l.list.cellOf(l.button), nullptr);
  EXPECT_NEAR(l.width(), 0.3f, 1e-6f);
  EXPECT_EQ(l.list.list.elms(), 2);
}

// Clearing the data and deleting the list delete their children; an object not created is not
// taken.
TEST(ListChildren, TheListsDataTakesItsChildrenAlong) {
  CellList l;
  Button other, never;
  other.create(u"o");
  l.list.addChild(l.button, 0, 0).addChild(other, 1, 1).addChild(never, 2, 0);
  EXPECT_EQ(never.parent, nullptr);
  EXPECT_EQ(l.list.cellOf(never), nullptr);
  EXPECT_EQ(l.list.cells.elms(), 2);
  l.list.clear();
  EXPECT_EQ(l.button.type, GO_NONE);
  EXPECT_EQ(other.type, GO_NONE);
  EXPECT_EQ(l.list.list.elms(), 0);
  EXPECT_EQ(l.list.cells.elms(), 0);
  l.list.setData(l.rows, 3);
  l.button.create(u"b");
  l.list.addChild(l.button, 0, 0);
  l.list.del();
  EXPECT_EQ(l.button.type, GO_NONE);
  EXPECT_EQ(l.button.parent, nullptr);
}

// Drawing hands each child its cell's corner, only while its row lies inside the clip; every
// child is updated once a frame.
TEST(ListChildren, DrawnAtTheirCellsWhileTheirRowsShow) {
  CellList l;
  CellProbe first, last;
  l.list.addChild(first, 0, 1).addChild(last, 2, 0);
  l.list.draw(CellList::Screen());
  EXPECT_EQ(first.draws, 1);
  EXPECT_NEAR(first.drawn_at.x, 0.2f, 1e-6f);
  EXPECT_NEAR(first.drawn_at.y, -0.055f, 1e-6f);
  EXPECT_EQ(last.draws, 1);
  EXPECT_NEAR(last.drawn_at.y, -0.055f - 0.1f, 1e-6f);
  // A clip showing only the first row (down to y -0.09).
  l.list.draw(CellList::Screen(Rect(Vec2(-2, -0.09f), Vec2(2, 2))));
  EXPECT_EQ(first.draws, 2);
  EXPECT_EQ(last.draws, 1);
  l.list.update(CellList::Screen());
  EXPECT_EQ(first.updates, 1);
  EXPECT_EQ(last.updates, 1);
}
