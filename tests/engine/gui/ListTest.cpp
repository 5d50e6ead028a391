// Lists: binding the six data sources with a filter, the element maps, sorting on three levels,
// the cursor and the selection, zoom, row geometry, scrolling a row into its region and
// type-to-search.
#include "gui/List.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/Gui.h"
#include "gui/Region.h"
#include "support/StrText.h"

using namespace XN;

namespace {
// Element of the five flat sources and of RowList; number and real start at 0 and separator empty,
// so a test sets just the fields it needs.
struct ListRow {
  Str name;
  Int number = 0;
  Flt real = 0;
  Str separator;
  Ptr image = nullptr;  // an Image *
};

// A tree node: its children are a Memx of nodes (untyped, as the node type is incomplete inside
// its own definition).
struct ListNode {
  Str name;
  _Memx children;
  ListNode();
  // The result is a reference into children. The source test keeps such references while it adds
  // further nodes, so it depends on a Memx leaving its elements in place.
  ListNode &add() { return *static_cast<ListNode *>(children.New()); }
};
ListNode::ListNode() : children(Int(sizeof(ListNode)), 4, ElmCtor<ListNode>(), ElmDtor<ListNode>()) {}

// Copies in container order, so a comparison of a selection also checks the order in which rows
// were added. The two overloads serve the two container types that the list's index maps and
// selection use.
std::vector<int> IntList(const Mems<Int> &m) { return std::vector<int>(m.begin(), m.end()); }
std::vector<int> IntList(const Memc<Int> &m) { return std::vector<int>(m.begin(), m.end()); }

// The element pointer of each absolute index and the binding of one kind of source.
struct ListSource {
  const char *name;
  // Takes the untyped _List so that one loop can drive every source. It is called twice per
  // source: with a filter, then with an empty one.
  std::function<void(_List &list, const Memp<Bool> &visible)> bind;
  // Indexed by absolute index, which makes it the expected answer of absToData.
  std::vector<CPtr> elements;
  Int elm_size;
};

// A created list over rows with the given names and numbers (reals 0), columns name, number,
// real.
struct RowList {
  // The list reads these rows in place: after a change that moves or removes elements, call bind
  // again before using the list.
  std::vector<ListRow> rows;
  List<ListRow> list;

  // Numbers are given to the rows in order and may be fewer than the names, the rest keeping 0;
  // more numbers than names would index past the end of rows.
  RowList(std::initializer_list<const char16_t *> names, std::initializer_list<Int> numbers = {}) {
    for (const char16_t *n : names) {
      rows.emplace_back();
      rows.back().name = n;
    }
    Int i = 0;
    for (Int n : numbers) rows[i++].number = n;
    const ListColumn columns[] = {ListColumn(&ListRow::name, 0.2f, u"name"), ListColumn(&ListRow::number, 0.1f, u"number"),
                                  ListColumn(&ListRow::real, 0.1f, u"real")};
    list.create().setColumns(columns, 3);
    bind();
  }
  // Passes an empty filter, so every row shows. With keep_cur false the cursor and the selection
  // are dropped; with true they are kept as far as they still fit the new row count.
  void bind(Bool keep_cur = false) { list.setData(rows.data(), Int(rows.size()), Memp<Bool>(), keep_cur); }
  // Goes through visToData, so it gives the names in the order shown after sorting, not in
  // container order.
  std::vector<std::string> order() const {
    std::vector<std::string> out;
    for (Int v = 0; v < list.visible_elms; v++) out.push_back(XNTest::Narrow(list.visToData(v)->name));
    return out;
  }
};

// One counter shared by the tests and by both selection callbacks; a test sets it to 0 before
// counting.
Int SelCalls = 0;
void CountSelCall(Ptr) { SelCalls++; }
}  // namespace

// The same answers for each of the six sources bound with the filter (0, 2, 4).
TEST(List, SixSourcesWithAFilter) {
  ListRow raw[5];
  Memc<ListRow> memc;
  Memb<ListRow> memb(2);
  Memx<ListRow> memx;
  Meml<ListRow> meml;
  Memx<ListNode> tree;
  for (Int i = 0; i < 5; i++) memc.New(), memb.New(), meml.New();
  // Seven less the two removed below leaves five elements, the number each other source has.
  for (Int i = 0; i < 7; i++) memx.New();
  memx.removeValid(1), memx.removeValid(3);  // valid order with holes in the slots
  // Pre-order 0 (1 (2), 3), 4.
  ListNode &n0 = tree.New();
  ListNode &n1 = n0.add();
  ListNode &n2 = n1.add();
  ListNode &n3 = n0.add();
  ListNode &n4 = tree.New();
  // Position in this array is the absolute index expected of the tree source: a node comes before
  // its children, and the second root n4 comes last.
  const ListNode *nodes[] = {&n0, &n1, &n2, &n3, &n4};

  std::vector<ListSource> sources = {
      {"raw", [&](_List &l, const Memp<Bool> &v) { l.setData(raw, 5, Int(sizeof(ListRow)), v); }, {}, Int(sizeof(ListRow))},
      {"memc", [&](_List &l, const Memp<Bool> &v) { l.setData(memc, v); }, {}, Int(sizeof(ListRow))},
      {"memb", [&](_List &l, const Memp<Bool> &v) { l.setData(memb, v); }, {}, Int(sizeof(ListRow))},
      {"memx", [&](_List &l, const Memp<Bool> &v) { l.setData(memx, v); }, {}, Int(sizeof(ListRow))},
      {"meml", [&](_List &l, const Memp<Bool> &v) { l.setData(meml, v); }, {}, Int(sizeof(ListRow))},
      {"tree", [&](_List &l, const Memp<Bool> &v) { l.setData(tree, MemberOffset(&ListNode::children), v); }, {}, Int(sizeof(ListNode))},
  };
  // Addresses are taken once all elements have been added, as growing a container may move what it
  // holds.
  for (Int i = 0; i < 5; i++) {
    sources[0].elements.push_back(&raw[i]);
    sources[1].elements.push_back(&memc[i]);
    sources[2].elements.push_back(&memb[i]);
    sources[3].elements.push_back(&memx[i]);
    sources[4].elements.push_back(&meml[i]);
    sources[5].elements.push_back(nodes[i]);
  }
  // Indexed by absolute index. Visible rows 0, 1, 2 are then elements 0, 2, 4, and the hidden
  // elements 1 and 3 map to -1 in abs_to_vis.
  Bool flags[5] = {true, false, true, false, true};
  for (const ListSource &s : sources) {
    _List list;
    list.create();
    s.bind(list, Memp<Bool>(flags, 5));
    EXPECT_EQ(list.elms, 5) << s.name;
    EXPECT_EQ(list.elm_size, s.elm_size) << s.name;
    EXPECT_EQ(list.visible_elms, 3) << s.name;
    EXPECT_EQ(IntList(list.vis_to_abs), (std::vector<int>{0, 2, 4})) << s.name;
    EXPECT_EQ(IntList(list.abs_to_vis), (std::vector<int>{0, -1, 1, -1, 2})) << s.name;
    EXPECT_EQ(list.visToData(3), nullptr) << s.name;
    EXPECT_EQ(list.visToData(-1), nullptr) << s.name;
    // With this filter visible row v is element 2 * v, so row 2 must give element 4.
    for (Int v = 0; v < 3; v++) EXPECT_EQ(list.visToData(v), s.elements[2 * v]) << s.name << " row " << v;
    for (Int a = 0; a < 5; a++) EXPECT_EQ(list.absToData(a), s.elements[a]) << s.name << " element " << a;
    EXPECT_EQ(list.absToData(5), nullptr) << s.name;
    EXPECT_EQ(list.visToAbs(3), -1) << s.name;
    EXPECT_EQ(list.absToVis(5), -1) << s.name;
    // Element 3 is filtered out: it still has its absolute index, but no visible row.
    EXPECT_EQ(list.dataToAbs(s.elements[3]), 3) << s.name;
    EXPECT_EQ(list.dataToVis(s.elements[3]), -1) << s.name;
    EXPECT_EQ(list.dataToVis(s.elements[4]), 2) << s.name;
    EXPECT_EQ(list.dataToAbs(nullptr), -1) << s.name;
    s.bind(list, Memp<Bool>());
    EXPECT_EQ(list.visible_elms, 5) << s.name << ": an empty filter shows everything";
  }
  // Flags past the elements show nothing; a short filter hides what it does not flag.
  Bool long_flags[7] = {false, true, false, false, false, true, true};
  // Flags 1, 5 and 6 are set, but there are five elements, so just element 1 can show.
  _List list;
  list.create().setData(raw, 5, Int(sizeof(ListRow)), Memp<Bool>(long_flags, 7));
  EXPECT_EQ(IntList(list.vis_to_abs), (std::vector<int>{1}));
  // Two flags for five elements: 0 is shown, 1 is hidden by its flag, and 2 to 4 are hidden
  // because they have none.
  list.setData(raw, 5, Int(sizeof(ListRow)), Memp<Bool>(flags, 2));
  EXPECT_EQ(IntList(list.vis_to_abs), (std::vector<int>{0}));
}

TEST(List, SortIsStableAndRotatesItsLevels) {
  RowList equal({u"a", u"b", u"c", u"d"}, {7, 7, 7, 7});
  equal.list.sort(1);
  EXPECT_EQ(equal.order(), (std::vector<std::string>{"a", "b", "c", "d"})) << "ties keep container order";
  // The second sort on the same column turns the direction round. The equal rows must stay a, b,
  // c, d, so a descending sort cannot be done by reversing the finished ascending order.
  equal.list.sort(1);
  EXPECT_EQ(equal.order(), (std::vector<std::string>{"a", "b", "c", "d"})) << "also descending";

  RowList l({u"x", u"y", u"z"}, {3, 1, 2});
  l.list.sort(1);
  EXPECT_EQ(l.order(), (std::vector<std::string>{"y", "z", "x"}));
  l.list.sort(1);
  EXPECT_EQ(l.order(), (std::vector<std::string>{"x", "z", "y"})) << "the same header twice reverses";
  EXPECT_TRUE(l.list.sort_swap[0]);
  // A direction given as second argument replaces the toggling: 0 is ascending, 1 descending.
  l.list.sort(1, 0);
  EXPECT_EQ(l.order(), (std::vector<std::string>{"y", "z", "x"})) << "swap 0 sets ascending";

  RowList two({u"b1", u"a1", u"b2", u"a2"}, {2, 1, 1, 2});
  // Cuts the name to its first letter so that a1 and a2 tie on column 0, as do b1 and b2, and the
  // second level has to decide.
  two.list.columns[0].md.to_text = [](CPtr e) { return Str(Str(static_cast<const ListRow *>(e)->name)[0]); };
  two.list.sort(1);
  // The newest column becomes level 0 and pushes number down to level 1. Letter a holds a1 (1) and
  // a2 (2), letter b holds b2 (1) and b1 (2), hence a1, a2, b2, b1.
  two.list.sort(0);
  EXPECT_EQ(two.list.sort_column[0], 0);
  EXPECT_EQ(two.list.sort_column[1], 1);
  EXPECT_EQ(two.list.sort_column[2], -1);
  EXPECT_EQ(two.order(), (std::vector<std::string>{"a1", "a2", "b2", "b1"})) << "name first, then number";
  // Number 1 is held by a1 and b2, number 2 by a2 and b1, and the first letter settles each tie.
  // The column was not at level 0, so this call does not reverse it.
  two.list.sort(1);  // level 1 comes back to the top with its direction
  EXPECT_EQ(two.list.sort_column[0], 1);
  EXPECT_EQ(two.list.sort_column[1], 0);
  EXPECT_EQ(two.order(), (std::vector<std::string>{"a1", "b2", "a2", "b1"}));
  // A third column fills the last level: real goes on top, descending, number moves to level 1 and
  // name to level 2.
  two.list.sort(2, 1);
  EXPECT_EQ(two.list.sort_column[0], 2);
  EXPECT_TRUE(two.list.sort_swap[0]);
  EXPECT_EQ(two.list.sort_column[1], 1);
  EXPECT_EQ(two.list.sort_column[2], 0);
  // The columns are 0 to 2, so 3 and -1 must leave the levels as they were.
  two.list.sort(3);
  two.list.sort(-1);
  EXPECT_EQ(two.list.sort_column[0], 2) << "no such column";
}

TEST(List, SortKeepsTheCursorElementAndRebindingKeepsItsRow) {
  RowList l({u"c", u"a", u"b"});
  // The cursor is a visible row number. After the sort "c" is shown in row 2, so the cursor has to
  // change from 0 to 2 to stay on it.
  l.list.cur = 0;  // "c"
  l.list.sort(0);
  EXPECT_EQ(l.order(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(l.list.cur, 2);
  l.list.flags |= LIST_MULTI_SEL;
  // select takes absolute indices, unlike the cursor: 1 is "a" and 2 is "b", whatever rows they
  // are shown in.
  l.list.select(1, LSM_SET);
  l.list.select(2, LSM_INCLUDE);
  l.bind(true);
  EXPECT_EQ(l.list.cur, 2) << "keep_cur keeps the row number";
  EXPECT_EQ(l.order(), (std::vector<std::string>{"a", "b", "c"})) << "the sort is applied again";
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{1, 2}));
  // Removes "b", absolute index 2. Two rows remain, so cursor row 2 no longer exists and becomes
  // -1, and index 2 leaves the selection while 1 stays.
  l.rows.pop_back();
  l.bind(true);
  EXPECT_EQ(l.list.cur, -1) << "past the rows";
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{1}));
  l.list.cur = 0;
  l.bind(false);
  EXPECT_EQ(l.list.cur, -1);
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{}));
}

// A column of a text function shows and sorts by its texts.
TEST(List, TextFunctionColumn) {
  std::vector<ListRow> rows(3);
  // Chosen so that two orders differ: character by character the texts sort n10, n100, n9, but by
  // the value of their digits n9, n10, n100.
  rows[0].number = 10, rows[1].number = 9, rows[2].number = 100;
  const ListColumn column(
      [](CPtr e) {
        Str text(u"n");
        text += static_cast<const ListRow *>(e)->number;
        return text;
      },
      0.1f, u"t");
  EXPECT_EQ(column.md.type, DATA_CHAR_PTR);
  List<ListRow> list;
  list.create().setColumns(&column, 1).setData(rows.data(), 3);
  EXPECT_EQ(XNTest::Narrow(list.columns[0].md.asText(list.visToData(0))), "n10");
  list.sort(0);
  EXPECT_EQ(list.visToData(0), &rows[1]);
  EXPECT_EQ(list.visToData(2), &rows[2]) << "digit runs by value";
}

TEST(List, HeaderClickSortsOrTogglesTheImageLayout) {
  RowList l({u"b", u"a"});
  // Refers to a column of the present set; after setColumns below, the columns are looked up in
  // the list again.
  ListColumn &c = l.list.columns[0];
  EXPECT_EQ(c.parent, &l.list);
  EXPECT_EQ(c.skin_kind, 2);
  EXPECT_FALSE(c.focusable);
  // Calls the header's own callback with its own user pointer, so the click is tested without any
  // mouse input.
  c.func(c.user);
  EXPECT_EQ(l.order(), (std::vector<std::string>{"a", "b"}));
  // With sorting still allowed, a second click would reverse the rows to b, a; the unchanged order
  // shows that the flag is obeyed.
  l.list.flags &= ~LIST_SORTABLE;
  c.func(c.user);
  EXPECT_EQ(l.order(), (std::vector<std::string>{"a", "b"})) << "not sortable";
  ListColumn with_image[] = {ListColumn(&ListRow::name, 0.1f, u"n"), ListColumn(DATA_IMAGE_PTR, MemberOffset(&ListRow::image), Int(sizeof(Ptr)), 0.1f, u"i")};
  l.list.setColumns(with_image, 2);
  EXPECT_EQ(l.list.image_column, 1);
  // A click on the image column switches to the tile layout, and a second one switches back to
  // rows.
  l.list.columns[1].func(l.list.columns[1].user);
  EXPECT_EQ(l.list.draw_mode, LDM_IMAGES);
  l.list.columns[1].func(l.list.columns[1].user);
  EXPECT_EQ(l.list.draw_mode, LDM_LIST);
}

TEST(List, SelectionModesFromKeys) {
  // With none of the three flags set, the mode passed last is returned as it is. The second flag
  // alone includes, the third alone excludes, both together exclude a range, and all three toggle.
  EXPECT_EQ(ListSelMode(false, false, false, LSM_SET), LSM_SET);
  EXPECT_EQ(ListSelMode(false, false, false, LSM_TOGGLE), LSM_TOGGLE);
  EXPECT_EQ(ListSelMode(false, true, false, LSM_SET), LSM_INCLUDE);
  EXPECT_EQ(ListSelMode(false, false, true, LSM_SET), LSM_EXCLUDE);
  EXPECT_EQ(ListSelMode(false, true, true, LSM_SET), LSM_EXCLUDE_RANGE);
  EXPECT_EQ(ListSelMode(true, true, true, LSM_SET), LSM_TOGGLE);
}

TEST(List, RangeSelectionCallsSelChangingOnce) {
  RowList l({u"0", u"1", u"2", u"3", u"4", u"5", u"6"});
  l.list.flags |= LIST_MULTI_SEL;
  l.list.selChanging(CountSelCall);
  SelCalls = 0;
  // The cursor is the other end of the range: including row 5 from cursor 2 adds 2, 3, 4 and 5
  // with one callback.
  l.list.cur = 2;
  EXPECT_TRUE(l.list.processSel(5, 0, true, 0, LSM_INCLUDE));
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(l.list.cur, 5);
  EXPECT_EQ(SelCalls, 1);
  // Runs backwards from cursor 5 to row 3, so 3, 4 and 5 go and 2 stays.
  EXPECT_TRUE(l.list.processSel(3, 0, true, 0, LSM_EXCLUDE_RANGE));
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{2}));
  EXPECT_EQ(l.list.cur, 3);
  EXPECT_EQ(SelCalls, 2) << "one call for the three removals";
  // Rows 3 and 4 are already unselected, so the result is false and the callback is not called.
  EXPECT_FALSE(l.list.processSel(4, 0, true, 0, LSM_EXCLUDE_RANGE)) << "nothing to remove";
  EXPECT_EQ(SelCalls, 2);
  // A step against the direction wraps around the rows.
  l.list.cur = 5;
  // Direction 1 means stepping down from cursor 5 to row 1, which passes the end: 5, 6, 0, 1 are
  // appended after the 2 already there.
  l.list.processSel(1, 1, false, 0, LSM_INCLUDE);
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{2, 5, 6, 0, 1}));
  EXPECT_EQ(l.list.pressed, 4) << "the last pushed row";
  // Toggle only when pushed; exclude removes one row; set makes a single selection.
  l.list.processSel(2, 0, false, 0, LSM_TOGGLE);
  // The toggle above was not pushed, so row 2 is still among the five; the pushed one below
  // removes it.
  EXPECT_EQ(l.list.sel.elms(), 5);
  l.list.processSel(2, 0, true, 0, LSM_TOGGLE);
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{5, 6, 0, 1}));
  // Takes out row 6 alone. Row 5 next to it stays selected, which tells this mode from the range
  // form.
  l.list.processSel(6, 0, true, 0, LSM_EXCLUDE);
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{5, 0, 1}));
  l.list.processSel(3, 0, true, 0, LSM_SET);
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{3}));
  // Row 3 is already selected and the touch id is not 0, so the row and the id are stored in
  // touch_sel and touch_sel_id.
  l.list.processSel(3, 0, true, 7, LSM_SET);
  EXPECT_EQ(l.list.touch_sel, 3) << "a press on a selected row waits for the tap";
  EXPECT_EQ(l.list.touch_sel_id, 7);
  l.list.processSel(1, 0, false, 7, LSM_SET);
  EXPECT_EQ(l.list.lit, 1) << "a touch that is not pushed only lights";
  EXPECT_EQ(l.list.cur, 3);
  // Unhooked before l is destroyed, so nothing done during its teardown can reach the counter.
  l.list.selChanging(nullptr);
}

TEST(List, WithoutMultiSelOnlyTheCursorMoves) {
  RowList l({u"a", u"b", u"c"});
  l.list.selChanging(CountSelCall);
  SelCalls = 0;
  // The result tells whether the selection changed, not whether the cursor moved: here the cursor
  // goes to 2 and the answer is still false.
  EXPECT_FALSE(l.list.processSel(2, 0, true, 0, LSM_INCLUDE));
  EXPECT_EQ(l.list.cur, 2);
  EXPECT_EQ(l.list.sel.elms(), 0);
  l.list.select(1, LSM_SET);
  l.list.select(1, LSM_TOGGLE);
  EXPECT_EQ(l.list.sel.elms(), 0);
  l.list.curSet(1);
  EXPECT_EQ(l.list.cur, 1);
  EXPECT_EQ(l.list.sel.elms(), 0);
  EXPECT_EQ(SelCalls, 0);
  l.list.selChanging(nullptr);
}

TEST(List, SelectByIndexAndCallbacks) {
  RowList l({u"a", u"b", u"c"});
  l.list.flags |= LIST_MULTI_SEL;
  // Both callbacks raise the same counter, so one change of the selection counts twice: at once,
  // and again when GUI.calls.update() runs the queue.
  l.list.selChanging(CountSelCall).selChanged(CountSelCall);
  SelCalls = 0;
  l.list.select(1, LSM_SET);
  EXPECT_EQ(SelCalls, 1) << "sel_changing at once";
  GUI.calls.update();
  EXPECT_EQ(SelCalls, 2) << "sel_changed queued";
  // Six calls without effect: setting the row that is already the whole selection, including a
  // selected row, excluding an unselected one, an index too high, index -1 with a toggle, and an
  // unknown mode.
  l.list.select(1, LSM_SET);
  l.list.select(1, LSM_INCLUDE);
  l.list.select(0, LSM_EXCLUDE);
  l.list.select(9, LSM_INCLUDE);
  l.list.select(-1, LSM_TOGGLE);
  l.list.select(0, 9);
  GUI.calls.update();
  EXPECT_EQ(SelCalls, 2) << "nothing changed";
  l.list.select(0, LSM_TOGGLE);
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{1, 0}));
  // Index -1 with LSM_SET empties the selection. With the toggle before it that makes two changes
  // and no update between them: 2 + 2 at once + 2 queued = 6, so queued calls are not merged.
  l.list.select(-1, LSM_SET);
  EXPECT_EQ(l.list.sel.elms(), 0);
  GUI.calls.update();
  EXPECT_EQ(SelCalls, 6);
  // With multiple selection on, moving the cursor also selects its row. That is call 7, and its
  // queued partner, run after the clear, is call 8.
  l.list.curSet(2);
  EXPECT_EQ(IntList(l.list.sel), (std::vector<int>{2}));
  l.list.clear(true);
  EXPECT_EQ(l.list.elms, 0);
  EXPECT_EQ(l.list.sel.elms(), 0);
  GUI.calls.update();
  EXPECT_EQ(SelCalls, 8) << "a quiet clear calls nothing";
  // clear dropped the data, so the rows are bound again. curSet and the clear that is not quiet
  // each change the selection: 8 + 2 at once + 2 queued = 12.
  l.bind();
  l.list.curSet(0);
  l.list.clear();
  GUI.calls.update();
  EXPECT_EQ(SelCalls, 12);
}

TEST(List, SeparatorRowsOnlyTakeTheCursor) {
  RowList l({u"a", u"-", u"c"});
  l.rows[1].separator = u"group";
  l.list.flags |= LIST_MULTI_SEL;
  // Tells the list where a row keeps its separator text; row 1, whose text is not empty, then
  // takes the cursor but stays out of the selection.
  l.list.separator_offset = MemberOffset(&ListRow::separator);
  EXPECT_FALSE(l.list.processSel(1, 0, true, 0, LSM_SET));
  EXPECT_EQ(l.list.cur, 1);
  EXPECT_EQ(l.list.sel.elms(), 0);
}

TEST(List, ZoomAndRowGeometry) {
  RowList l({u"a", u"b", u"c"});
  // Zoom is limited at both ends: 2 comes out as 1.44 (1.2 squared), and 0.1 below as about 0.5787
  // (1 divided by 1.2 cubed). The row height scales with the limited value.
  l.list.zoomSet(2);
  EXPECT_FLOAT_EQ(l.list.zoom, 1.44f);
  EXPECT_FLOAT_EQ(l.list.elm_height, 0.05f * 1.44f);
  l.list.zoomSet(0.1f);
  EXPECT_NEAR(l.list.zoom, 0.5787f, 1e-4f);
  EXPECT_FLOAT_EQ(l.list.elm_height, 0.05f * l.list.zoom);
  l.list.zoomSet(1);
  EXPECT_FLOAT_EQ(l.list.elm_height, 0.05f);
  // Rows lie below the 0.055 header.
  EXPECT_EQ(l.list.localYToVis(-0.055f - 0.05f * 2.5f), 2);
  EXPECT_EQ(l.list.localYToVis(-0.01f), -1) << "on the header";
  // Three and a half rows down would be row 3, but the rows are 0 to 2.
  EXPECT_EQ(l.list.localYToVis(-0.055f - 0.05f * 3.5f), -1);
  EXPECT_FLOAT_EQ(l.list.rowLocalPos(1).y, -0.055f - 0.05f);
  // There is no row 5, and the answer is the position of row 0.
  EXPECT_FLOAT_EQ(l.list.rowLocalPos(5).y, -0.055f);
  EXPECT_FLOAT_EQ(l.list.rect.max.x - l.list.rect.min.x, 0.4f) << "the columns side by side";
  EXPECT_FLOAT_EQ(l.list.rect.max.y - l.list.rect.min.y, 0.055f + 3 * 0.05f);
  EXPECT_FLOAT_EQ(l.list.columnOffset(2), 0.3f);
  // An index past the last column gives the full width of 0.4, a negative one gives 0.
  EXPECT_FLOAT_EQ(l.list.columnOffset(9), 0.4f);
  EXPECT_FLOAT_EQ(l.list.columnOffset(-1), 0);
  // Without the header the rows start at y 0, so the point that was on the header is now in row 0.
  l.list.columns_hidden = true;
  EXPECT_EQ(l.list.localYToVis(-0.01f), 0);
  l.list.columnVisibleSet(1, false);
  EXPECT_FLOAT_EQ(l.list.columnWidth(1), 0);
  EXPECT_FLOAT_EQ(l.list.columnOffset(2), 0.2f);
  // The search by data type still finds column 1, though it was hidden just above.
  EXPECT_EQ(l.list.findColumn(DATA_INT), 1);
  EXPECT_EQ(l.list.findColumn(DATA_UID), -1);
  EXPECT_EQ(l.list.textColumn(), 0);
  EXPECT_FLOAT_EQ(l.list.columnWidth(7), 0);
}

TEST(List, TypeToSearch) {
  RowList l({u"apple", u"banana", u"blueberry", u"cherry"});
  // The typed characters add up: "B" matches banana first, case ignored, and "Bl" then moves on to
  // blueberry.
  EXPECT_EQ(l.list.searchType(u'B'), 1);
  EXPECT_EQ(l.list.searchType(u'l'), 2);
  EXPECT_EQ(l.list.cur, 2);
  // Nothing starts with "Blx", so the result is -1, yet the character is kept and the length
  // becomes 3.
  EXPECT_EQ(l.list.searchType(u'x'), -1);
  EXPECT_EQ(l.list.search_len, 3);
  l.list.searchAge(0.5f, false);
  EXPECT_EQ(l.list.search_len, 3);
  // The ages add up to 1.0 s without typing, which is long enough to drop the search text; 0.5 s
  // was not.
  l.list.searchAge(0.5f, false);
  EXPECT_EQ(l.list.search_len, 0);
  for (Int i = 0; i < 40; i++) l.list.searchType(u'z');
  EXPECT_EQ(l.list.search_len, 31);
  // The length stops at 31 so that the last place is left for the terminating zero.
  EXPECT_EQ(l.list.search_text[31], 0);
}

// A copy binds its own columns; a list never created copies as deleted.
TEST(List, Copy) {
  RowList l({u"b", u"a"});
  l.list.sort(0);
  l.list.cur = 1;
  List<ListRow> copy;
  // The cast makes this an assignment of the untyped base class.
  static_cast<_List &>(copy) = l.list;
  EXPECT_EQ(copy.type, GO_LIST);
  EXPECT_EQ(copy.columns.elms(), 3);
  EXPECT_EQ(copy.columns[0].parent, &copy);
  // The copy takes over the sort order and shows the same row objects as the source, so those rows
  // must outlive both lists.
  EXPECT_EQ(copy.visToData(0), &l.rows[1]);
  EXPECT_EQ(copy.cur, 1);
  _List never;
  static_cast<_List &>(copy) = never;
  EXPECT_EQ(copy.type, GO_NONE);
  EXPECT_EQ(copy.columns.elms(), 0);
}

// scrollTo fits a row on the region's bar: the vertical one for rows and tiles in lines (the
// header's height added below the row), the horizontal one for tiles in columns; the margin form
// keeps 0.4 of the client height around it. A negative row counts as 0, one beyond the rows is
// ignored. Rows of 0.05, 40 rows, a region of 0.7 x 0.5 (tiles of 0.1: six to a line, or four
// to a column, a bar's room kept).
TEST(List, ScrollToFitsTheRowOnTheRegionsBar) {
  struct Case {
    const char *name;
    Bool header;
    Int draw_mode;
    Bool flow_vertical;
    Bool margin;
    // The bar's starting offset in hundredths, so 100 means 1.0, followed by the row to scroll to.
    Int from_offset100, vis;
    Flt offset;
    Bool horizontal;
  };
  // Offsets follow from the row's edges. Row 20 ends at 21 * 0.05 = 1.05, less the 0.5 of the
  // region gives 0.55; the header adds 0.055, the margin 0.4 * 0.5 = 0.2. Row 5 above the view
  // goes to its top, 0.25. Tile 39 is in the seventh line, ending at 0.7, so 0.2; in columns it is
  // in the tenth, ending at 1.0, less the width of 0.7, so 0.3.
  const Case cases[] = {
      {"row below", false, LDM_LIST, false, false, 0, 20, 0.55f, false},
      {"row above", false, LDM_LIST, false, false, 100, 5, 0.25f, false},
      {"row in view", false, LDM_LIST, false, false, 10, 5, 0.10f, false},
      {"negative row", false, LDM_LIST, false, false, 100, -3, 0, false},
      {"beyond the rows", false, LDM_LIST, false, false, 100, 40, 1.0f, false},
      {"with the header", true, LDM_LIST, false, false, 0, 20, 0.605f, false},
      {"with margin", false, LDM_LIST, false, true, 0, 20, 0.75f, false},
      {"tiles in lines", false, LDM_IMAGES, false, false, 0, 39, 0.2f, false},
      {"tiles in columns", false, LDM_IMAGES, true, false, 0, 39, 0.3f, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ListRow> rows(40);
    const ListColumn columns[] = {ListColumn(&ListRow::name, 0.2f, u"name"), ListColumn(&ListRow::number, 0.2f, u"number")};
    Region region;
    region.create().rectSet(Rect(Vec2(0, 0), Vec2(0.7f, 0.5f)));
    List<ListRow> list;
    list.create().setColumns(columns, 2, !c.header).setData(rows.data(), 40);
    // Tile size, flow direction and region are set before drawModeSet, so that the tiles are laid
    // out with them.
    list.image_size = Vec2(0.1f, 0.1f);
    list.flow_vertical = c.flow_vertical;
    region += list;
    list.drawModeSet(c.draw_mode);
    SlideBar &bar = region.slidebar[c.horizontal ? 0 : 1];
    // Without a usable bar there would be no range to scroll, and the offsets below would mean
    // nothing.
    ASSERT_TRUE(bar.usable);
    // The true here and in the calls below asks for the move at once; no frames run in this test,
    // so a gliding bar would not have arrived when its offset is read.
    bar.offsetSet(c.from_offset100 / 100.0f, true);
    if (c.margin) list.scrollToWithMargin(c.vis, true);
    else list.scrollTo(c.vis, true);
    EXPECT_NEAR(bar.offset, c.offset, 1e-4f);
    if (c.draw_mode == LDM_IMAGES) {  // the tiles alone set the height
      // Four tiles to a column make 0.4; 40 tiles at six to a line need seven lines, so 0.7.
      EXPECT_NEAR(list.rect.max.y - list.rect.min.y, c.flow_vertical ? 0.4f : 0.7f, 1e-4f);
    }
    // The list is deleted while the region holding it still exists.
    list.del();
  }
  // Outside a region nothing scrolls (and nothing breaks).
  RowList l({u"a", u"b"});
  l.list.scrollTo(1, true).scrollToWithMargin(1);
}
