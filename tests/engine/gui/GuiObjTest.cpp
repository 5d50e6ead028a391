/*
 * Tests the widget tree: sibling order, keyboard focus, hit testing, placement on screen, updating
 * and copying. Stub widgets that count their calls are put into stub containers or real desktops,
 * the tree is changed, and the child lists and recorded notices are compared with expected values.
 * Many tests walk a table of cases and build a fresh tree for each row. The focus pointers live in
 * the global GUI object that all tests share, so the fixtures clear them before and after each
 * test.
 */
#include "gui/GuiObj.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/Desktop.h"
#include "gui/Gui.h"
#include "gui/GuiCustom.h"
#include "gui/GuiImage.h"
#include "gui/Progress.h"
#include "gui/Text.h"
#include "gui/TextBox.h"
#include "support/MemoryDisplay.h"
#include "support/SavedView.h"
#include "support/StrText.h"

using namespace XN;

namespace {
// A leaf widget standing in for the kinds still to come: counts its calls.
struct TestLeaf : GuiObj {
  int updates = 0, draws = 0, client_changes = 0;
  int mark = 0;  // its own field, copied by its copy
  // The rects of the latest notice; had_old tells whether it came with an old client area, since
  // last_old keeps its earlier value when none is given.
  Rect last_old{}, last_new{};
  Bool had_old = false;
  // Runs in the middle of the parent's update pass, which lets a test change the tree while it is
  // being walked.
  std::function<void()> on_update;

  // Starts with del(), so a leaf can be created again. The level has to be set before the leaf is
  // added, because it decides the place among the siblings.
  TestLeaf &create(GUI_OBJ_TYPE t = GO_CUSTOM, Byte level = 0, const Rect &r = Rect(Vec2(0, 0), Vec2(1, 1))) {
    del();
    type = t, base_level = level, visible = true, rect = r;
    return *this;
  }
  void update(const GuiPC &) override {
    // Counted before the hook runs, so the count holds whatever the hook does to the tree.
    updates++;
    if (on_update) on_update();
  }
  void draw(const GuiPC &) override { draws++; }
  // The cast also succeeds for classes derived from TestLeaf, so a leaf can take a TestBox's
  // fields and its type. Any other source is passed down to GuiObj's version, which knows nothing
  // of mark.
  void copyShared(const GuiObj &src) override {
    if (const auto *l = dynamic_cast<const TestLeaf *>(&src)) {
      copyFields(*l);
      type = l->type, mark = l->mark;
    } else {
      GuiObj::copyShared(src);
    }
  }
  // Either pointer may be null. A rect that isn't given leaves the recorded one as it was.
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
  // The children must be released here: once a base class destructor runs, the list is already
  // destroyed and TestBox's del() can no longer be reached by a virtual call.
  ~TestBox() override { TestBox::del(); }
  void del() override {
    list.del();
    GuiObj::del();
  }
  GuiObjChildren *children() override { return &list; }
};

// A container with a client area of its own inside its rect (a window's, region's or menu's),
// which also moves its children's screen positions by scroll (a region's slide bars).
struct TestFrame : TestBox {
  // Set by hand and not derived from rect, so resizing the frame leaves its client area unchanged.
  Rect client{};
  Vec2 scroll{0, 0};
  TestFrame &create(GUI_OBJ_TYPE t, const Rect &r, const Rect &c, Byte level = 0) {
    TestBox::create(t, level, r);
    client = c;
    return *this;
  }
  Rect clientArea() const override { return client; }
  // Only the children are shifted by scroll; the frame's own position doesn't depend on it.
  Vec2 childOrigin(const GuiObj &child) const override { return GuiObj::childOrigin(child) + scroll; }
};

// Only resets the pointers; the objects they pointed to are not told.
void ResetFocusPointers() { GUI.kb = GUI.ms = GUI.ms_over = GUI.wheel = GUI.desktop = GUI.window = GUI.ms_window = GUI.menubar_window = GUI.menu = GUI.desc_obj = GUI.touch_desc_obj = nullptr; }

// Every test starts and ends with clear focus pointers.
struct GuiObjTest : testing::Test {
  void SetUp() override { ResetFocusPointers(); }
  // The test body's local widgets are already destroyed at this point, so a pointer left to one of
  // them would dangle in the next test.
  void TearDown() override { ResetFocusPointers(); }
};

// The same on the memory device's display, whose size the desktops follow.
struct GuiObjDisplayTest : XNTest::MemoryDisplay {
  void SetUp() override {
    MemoryDisplay::SetUp();
    ResetFocusPointers();
  }
  void TearDown() override {
    ResetFocusPointers();
    MemoryDisplay::TearDown();
  }
};

// Compares exactly, without a tolerance. The placement test uses multiples of 1/16, which floats
// store and add without rounding.
void ExpectRect(const Rect &got, const Rect &want, const char *what) {
  EXPECT_EQ(got.min.x, want.min.x) << what;
  EXPECT_EQ(got.min.y, want.min.y) << what;
  EXPECT_EQ(got.max.x, want.max.x) << what;
  EXPECT_EQ(got.max.y, want.max.y) << what;
}
void ExpectVec(const Vec2 &got, const Vec2 &want, const char *what) {
  EXPECT_EQ(got.x, want.x) << what;
  EXPECT_EQ(got.y, want.y) << what;
}

// The children from the bottom-most at index 0 to the top-most at the end, the order the hit test
// relies on.
std::vector<GuiObj *> ChildOrder(GuiObj &c) {
  std::vector<GuiObj *> out;
  for (Int i = 0; i < c.childNum(); i++) out.push_back(c.child(i));
  return out;
}
}  // namespace

// Each child goes after the last sibling of its own or a lower level. For levels 1, 1, 0, 2, 1 the
// list grows as [0], [0 1], [2 0 1], [2 0 1 3], [2 0 1 4 3].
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
    // Sized once and never grown, because the box keeps the addresses of the leaves.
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
  // The first child added became the list's keyboard child, and adding y did not displace it.
  EXPECT_EQ(a.list.kb, &x);
  // Cleared so that the check below shows whether the repeated add marks the list as changed.
  a.list.changed = false;
  a += x;  // already there
  EXPECT_EQ(ChildOrder(a), (std::vector<GuiObj *>{&x, &y}));
  EXPECT_EQ(x.client_changes, 1);
  EXPECT_FALSE(a.list.changed);
  // Adding to a second parent takes x out of the first, which also loses it as its keyboard child.
  // The one notice x gets carries both client areas, 4 by 3 and then 8 by 5.
  b += x;
  EXPECT_EQ(ChildOrder(a), (std::vector<GuiObj *>{&y}));
  EXPECT_EQ(a.list.kb, nullptr);
  EXPECT_EQ(x.parent, &b);
  ASSERT_EQ(x.client_changes, 2);
  EXPECT_TRUE(x.had_old);
  EXPECT_EQ(x.last_old.max.x, 4.f);
  EXPECT_EQ(x.last_new.max.x, 8.f);
  // Client rects are local, with the origin at the top left and y pointing up, so a height of 5
  // runs from -5 to 0.
  EXPECT_EQ(x.last_new.min.y, -5.f);
  // Not created, itself, or its own ancestor: refused.
  TestLeaf none;
  TestBox inner;
  b += none;
  b += b;
  b += inner.create(GO_REGION);
  // Accepting this would close a loop in the tree, as inner is already a child of b.
  inner += b;
  EXPECT_EQ(ChildOrder(b), (std::vector<GuiObj *>{&x, &inner}));
  EXPECT_EQ(inner.childNum(), 0);
}

TEST_F(GuiObjTest, HideShowAndFocus) {
  Desktop d;
  TestBox w;
  w.create(GO_REGION);
  TestLeaf a, b;
  d += w;
  w += a.create();
  w += b.create();
  // The focus checks below need a current desktop; deactivating it at the end clears both the
  // desktop and the keyboard pointer.
  d.activate();
  b.activate();
  EXPECT_EQ(GUI.kb, &b);
  a.hide();
  a.hide();  // no-op
  a.show();
  EXPECT_EQ(GUI.kb, &b);  // show never moves the focus
  TestLeaf none;
  none.show();
  // An object that was never created stays invisible even when asked to show.
  EXPECT_FALSE(none.visible);
  b.hide();  // the focus goes to the nearest focusable ancestor
  EXPECT_EQ(GUI.kb, &w);
  b.show();
  b.activate();
  b.del();  // deleting the focus holder
  // Deleting the focus holder acts like hiding it: the region takes the keyboard, and the child
  // also leaves the list.
  EXPECT_EQ(GUI.kb, &w);
  EXPECT_EQ(w.childNum(), 1);
  d.deactivate();
  EXPECT_EQ(GUI.desktop, nullptr);
  EXPECT_EQ(GUI.kb, nullptr);
  GuiObj *wheel = nullptr;
  // A desktop that is no longer current is not hit anywhere, even at its centre.
  EXPECT_EQ(d.test(GuiPC(), Vec2(0, 0), wheel), nullptr);
}

// The top left corner (1, 4) stays fixed while the right and bottom edges move. size(-1, 2) clamps
// the width to 0 and puts the bottom at 4 - 2 = 2. resize(-5, -5) would make the height 2 - 5, so
// it clamps to 0 and the bottom rises to 4. resize(2, 1) then grows from zero to x 3 and y 3.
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
  // Removing l[0] shifts the later children down one place. A plain forward index would then step
  // past l[3], and a plain restart would update l[1] and l[2] again; a count of 1 for each rules
  // out both.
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
  d.activate();
  TestLeaf a, b, c;
  d += a.create();
  d += b.create(GO_TEXT);  // never takes the keyboard
  d += c.create();
  c.activate();
  // The second argument chooses the direction. Forward from the last child wraps to a, and
  // backward from a wraps to c, passing over the text both times.
  EXPECT_TRUE(d.list.switchKb(&c, true));
  EXPECT_EQ(GUI.kb, &a);
  EXPECT_TRUE(d.list.switchKb(&a, false));
  EXPECT_EQ(GUI.kb, &c);
  a.disabledSet(true);
  // With a disabled and b a text, c is the only candidate left, so the call reports failure and
  // the focus stays where it was.
  EXPECT_FALSE(d.list.switchKb(&c, true));
  EXPECT_EQ(GUI.kb, &c);
}

// A widget whose own test reaches half a unit beyond its rect on every side, clip or not (a
// resizable window's grab border), and claims the wheel there.
struct TestGrabber : TestLeaf {
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override {
    if (!visible || !gpc.visible) return nullptr;
    Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
    // The rect (5, 5) to (6, 6) of the tests becomes 4.5 to 6.5, so a point at 4.6 hits and one at
    // 4.4 misses. The strict comparisons below let the edge itself count.
    r.extend(0.5f);
    if (pos.x < r.min.x || pos.x > r.max.x || pos.y < r.min.y || pos.y > r.max.y) return nullptr;
    mouse_wheel = this;
    return this;
  }
};

// A covers 0 to 2 and B, added later, covers 1 to 3, so B wins where they overlap. An offset of 1
// moves them to 1 to 3 and 2 to 4, which leaves 1.5 to A alone. A clip ending at 1.2 cuts B down
// to 1 to 1.2, so 1.1 still hits it and 1.5 hits nothing.
TEST_F(GuiObjTest, ListTestFindsTheTopMostChildUnderThePoint) {
  enum Hit { None, A, B, G };
  enum Change { Same, BHidden, BNotCreated };
  const Rect wide(Vec2(-10, -10), Vec2(10, 10));
  const struct {
    Vec2 pos, offset;
    Rect clip;
    Bool visible;
    Change change;
    Hit want;
  } cases[] = {
      {{1.5f, 1.5f}, {0, 0}, wide, true, Same, B},  // the top-most of two
      {{0.5f, 0.5f}, {0, 0}, wide, true, Same, A},
      {{2, 2}, {0, 0}, wide, true, Same, B},
      {{0, 0}, {0, 0}, wide, true, Same, A},  // edges and corners count
      {{3, 3}, {0, 0}, wide, true, Same, B},
      {{3.01f, 3}, {0, 0}, wide, true, Same, None},
      {{4.6f, 4.6f}, {0, 0}, wide, true, Same, G},  // outside its rect, its own test decides
      {{4.4f, 4.4f}, {0, 0}, wide, true, Same, None},
      {{1.5f, 1.5f}, {1, 1}, wide, true, Same, A},  // the rects moved by the offset
      {{0.5f, 0.5f}, {1, 1}, wide, true, Same, None},
      {{5.6f, 5.6f}, {1, 1}, wide, true, Same, G},
      {{1.1f, 1.1f}, {0, 0}, Rect(Vec2(0, 0), Vec2(1.2f, 1.2f)), true, Same, B},  // clipped
      {{1.5f, 1.5f}, {0, 0}, Rect(Vec2(0, 0), Vec2(1.2f, 1.2f)), true, Same, None},
      {{4.6f, 4.6f}, {0, 0}, Rect(Vec2(0, 0), Vec2(1.2f, 1.2f)), true, Same, G},
      {{1.5f, 1.5f}, {0, 0}, wide, false, Same, None},  // nothing under a hidden parent
      {{5.5f, 5.5f}, {0, 0}, wide, false, Same, None},
      {{1.5f, 1.5f}, {0, 0}, wide, true, BHidden, A},
      {{1.5f, 1.5f}, {0, 0}, wide, true, BNotCreated, A},
  };
  for (const auto &c : cases) {
    TestBox box;
    box.create(GO_REGION);
    TestLeaf a, b;
    TestGrabber g;
    box += a.create(GO_CUSTOM, 0, Rect(Vec2(0, 0), Vec2(2, 2)));
    box += b.create(GO_CUSTOM, 0, Rect(Vec2(1, 1), Vec2(3, 3)));
    box += g.create(GO_CUSTOM, 0, Rect(Vec2(5, 5), Vec2(6, 6)));
    if (c.change == BHidden) b.hide();
    // The type is overwritten directly and not through del(), so b stays in the list as an entry
    // the hit test must pass over to reach A.
    if (c.change == BNotCreated) b.type = GO_NONE;
    GuiPC gpc;
    gpc.visible = c.visible, gpc.enabled = true, gpc.offset = c.offset, gpc.clip = gpc.client_rect = c.clip;
    GuiObj *wheel = nullptr;
    // Indexed by the Hit value, so None stands for a null result.
    GuiObj *const objects[] = {nullptr, &a, &b, &g};
    GuiObj *hit = box.list.test(gpc, c.pos, wheel);
    EXPECT_EQ(hit, objects[c.want]) << c.pos.x << ", " << c.pos.y;
    EXPECT_EQ(wheel, c.want == G ? &g : nullptr) << c.pos.x << ", " << c.pos.y;  // the base test leaves the wheel alone
  }
}

// A button whose own test reaches half a unit beyond its rect, as TestGrabber's.
struct TestButtonGrabber : Button {
  // Inherits Button's create and so looks like an ordinary button apart from this override. A list
  // that used the plain rect test for it would miss the point at 4.6.
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override {
    Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
    r.extend(0.5f);
    if (!visible || !gpc.visible || pos.x < r.min.x || pos.x > r.max.x || pos.y < r.min.y || pos.y > r.max.y) return nullptr;
    mouse_wheel = this;
    return this;
  }
};

// The engine's widgets whose hit test is GuiObj's own are tested by the list in place: the list
// answers as each one's own test does (edges, offset, clip, a hidden object, a hidden parent);
// a class derived from one of them with a test of its own is still asked through it.
TEST_F(GuiObjTest, ListTestsPlainWidgetsInPlaceAndAsksDerivedOnes) {
  Button button;
  Text text;
  CheckBox check;
  Progress progress;
  GuiImage image;
  GuiCustom custom;
  TextBox box_text;
  button.create(Str()), text.create(Str()), check.create(), progress.create(), image.create(), custom.create(), box_text.create();
  GuiObj *const widgets[] = {&button, &text, &check, &progress, &image, &custom, &box_text};
  const Rect wide(Vec2(-10, -10), Vec2(10, 10)), small(Vec2(0, 0), Vec2(1.2f, 1.2f));
  const struct {
    Vec2 pos, offset;
    Rect clip;
    Bool visible, hidden;
  } cases[] = {{{1, 1}, {0, 0}, wide, true, false},         {{0, 0}, {0, 0}, wide, true, false},
               {{2, 2}, {0, 0}, wide, true, false},         {{2.01f, 1}, {0, 0}, wide, true, false},
               {{2.5f, 2.5f}, {1, 1}, wide, true, false},   {{0.5f, 0.5f}, {1, 1}, wide, true, false},
               {{1.1f, 1.1f}, {0, 0}, small, true, false},  {{1.5f, 1.5f}, {0, 0}, small, true, false},
               {{1, 1}, {0, 0}, wide, false, false},        {{1, 1}, {0, 0}, wide, true, true}};
  // Guards against a hollow pass: two null answers also agree, so the hits are counted as well.
  Int hits = 0;
  for (GuiObj *w : widgets) {
    TestBox box;
    box.create(GO_REGION);
    w->rectSet(Rect(Vec2(0, 0), Vec2(2, 2)));
    box += *w;
    for (const auto &c : cases) {
      GuiPC gpc;
      gpc.visible = c.visible, gpc.enabled = true, gpc.offset = c.offset, gpc.clip = gpc.client_rect = c.clip;
      if (c.hidden) w->hide();
      GuiObj *own_wheel = nullptr, *wheel = nullptr;
      // The widget's own answer is the reference, and the list must return the same object and the
      // same wheel claim.
      GuiObj *own = w->test(gpc, c.pos, own_wheel);
      EXPECT_EQ(box.list.test(gpc, c.pos, wheel), own) << Int(w->type) << ": " << c.pos.x << ", " << c.pos.y;
      EXPECT_EQ(wheel, own_wheel);
      hits += own != nullptr;
      // Undoes the hiding of the last case and does nothing after the others.
      w->show();
    }
    // Taken out before the box is destroyed, as the box's destructor deletes what is still in its
    // list.
    box -= *w;
  }
  // Five of the ten points hit for each widget: the middle, two corners, 2.5 inside the rect moved
  // to 1 to 3, and 1.1 inside the clip.
  EXPECT_EQ(hits, 7 * 5);
  TestBox box;
  box.create(GO_REGION);
  TestButtonGrabber grabber;
  grabber.create(Str());
  grabber.rectSet(Rect(Vec2(5, 5), Vec2(6, 6)));
  box += grabber;
  GuiPC gpc;
  gpc.visible = gpc.enabled = true, gpc.clip = gpc.client_rect = wide;
  GuiObj *wheel = nullptr;
  EXPECT_EQ(box.list.test(gpc, Vec2(4.6f, 4.6f), wheel), &grabber) << "outside its rect, its own test decides";
  EXPECT_EQ(wheel, &grabber);
}

TEST_F(GuiObjTest, OnlyTheCurrentDesktopIsDrawnUpdatedAndHit) {
  Desktop one, two;
  TestLeaf a, b;
  one += a.create(GO_CUSTOM, 0, Rect(Vec2(0, 0), Vec2(1, 1)));
  two += b.create(GO_CUSTOM, 0, Rect(Vec2(0, 0), Vec2(1, 1)));
  one.activate();
  // Both desktops get the same calls; the one that isn't current must ignore them and not pass
  // them on to its children.
  for (Desktop *d : {&one, &two}) d->update(GuiPC()), d->draw(GuiPC());
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(a.draws, 1);
  EXPECT_EQ(b.updates, 0);
  EXPECT_EQ(b.draws, 0);
  GuiObj *wheel = nullptr;
  EXPECT_EQ(two.test(GuiPC(), Vec2(0.5f, 0.5f), wheel), nullptr);
  EXPECT_EQ(one.test(GuiPC(), Vec2(0.5f, 0.5f), wheel), &a);
  // The leaf was hit but left the wheel alone, so the desktop claims it.
  EXPECT_EQ(wheel, &one);
  // Reset, so that the second claim can't be a leftover of the first.
  wheel = nullptr;
  EXPECT_EQ(one.test(GuiPC(), Vec2(-0.5f, -0.5f), wheel), &one);  // over no child
  EXPECT_EQ(wheel, &one);
}

// Leaves 0 to 3 share level 0 and leaf 4 has level 1. A move goes step by step and stops at a
// sibling of another level: leaf 0 sent above leaf 4 passes 1, 2 and 3 and ends just below it. A
// target under another parent, or one already on the right side, changes nothing.
TEST_F(GuiObjTest, MoveAboveAndBelowStepTowardsASiblingWithinTheirKey) {
  enum Op { Above, Below };
  const struct {
    int mover;
    Op op;
    int target;  // -1: an object of another parent
    std::vector<int> order;
  } cases[] = {
      {0, Above, 2, {1, 2, 0, 3, 4}},
      {3, Below, 1, {0, 3, 1, 2, 4}},
      {0, Above, 4, {1, 2, 3, 0, 4}},  // stops below the first sibling of a greater key
      {4, Below, 0, {0, 1, 2, 3, 4}},  // the previous sibling's key is smaller: stays
      {2, Above, 0, {0, 1, 2, 3, 4}},  // already above
      {1, Below, 3, {0, 1, 2, 3, 4}},  // already below
      {1, Above, 1, {0, 1, 2, 3, 4}},
      {1, Above, -1, {0, 1, 2, 3, 4}},
  };
  for (const auto &c : cases) {
    TestBox box, other;
    box.create(GO_REGION);
    other.create(GO_REGION);
    TestLeaf leaves[5], stranger;
    for (int i = 0; i < 5; i++) box += leaves[i].create(GO_CUSTOM, i == 4 ? 1 : 0);
    other += stranger.create();
    GuiObj &target = c.target < 0 ? static_cast<GuiObj &>(stranger) : leaves[c.target];
    if (c.op == Above)
      leaves[c.mover].moveAbove(target);
    else
      leaves[c.mover].moveBelow(target);
    std::vector<GuiObj *> want;
    for (int i : c.order) want.push_back(&leaves[i]);
    // The pointer difference gives the row's index in the table.
    EXPECT_EQ(ChildOrder(box), want) << "case " << &c - cases;
  }
}

// The lower widget covers (0, 0) to (1, 1). Merely touching an edge counts as overlap, while a
// sibling of a higher level doesn't count even when it covers the whole rect.
TEST_F(GuiObjTest, ObscuredByAVisibleOverlappingSiblingAboveOfNoGreaterKey) {
  const struct {
    Rect above;
    Bool visible;
    Byte level;
    Bool obscured;
  } cases[] = {
      {Rect(Vec2(0.5f, 0.5f), Vec2(2, 2)), true, 0, true},
      {Rect(Vec2(1, 0), Vec2(2, 1)), true, 0, true},  // touching the right edge
      {Rect(Vec2(0, -1), Vec2(1, 0)), true, 0, true},  // touching the bottom edge
      {Rect(Vec2(1.5f, 0), Vec2(2, 1)), true, 0, false},
      {Rect(Vec2(0, 0), Vec2(1, 1)), false, 0, false},
      {Rect(Vec2(0, 0), Vec2(1, 1)), true, 1, false},
  };
  for (const auto &c : cases) {
    TestBox box;
    box.create(GO_REGION);
    TestLeaf below, above, apart;
    box += below.create(GO_CUSTOM, 0, Rect(Vec2(0, 0), Vec2(1, 1)));
    box += above.create(GO_CUSTOM, c.level, c.above);
    above.visible = c.visible;
    EXPECT_EQ(below.obscured(), c.obscured) << "case " << &c - cases;
    EXPECT_FALSE(above.obscured()) << "case " << &c - cases;  // nothing above it
  }
  TestLeaf alone;
  // Without a parent there are no siblings to cover it.
  EXPECT_FALSE(alone.create().obscured());
}

TEST_F(GuiObjTest, WindowsOnTheParentChainComeToTheTopOfTheirLevel) {
  Desktop d;
  d.activate();
  TestLeaf low, x, y;
  TestBox w1, w2, w3, inner1, inner2, region;
  d += low.create();
  for (TestBox *w : {&w1, &w2, &w3}) d += w->create(GO_WINDOW, 1);
  w1 += inner1.create(GO_WINDOW, 1);
  w1 += inner2.create(GO_WINDOW, 1);
  inner1 += region.create(GO_REGION);
  region += x.create();
  // The walk goes from x through region and inner1 to w1 and raises each window within its own
  // parent: inner1 passes inner2, and w1 passes w2 and w3. The leaf low stays first because its
  // level is lower.
  x.windowsToTop();
  EXPECT_EQ(ChildOrder(d), (std::vector<GuiObj *>{&low, &w2, &w3, &w1}));
  EXPECT_EQ(ChildOrder(w1), (std::vector<GuiObj *>{&inner2, &inner1}));
  w2 += y.create();
  y.activate();  // activation brings its windows to the front too
  EXPECT_EQ(ChildOrder(d), (std::vector<GuiObj *>{&low, &w3, &w1, &w2}));
  EXPECT_EQ(GUI.kb, &y);
  // The current window is the one on the focused leaf's parent chain.
  EXPECT_EQ(GUI.window, &w2);
}

// Each position is the parent's client corner on screen plus the child's top left corner. The
// window's client corner is (-0.625, 0.625); adding the region's (0.125, -0.125) gives (-0.5,
// 0.5). The region's client corner is then (-0.375, 0.375), and x lands at that plus its own
// (0.25, -0.25) plus the scroll (-0.0625, 0.125), which is (-0.1875, 0.25).
TEST_F(GuiObjTest, ClientAreasPlaceChildrenOnScreen) {
  Desktop d;
  TestFrame window, region, menu;
  TestBox tab;
  TestLeaf x, y, z;
  d += window.create(GO_WINDOW, Rect(Vec2(-0.75f, -0.5f), Vec2(0.5f, 0.75f)), Rect(Vec2(-0.625f, -0.375f), Vec2(0.375f, 0.625f)), 1);
  window += region.create(GO_REGION, Rect(Vec2(0.125f, -0.875f), Vec2(0.875f, -0.125f)), Rect(Vec2(0.25f, -0.75f), Vec2(0.75f, -0.25f)));
  region.scroll = Vec2(-0.0625f, 0.125f);
  region += x.create(GO_CUSTOM, 0, Rect(Vec2(0.25f, -0.5f), Vec2(0.5f, -0.25f)));
  // A menu's client area lies on screen: the walk stops there.
  window += menu.create(GO_MENU, Rect(Vec2(0, 0), Vec2(0.5f, 0.5f)), Rect(Vec2(0.0625f, 0.0625f), Vec2(0.4375f, 0.4375f)));
  menu += y.create(GO_CUSTOM, 0, Rect(Vec2(0.125f, -0.25f), Vec2(0.25f, -0.125f)));
  // A tab adds nothing and offers its parent's client area.
  region += tab.create(GO_TAB, 0, Rect(Vec2(0, -0.125f), Vec2(0.125f, 0)));
  tab += z.create(GO_CUSTOM, 0, Rect(Vec2(0.125f, -0.25f), Vec2(0.25f, -0.125f)));

  ExpectVec(window.clientOffset(), Vec2(0.125f, -0.125f), "window client offset");
  ExpectVec(window.clientSize(), Vec2(1, 1), "window client size");
  ExpectRect(window.localClientRect(), Rect(Vec2(0, -1), Vec2(1, 0)), "window local client");
  ExpectVec(window.screenPos(), Vec2(-0.75f, 0.75f), "window on screen");
  ExpectVec(region.screenPos(), Vec2(-0.5f, 0.5f), "region on screen");
  ExpectVec(region.clientScreenPos(), Vec2(-0.375f, 0.375f), "region client on screen");
  ExpectRect(region.clientScreenRect(), Rect(Vec2(-0.375f, -0.125f), Vec2(0.125f, 0.375f)), "region client rect on screen");
  ExpectVec(x.screenPos(), Vec2(-0.1875f, 0.25f), "leaf in the scrolled region");
  ExpectRect(x.screenRect(), Rect(Vec2(-0.1875f, 0), Vec2(0.0625f, 0.25f)), "leaf rect on screen");
  ExpectVec(x.clientOffset(), Vec2(0, 0), "a leaf has no client offset");
  ExpectVec(x.clientSize(), Vec2(0.25f, 0.25f), "a leaf's client is its rect");
  ExpectRect(x.localClientRect(), Rect(Vec2(0, -0.25f), Vec2(0.25f, 0)), "a leaf offers its own size");
  // Only the menu's client corner (0.0625, 0.4375) and the leaf's (0.125, -0.125) are added; the
  // window that holds the menu contributes nothing.
  ExpectVec(y.screenPos(), Vec2(0.1875f, 0.3125f), "leaf in a menu");
  ExpectRect(tab.localClientRect(), Rect(Vec2(0, -0.5f), Vec2(0.5f, 0)), "a tab offers its parent's client");
  ExpectVec(z.screenPos(), Vec2(-0.3125f, 0.375f), "leaf in a tab");
  ExpectRect(d.localClientRect(), d.rect, "a desktop offers its screen rect");
  // A children's notice carries the client area's size.
  region.rectSet(Rect(Vec2(0, -1), Vec2(1, 0)));
  // The region's rect is now 1 by 1, but its client area is still 0.5 by 0.5, and that smaller
  // size is what the tab is told.
  ExpectRect(tab.last_new, Rect(Vec2(0, -0.5f), Vec2(0.5f, 0)), "the client told to a child");
}

TEST_F(GuiObjTest, CopyRunsTheMostDerivedClassBothShare) {
  TestLeaf leaf;
  TestBox box;
  Desktop desk;
  leaf.create(GO_CUSTOM, 2, Rect(Vec2(0, 0), Vec2(1, 1)));
  // Values that the box doesn't share, so the checks can see them overwritten by the box's empty
  // description and zero user value.
  leaf.mark = 7, leaf.user = 9, leaf.desc = u"leaf";
  box.create(GO_REGION, 3, Rect(Vec2(1, 1), Vec2(2, 2)));
  box.mark = 5, box.disabled = true;
  // Assigning through GuiObj references hides the real types from the call, so the class to copy
  // as has to be found at run time.
  GuiObj &as_box = box, &as_leaf = leaf, &as_desk = desk;

  as_leaf = as_box;  // shared class: TestLeaf
  EXPECT_EQ(leaf.type, GO_REGION);
  EXPECT_EQ(leaf.mark, 5);
  EXPECT_EQ(leaf.base_level, 3);
  EXPECT_TRUE(leaf.disabled);
  EXPECT_EQ(leaf.user, 0u);
  EXPECT_EQ(XNTest::Chars(leaf.desc), u"");
  EXPECT_EQ(leaf.rect.min.x, 1.f);

  // Kept to show that the failed copy below leaves the desktop's rect alone too.
  const Rect screen = desk.rect;
  as_desk = as_leaf;  // no shared class that copies: nothing
  EXPECT_EQ(desk.type, GO_DESKTOP);
  EXPECT_EQ(desk.base_level, 0);
  EXPECT_EQ(desk.rect.max.x, screen.max.x);
  as_leaf = as_desk;
  EXPECT_EQ(leaf.type, GO_REGION);

  // Desktop to desktop: the target's children go, the source's stay and are not copied.
  Desktop src;
  TestLeaf a, b;
  desk += a.create();
  src += b.create();
  src.desc = u"second", src.disabled = true;
  GuiObj &as_src = src;
  as_desk = as_src;
  EXPECT_EQ(desk.type, GO_DESKTOP);
  EXPECT_EQ(desk.childNum(), 0);
  // The target's old child is deleted, not just detached: it has lost both its parent and its
  // type.
  EXPECT_EQ(a.parent, nullptr);
  EXPECT_EQ(a.type, GO_NONE);
  EXPECT_EQ(XNTest::Chars(desk.desc), u"second");
  EXPECT_TRUE(desk.disabled);
  EXPECT_EQ(src.childNum(), 1);
  // Must be caught before the target is cleared, or the desktop would delete itself while copying.
  as_desk = as_desk;  // itself: nothing
  EXPECT_EQ(desk.type, GO_DESKTOP);
  src.del();
  // Copying a deleted source deletes the target, so no half-filled desktop is left behind.
  desk = src;  // from a desktop not created: deleted
  EXPECT_EQ(desk.type, GO_NONE);
  EXPECT_FALSE(desk.visible);
}

TEST_F(GuiObjDisplayTest, EveryDesktopSpansTheScreenAfterTheDisplaySizeChanged) {
  // These desktops belong to the global GUI and neither is activated, so the size change has to
  // reach desktops that aren't current too.
  Desktop &first = GUI.desktops.New(), &second = GUI.desktops.New();
  const Rect before = first.rect;
  ExpectRect(before, Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)), "a new desktop spans the screen");
  TestLeaf child;
  second += child.create();
  // Adding the child already sent it a notice; clearing the count leaves just the one from the
  // size change.
  child.client_changes = 0;
  const XNTest::SavedView saved(1, 1);  // the view the size change applies goes back at the end
  D.scale(0.5f);  // the screen twice as many units across
  ASSERT_EQ(D.w, 2 * before.max.x);
  const Rect screen(Vec2(-D.w, -D.h), Vec2(D.w, D.h));
  ExpectRect(first.rect, screen, "first desktop");
  ExpectRect(second.rect, screen, "second desktop");
  EXPECT_EQ(child.client_changes, 1);
  ExpectRect(child.last_old, before, "the old client told to a child");
  ExpectRect(child.last_new, screen, "the new client told to a child");
  D.scale(1);
  ExpectRect(first.rect, before, "first desktop back");
  ExpectRect(second.rect, before, "second desktop back");
  // The desktops would outlive the test inside the global GUI, so they are deleted here, while the
  // local child still exists.
  GUI.desktops.del();
}
