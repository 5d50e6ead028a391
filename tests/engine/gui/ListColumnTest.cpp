// List columns: their member descriptions, widths that fit the data or the parent, and resizing
// by their header edges (the mouse state set by hand for each frame).
#include "gui/ListColumn.h"

#include <gtest/gtest.h>

#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/List.h"
#include "gui/TextStyle.h"
#include "image/ImageMode.h"
#include "input/Mouse.h"
#include "support/StrText.h"
#include "support/TestFont.h"

using namespace XN;

namespace {
struct ColumnRow {
  Str name;
  Int number = 0;
  Flt indent = 0;
};

// Sets the mouse and the GUI's mouse focus for one column update, and puts them back.
class MouseOnColumn {
 public:
  MouseOnColumn() : pos_(Ms.pos), delta_(Ms.delta), state_(Ms.buttonState[0]), ms_(GUI.ms), over_(GUI.ms_over) {}
  ~MouseOnColumn() {
    Ms.pos = pos_, Ms.delta = delta_, Ms.buttonState[0] = state_;
    GUI.ms = ms_, GUI.ms_over = over_;
  }
  // One frame: the mouse at x (in the middle of the header's height) with button 0's state bits
  // (1 on, 2 pushed, 4 released, 8 double click) and a horizontal movement.
  static void frame(ListColumn &c, Flt x, Byte state, Flt dx = 0) {
    Ms.pos = Vec2(x, -0.02f), Ms.delta = Vec2(dx, 0), Ms.buttonState[0] = state;
    GUI.ms = GUI.ms_over = &c;
    GuiPC gpc;
    gpc.visible = gpc.enabled = true;
    c.update(gpc);
  }

 private:
  Vec2 pos_, delta_;
  Byte state_;
  GuiObj *ms_, *over_;
};
}  // namespace

TEST(ListColumn, ConstructorsBindMembers) {
  const ListColumn name(&ColumnRow::name, 0.2f, u"Name"), number(&ColumnRow::number, -1, u"#");
  EXPECT_EQ(name.md.type, DATA_STR);
  EXPECT_EQ(name.md.size, Int(sizeof(Str)));
  EXPECT_EQ(name.md.offset, 0);
  EXPECT_TRUE(name.md.compare_numbers);
  EXPECT_EQ(name.data_align, 1);
  EXPECT_EQ(number.md.type, DATA_INT);
  EXPECT_EQ(number.md.offset, MemberOffset(&ColumnRow::number));
  EXPECT_EQ(number.data_align, -1) << "numbers align to the right";
  EXPECT_EQ(number.precision, 3);
  EXPECT_EQ(XNTest::Narrow(number.text), "#");
  EXPECT_EQ(number.skin_kind, 2);
  EXPECT_EQ(number.text_align, 1);
  EXPECT_FALSE(number.focusable);
  EXPECT_EQ(number.type, GO_BUTTON);
  const ListColumn none;
  EXPECT_EQ(none.md.type, DATA_NONE);
  EXPECT_EQ(none.width, 0);
  MemberDesc by;
  by.set(DATA_INT, 4, 4);
  const ListColumn linked(name.md, 0.1f, u"n", &by);
  EXPECT_EQ(linked.md_link, &by);
  EXPECT_EQ(linked.md.type, DATA_STR);
  EXPECT_EQ(number.resolvedWidth(), 0) << "fitting needs a list";
}

// Width -1 fits the widest cell text in the cell style plus 0.02, and never less than the
// header's own text; -2 takes the parent's client width; -3 the larger.
TEST(ListColumn, FittedWidths) {
  Font font;
  XNTest::MakeTestFont(font, {{'a', 4, 0, 0}, {'b', 5, 0, 0}, {'c', 3, 0, 0}, {'d', 4, 0, 0}, {'e', 6, 0, 0}, {'f', 2, 0, 0}},
                       IMAGE_MODE_MEMORY);
  TextStyle style = XNTest::UnitTextStyle(font);
  GuiSkin skin;
  skin.list.text_style = &style;
  ColumnRow rows[2];
  rows[0].name = u"a", rows[1].name = u"abcdef";
  const ListColumn column(&ColumnRow::name, -1, u"");
  List<ColumnRow> list;
  list.create();
  list.skinSet(&skin);
  list.setColumns(&column, 1).setData(rows, 2);
  TextStyle cell = style;
  cell.size = Vec2(list.textSize(), list.textSize());
  const Flt data = cell.textWidth(Str(u"abcdef")) + 0.02f;
  ASSERT_GT(data, 0.03f);
  EXPECT_FLOAT_EQ(list.columnWidth(0), data);
  // An indent member widens each row by its own indent.
  rows[0].indent = 1;
  list.offset_x_offset = MemberOffset(&ColumnRow::indent);
  EXPECT_FLOAT_EQ(list.columns[0].dataWidth(list), cell.textWidth(Str(u"a")) + 1 + 0.02f);
  list.offset_x_offset = -1;

  // The header's text, in the column record's style, when it is the wider.
  skin.list.column.text_style = &style;
  skin.list.column.text_size = 1;
  list.columns[0].setText(u"abcdefabcdefabcdef");
  list.setRects();
  const Flt header = list.columns[0].textWidth() + 0.02f;
  ASSERT_GT(header, data);
  EXPECT_FLOAT_EQ(list.columnWidth(0), header);
  list.columnVisibleSet(0, false);
  EXPECT_FLOAT_EQ(list.columns[0].dataWidth(list), data) << "a hidden header does not count";

  // -2 and -3 with a parent of client width 0.6 (set by hand: no container is needed).
  GuiObj parent;
  parent.rect = Rect(Vec2(0, -1), Vec2(0.6f, 0));
  list.parent = &parent;
  list.columns[0].width = -2;
  EXPECT_FLOAT_EQ(list.columns[0].resolvedWidth(), 0.6f);
  list.columns[0].width = -3;
  EXPECT_FLOAT_EQ(list.columns[0].resolvedWidth(), 0.6f);
  parent.rect.max.x = 0.01f;
  EXPECT_FLOAT_EQ(list.columns[0].resolvedWidth(), data);
  list.columns[0].width = -7;
  EXPECT_FLOAT_EQ(list.columns[0].resolvedWidth(), 0);
  list.parent = nullptr;
  list.skinSet(GuiSkinPtr());
  skin.list.text_style.clear(), skin.list.column.text_style.clear();
}

// Dragging header edges: the first column's left edge resizes nothing, a later column's left
// edge resizes the nearest visible column to its left, its right edge itself; a double click
// fits, never below 0.03; a press that starts on an edge does not sort.
TEST(ListColumn, EdgeResizing) {
  MouseOnColumn restore;
  const ListColumn columns[] = {ListColumn(&ColumnRow::name, 0.2f, u"a"), ListColumn(&ColumnRow::number, 0.2f, u"b"),
                                ListColumn(&ColumnRow::indent, 0.2f, u"c")};
  ColumnRow rows[3];
  rows[0].name = u"z", rows[1].name = u"y", rows[2].name = u"x";
  List<ColumnRow> list;
  list.create().setColumns(columns, 3).setData(rows, 3);
  list.flags |= LIST_RESIZABLE_COLUMNS;
  for (ListColumn &c : list.columns) c.immediate = true;  // a header press sorts at once

  ListColumn &first = list.columns[0];
  MouseOnColumn::frame(first, 0.005f, 3);
  EXPECT_EQ(first.resize_edge, 0) << "nothing left of the first column";
  MouseOnColumn::frame(first, 0.005f, 1, 0.05f);
  EXPECT_FLOAT_EQ(list.columnWidth(0), 0.2f);

  ListColumn &second = list.columns[1];
  MouseOnColumn::frame(second, 0.21f, 3);
  EXPECT_EQ(second.resize_edge, -1);
  MouseOnColumn::frame(second, 0.26f, 1, 0.05f);
  EXPECT_FLOAT_EQ(list.columnWidth(0), 0.25f) << "the column to the left";
  EXPECT_FLOAT_EQ(list.columnWidth(1), 0.2f);
  MouseOnColumn::frame(second, 0.26f, 4);
  EXPECT_EQ(list.sort_column[0], -1) << "releasing a grabbed edge does not sort";
  MouseOnColumn::frame(second, 0.3f, 0);
  EXPECT_EQ(second.resize_edge, 0) << "the edge is let go";

  MouseOnColumn::frame(second, 0.44f, 3);
  EXPECT_EQ(second.resize_edge, 1);
  MouseOnColumn::frame(second, 0.34f, 1, -0.5f);
  EXPECT_FLOAT_EQ(list.columnWidth(1), 0.03f) << "never below 0.03";
  MouseOnColumn::frame(second, 0.28f, 4);
  MouseOnColumn::frame(second, 0.28f, 0);

  list.columnVisibleSet(1, false);
  ListColumn &third = list.columns[2];
  MouseOnColumn::frame(third, list.columnOffset(2) + 0.005f, 3);
  EXPECT_EQ(third.resize_edge, -1);
  MouseOnColumn::frame(third, list.columnOffset(2) + 0.005f, 9);
  EXPECT_FLOAT_EQ(list.columnWidth(0), 0.03f) << "a double click fits the nearest visible column, at least 0.03";
  MouseOnColumn::frame(third, list.columnOffset(2) + 0.005f, 4);
  EXPECT_EQ(list.sort_column[0], -1);
  MouseOnColumn::frame(third, list.columnOffset(2) + 0.1f, 0);

  // A press and release in the middle of a header sorts.
  MouseOnColumn::frame(third, list.columnOffset(2) + 0.1f, 3);
  MouseOnColumn::frame(third, list.columnOffset(2) + 0.1f, 4);
  EXPECT_EQ(list.sort_column[0], 2);
  // Without LIST_RESIZABLE_COLUMNS the edges are plain header.
  list.flags &= ~LIST_RESIZABLE_COLUMNS;
  MouseOnColumn::frame(third, list.columnOffset(2) + 0.005f, 3);
  EXPECT_EQ(third.resize_edge, 0);
}
