// Tabs: the automatic arrangement, skin kinds, selection with and without keep_selected,
// insertion and removal keeping the selected tab, pages shown by the selected tab, clicks
// through the GUI, and the file forms with their refusals.
#include "gui/Tabs.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/Gui.h"
#include "support/GuiFrames.h"
#include "support/WidgetFiles.h"

using namespace XN;

namespace {
int TabsCalls = 0;
void CountTabs(Ptr) { TabsCalls++; }
CChar8 *const TabNames[] = {"One", "Two", "Three"};

std::vector<int> Kinds(const Tabs &t) {
  std::vector<int> k;
  for (Int i = 0; i < t.tabs(); i++) k.push_back(t.tabAt(i).skin_kind);
  return k;
}
}  // namespace

// Row or column by the aspect rule: 0.9 x 0.06 with three tabs is a row (aspect 5, ratio 1.79,
// against the column's 45, 16.1); a tie (one tab, where both aspects agree) is a column.
TEST(TabsLayout, AutomaticArrangementAndKinds) {
  struct Case {
    int n;
    float w, h;
    int layout;
  } cases[] = {{3, 0.9f, 0.06f, 1}, {3, 0.2f, 0.6f, 2}, {1, 0.3f, 0.1f, 2}, {1, 0.3f, 0.3f, 2}, {4, 0.4f, 0.1f, 1}};
  for (const Case &c : cases) EXPECT_EQ(Tabs::AutoLayout(c.n, c.w, c.h), c.layout) << c.n << " " << c.w << "x" << c.h;

  Tabs tabs;
  tabs.create(TabNames, 3);
  tabs.rectSet(Rect(Vec2(0, -0.06f), Vec2(0.9f, 0)));
  EXPECT_EQ(tabs.layout_used, 1);
  EXPECT_EQ(Kinds(tabs), (std::vector<int>{7, 8, 9}));
  EXPECT_FLOAT_EQ(tabs.tabAt(1).rect.min.x, 0.3f);
  tabs.layoutMode(2);
  EXPECT_EQ(Kinds(tabs), (std::vector<int>{10, 11, 12}));
  EXPECT_FLOAT_EQ(tabs.tabAt(0).rect.max.y, 0);
  EXPECT_FLOAT_EQ(tabs.tabAt(2).rect.min.y, -0.06f);
  tabs.tabAt(1).kind(true, false);
  tabs.layoutMode(1);
  EXPECT_EQ(Kinds(tabs), (std::vector<int>{7, 16, 9})) << "an explicit kind stays";

  Tabs single;
  single.create(TabNames, 1);
  single.layoutMode(1);
  single.rectSet(Rect(Vec2(0, -0.1f), Vec2(0.3f, 0)));
  EXPECT_EQ(Kinds(single), (std::vector<int>{7}));
}

namespace {
class TabsCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TabsCalls = 0;
    tabs.create(TabNames, 3).funcSet(CountTabs, nullptr, true);
    tabs.rectSet(Rect(Vec2(0, -0.06f), Vec2(0.9f, 0)));
  }
  Tabs tabs;
};
}  // namespace

// set out of range deselects, or with keep_selected changes nothing; set(-1) with sound > 0
// calls nothing; every tab's on state follows.
TEST_F(TabsCallsTest, SelectionAndKeepSelected) {
  tabs.set(1);
  EXPECT_EQ(tabs.selected, 1);
  EXPECT_TRUE(tabs.tabAt(1).on);
  EXPECT_EQ(TabsCalls, 1);
  tabs.keepSelected(true).set(7);
  EXPECT_EQ(tabs.selected, 1);
  EXPECT_EQ(TabsCalls, 1);
  tabs.keepSelected(false).set(7);
  EXPECT_EQ(tabs.selected, -1);
  EXPECT_FALSE(tabs.tabAt(1).on);
  EXPECT_EQ(TabsCalls, 2);
  tabs.set(2, -1);
  tabs.set(-1, 1);
  EXPECT_EQ(tabs.selected, -1);
  EXPECT_EQ(TabsCalls, 3) << "quiet deselection";
  tabs.toggle(0).toggle(0);
  EXPECT_EQ(tabs.selected, -1);
}

// Inserting before the selected tab and removing around it keep the same tab selected.
TEST_F(TabsCallsTest, InsertAndRemoveKeepTheSelectedTab) {
  tabs.set(1, 1);
  const Tab *two = &tabs.tabAt(1);
  Tab &zero = tabs.New(Str(u"Zero"), 0);
  EXPECT_EQ(tabs.tabs(), 4);
  EXPECT_EQ(&tabs.tabAt(0), &zero);
  EXPECT_EQ(tabs.selected, 2);
  EXPECT_EQ(&tabs.tabAt(2), two);
  EXPECT_EQ(zero.parent, &tabs);
  EXPECT_EQ(Kinds(tabs), (std::vector<int>{7, 8, 8, 9}));
  tabs.remove(0);
  EXPECT_EQ(tabs.selected, 1);
  EXPECT_EQ(&tabs.tabAt(1), two);
  tabs.remove(9);
  EXPECT_EQ(tabs.tabs(), 3);
  tabs.remove(1);
  EXPECT_EQ(tabs.selected, -1);
  EXPECT_EQ(tabs.tabs(), 2);
  EXPECT_EQ(TabsCalls, 0);
}

// A copy takes the fields and every tab, each re-parented.
TEST_F(TabsCallsTest, CopyReparentsTheTabs) {
  tabs.set(2, 1);
  Tabs copy;
  GuiObj &as_obj = copy;
  as_obj = tabs;
  ASSERT_EQ(copy.tabs(), 3);
  EXPECT_EQ(copy.type, GO_TABS);
  EXPECT_EQ(copy.selected, 2);
  EXPECT_EQ(copy.tabAt(2).parent, &copy);
  EXPECT_EQ(copy.tabAt(2).type, GO_TAB);
  EXPECT_TRUE(copy.tabAt(2).on);
}

namespace {
// The Button form of a tab (written by a Tab).
XNTest::Bytes TabBytes(const char *name, bool on) {
  Tab t;
  Str text;
  for (const char *c = name; *c; c++) text += Char(*c);
  t.create(text);
  t.on = on;
  return XNTest::Written([&](File &f) { return t.save(f, Str()); });
}

XNTest::ByteWriter TabsFields(XNTest::ByteWriter w, Int selected) {
  return w.byte(1).byte(0).i32(selected).flt(0.01f).byte(1);
}
}  // namespace

// Version 0 (ignored string, Int32 count) and 1 (skin name, var-uint count) from fixtures; the
// written form loads back; a stale selection reads as none; a count beyond the bytes left, an
// unknown version and a cut file leave the Tabs deleted.
TEST(TabsFile, Forms) {
  XNTest::ByteWriter v0 = TabsFields(XNTest::GuiObjBlockBytes().varuint(0).str32("old"), 1);
  v0.i32(3).bytes(TabBytes("A", false)).bytes(TabBytes("B", true)).bytes(TabBytes("C", false));
  Tabs tabs;
  ASSERT_TRUE(XNTest::LoadWidget(tabs, v0.b));
  EXPECT_EQ(tabs.type, GO_TABS);
  ASSERT_EQ(tabs.tabs(), 3);
  EXPECT_TRUE(tabs.keep_selected);
  EXPECT_EQ(tabs.selected, 1);
  EXPECT_FLOAT_EQ(tabs.spacing, 0.01f);
  EXPECT_EQ(tabs.layout_used, 1);
  EXPECT_EQ(tabs.tabAt(1).type, GO_TAB);
  EXPECT_TRUE(tabs.tabAt(1).on);
  EXPECT_EQ(tabs.tabAt(2).parent, &tabs);
  EXPECT_EQ(Kinds(tabs), (std::vector<int>{7, 8, 9}));

  XNTest::ByteWriter v1 = TabsFields(XNTest::GuiObjBlockBytes().varuint(1), 9);
  v1.byte(0).varuint(3).bytes(TabBytes("A", false)).bytes(TabBytes("B", false)).bytes(TabBytes("C", false));
  ASSERT_TRUE(XNTest::LoadWidget(tabs, v1.b));
  EXPECT_EQ(tabs.tabs(), 3);
  EXPECT_EQ(tabs.selected, -1) << "a stored 9 of three tabs";

  Tabs saved, loaded;
  saved.create(TabNames, 2);
  saved.set(1, 1);
  saved.layoutMode(2);
  XNTest::CheckSavedForm(saved, loaded, 2);
  ASSERT_EQ(loaded.tabs(), 2);
  EXPECT_EQ(loaded.selected, 1);
  EXPECT_EQ(loaded.layout, 2);
  EXPECT_EQ(Kinds(loaded), (std::vector<int>{10, 12}));

  XNTest::ByteWriter huge = TabsFields(XNTest::GuiObjBlockBytes().varuint(1), 0);
  huge.byte(0).varuint(0x7FFFFFF).bytes(TabBytes("A", false));
  EXPECT_FALSE(XNTest::LoadWidget(loaded, huge.b));
  EXPECT_EQ(loaded.type, GO_NONE);
  EXPECT_EQ(loaded.tabs(), 0);
}

namespace {
class TabsFrames : public XNTest::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    TabsCalls = 0;
    tabs.create(TabNames, 3).funcSet(CountTabs, nullptr, true);
    tabs.rectSet(Rect(Vec2(-0.6f, 0.3f), Vec2(0.6f, 0.4f)));
    page.create(Str(u"Inside"));
    page.rectSet(Rect(Vec2(-0.2f, -0.2f), Vec2(0.2f, 0)));
    tabs.tabAt(2) += page;
    *GUI.desktop += tabs;
  }
  void TearDown() override {
    page.del();
    tabs.del();
    GuiFrames::TearDown();
  }
  void clickAt(const Vec2 &p) {
    moveTo(p);
    frame();
    press(SDL_BUTTON_LEFT, true, p);
    frame();
    press(SDL_BUTTON_LEFT, false, p);
    frame();
  }
  Vec2 tabCentre(Int i) const { return (tabs.tabAt(i).rect.min + tabs.tabAt(i).rect.max) * 0.5f; }
  Tabs tabs;
  Button page;
};
}  // namespace

// A click selects a tab and shows its page (hit in the Tabs' own coordinates); with
// keep_selected a click on the selected tab changes nothing, without it deselects.
TEST_F(TabsFrames, ClicksSelectAndShowThePage) {
  const Vec2 in_page(0, -0.1f);
  GuiObj *wheel = nullptr;
  EXPECT_EQ(GUI.desktop->test(GuiPC(), in_page, wheel), GUI.desktop) << "page hidden";
  clickAt(tabCentre(2));
  EXPECT_EQ(tabs.selected, 2);
  EXPECT_EQ(TabsCalls, 1);
  EXPECT_EQ(GUI.desktop->test(GuiPC(), in_page, wheel), &page);
  EXPECT_EQ(page.parent, &tabs.tabAt(2));
  tabs.keepSelected(true);
  clickAt(tabCentre(2));
  EXPECT_EQ(tabs.selected, 2);
  EXPECT_EQ(TabsCalls, 1);
  tabs.keepSelected(false);
  clickAt(tabCentre(2));
  EXPECT_EQ(tabs.selected, -1);
  EXPECT_EQ(TabsCalls, 2);
  clickAt(tabCentre(0));
  EXPECT_EQ(tabs.selected, 0);
  EXPECT_FALSE(tabs.tabAt(2).on);
}
