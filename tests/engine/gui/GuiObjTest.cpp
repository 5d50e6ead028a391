#include "gui/GuiObj.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gui/Desktop.h"
#include "gui/Gui.h"

using namespace XN;

namespace {
// A leaf widget standing in for the kinds still to come: counts its calls.
struct TestLeaf : GuiObj {
  int updates = 0, draws = 0, client_changes = 0;
  Rect last_old{}, last_new{};
  Bool had_old = false;
  std::function<void()> on_update;

  TestLeaf &create(GUI_OBJ_TYPE t = GO_CUSTOM, Byte level = 0, const Rect &r = Rect(Vec2(0, 0), Vec2(1, 1))) {
    del();
    type = t, base_level = level, visible = true, rect = r;
    return *this;
  }
  void update(const GuiPC &) override {
    updates++;
    if (on_update) on_update();
  }
  void draw(const GuiPC &) override { draws++; }
  void parentClientRectChanged(const Rect *old_client, const Rect *new_client) override {
    client_changes++;
    had_old = old_client != nullptr;
    if (old_client) last_old = *old_client;
    if (new_client) last_new = *new_client;
  }
};

// A container standing in for regions and windows.
struct TestBox : TestLeaf {
  GuiObjChildren list;
  ~TestBox() override { TestBox::del(); }
  void del() override {
    list.del();
    GuiObj::del();
  }
  GuiObjChildren *children() override { return &list; }
};

// Every test starts and ends with clear focus pointers.
struct GuiObjTest : testing::Test {
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() { GUI.kb = GUI.ms = GUI.ms_over = GUI.wheel = GUI.desktop = GUI.window = GUI.ms_window = GUI.menubar_window = GUI.menu = GUI.desc_obj = GUI.touch_desc_obj = nullptr; }
};

std::vector<GuiObj *> ChildOrder(GuiObj &c) {
  std::vector<GuiObj *> out;
  for (Int i = 0; i < c.childNum(); i++) out.push_back(c.child(i));
  return out;
}
}  // namespace

TEST_F(GuiObjTest, SiblingsStayInBaseLevelOrderOnInsertion) {
  const struct {
    std::vector<int> levels;  // added in this order
    std::vector<int> order;   // resulting indexes of the added objects
  } cases[] = {
      {{0, 0, 0}, {0, 1, 2}},
      {{1, 0, 1, 0}, {1, 3, 0, 2}},  // base_level 0 goes after every 0 but before every 1
      {{2, 1, 0}, {2, 1, 0}},
      {{1, 1, 0, 2, 1}, {2, 0, 1, 4, 3}},
  };
  for (const auto &c : cases) {
    TestBox box;
    box.create(GO_REGION);
    std::vector<TestLeaf> leaves(c.levels.size());
    for (size_t i = 0; i < leaves.size(); i++) box += leaves[i].create(GO_CUSTOM, Byte(c.levels[i]));
    std::vector<GuiObj *> want;
    for (int i : c.order) want.push_back(&leaves[size_t(i)]);
    EXPECT_EQ(ChildOrder(box), want);
    for (auto &l : leaves) EXPECT_EQ(l.parent, &box);
  }
}

TEST_F(GuiObjTest, ReAddingKeepsOrderAndReParentingMovesTheFocusAndReportsRects) {
  TestBox a, b;
  a.create(GO_REGION, 0, Rect(Vec2(0, 0), Vec2(4, 3)));
  b.create(GO_REGION, 0, Rect(Vec2(0, 0), Vec2(8, 5)));
  TestLeaf x, y;
  a += x.create();
  a += y.create();
  EXPECT_EQ(x.client_changes, 1);
  EXPECT_EQ(a.list.kb, &x);
  a.list.changed = false;
  a += x;  // already there
  EXPECT_EQ(ChildOrder(a), (std::vector<GuiObj *>{&x, &y}));
  EXPECT_EQ(x.client_changes, 1);
  EXPECT_FALSE(a.list.changed);
  b += x;
  EXPECT_EQ(ChildOrder(a), (std::vector<GuiObj *>{&y}));
  EXPECT_EQ(a.list.kb, nullptr);
  EXPECT_EQ(x.parent, &b);
  ASSERT_EQ(x.client_changes, 2);
  EXPECT_TRUE(x.had_old);
  EXPECT_EQ(x.last_old.max.x, 4.f);
  EXPECT_EQ(x.last_new.max.x, 8.f);
  EXPECT_EQ(x.last_new.min.y, -5.f);
  // Not created, itself, or its own ancestor: refused.
  TestLeaf none;
  TestBox inner;
  b += none;
  b += b;
  b += inner.create(GO_REGION);
  inner += b;
  EXPECT_EQ(ChildOrder(b), (std::vector<GuiObj *>{&x, &inner}));
  EXPECT_EQ(inner.childNum(), 0);
}

TEST_F(GuiObjTest, HideShowAndFocus) {
  Desktop d;
  d.create(Rect(Vec2(-2, -1), Vec2(2, 1)));
  TestBox w;
  w.create(GO_REGION);
  TestLeaf a, b;
  d += w;
  w += a.create();
  w += b.create();
  d.activate();
  b.activate();
  EXPECT_EQ(GUI.kb, &b);
  a.hide();
  a.hide();  // no-op
  a.show();
  EXPECT_EQ(GUI.kb, &b);  // show never moves the focus
  TestLeaf none;
  none.show();
  EXPECT_FALSE(none.visible);
  b.hide();  // the focus goes to the nearest focusable ancestor
  EXPECT_EQ(GUI.kb, &w);
  b.show();
  b.activate();
  b.del();  // deleting the focus holder
  EXPECT_EQ(GUI.kb, &w);
  EXPECT_EQ(w.childNum(), 1);
  d.deactivate();
  EXPECT_EQ(GUI.desktop, nullptr);
  EXPECT_EQ(GUI.kb, nullptr);
  GuiObj *wheel = nullptr;
  EXPECT_EQ(d.test(GuiPC(), Vec2(0, 0), wheel), nullptr);
}

TEST_F(GuiObjTest, SizeAndResizeNeverGoNegative) {
  TestLeaf l;
  l.create(GO_CUSTOM, 0, Rect(Vec2(1, 1), Vec2(3, 4)));
  l.size(Vec2(-1, 2));
  EXPECT_EQ(l.rect.min.x, 1.f);
  EXPECT_EQ(l.rect.max.x, 1.f);
  EXPECT_EQ(l.rect.min.y, 2.f);
  EXPECT_EQ(l.rect.max.y, 4.f);
  l.resize(Vec2(-5, -5));
  EXPECT_EQ(l.rect.max.x, 1.f);
  EXPECT_EQ(l.rect.min.y, 4.f);
  l.resize(Vec2(2, 1));
  EXPECT_EQ(l.rect.max.x, 3.f);
  EXPECT_EQ(l.rect.min.y, 3.f);
}

TEST_F(GuiObjTest, UpdateRestartsAfterADeletionAndUpdatesNoChildTwice) {
  TestBox box;
  box.create(GO_REGION);
  TestLeaf l[4];
  for (TestLeaf &x : l) box += x.create();
  l[2].on_update = [&] { l[0].del(); };
  box.list.update(GuiPC());
  EXPECT_EQ(l[0].updates, 1);
  EXPECT_EQ(l[1].updates, 1);
  EXPECT_EQ(l[2].updates, 1);
  EXPECT_EQ(l[3].updates, 1);
  EXPECT_EQ(box.childNum(), 3);
}

TEST_F(GuiObjTest, TabWrapsAndSkipsWhatCannotTakeIt) {
  Desktop d;
  d.create(Rect(Vec2(-2, -1), Vec2(2, 1)));
  d.activate();
  TestLeaf a, b, c;
  d += a.create();
  d += b.create(GO_TEXT);  // never takes the keyboard
  d += c.create();
  c.activate();
  EXPECT_TRUE(d.list.switchKb(&c, true));
  EXPECT_EQ(GUI.kb, &a);
  EXPECT_TRUE(d.list.switchKb(&a, false));
  EXPECT_EQ(GUI.kb, &c);
  a.disabledSet(true);
  EXPECT_FALSE(d.list.switchKb(&c, true));
  EXPECT_EQ(GUI.kb, &c);
}

TEST_F(GuiObjTest, OnlyTheCurrentDesktopIsDrawnUpdatedAndHit) {
  Desktop one, two;
  Rect screen(Vec2(-2, -1), Vec2(2, 1));
  one.create(screen), two.create(screen);
  TestLeaf a, b;
  one += a.create(GO_CUSTOM, 0, Rect(Vec2(0, 0), Vec2(1, 1)));
  two += b.create(GO_CUSTOM, 0, Rect(Vec2(0, 0), Vec2(1, 1)));
  one.activate();
  for (Desktop *d : {&one, &two}) d->update(GuiPC()), d->draw(GuiPC());
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(a.draws, 1);
  EXPECT_EQ(b.updates, 0);
  EXPECT_EQ(b.draws, 0);
  GuiObj *wheel = nullptr;
  EXPECT_EQ(two.test(GuiPC(), Vec2(0.5f, 0.5f), wheel), nullptr);
  EXPECT_EQ(one.test(GuiPC(), Vec2(0.5f, 0.5f), wheel), &a);
  EXPECT_EQ(wheel, &one);
  wheel = nullptr;
  EXPECT_EQ(one.test(GuiPC(), Vec2(-1.5f, -0.5f), wheel), &one);  // over no child
  EXPECT_EQ(wheel, &one);
}
