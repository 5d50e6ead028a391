// The Region: the content size following its children, the bars and corner button it shows, the
// corner button's pan, the touch seam's answers and its file forms (its scrolled drawing and hits:
// RegionGlTest.cpp).
#include "gui/Region.h"

#include <gtest/gtest.h>

#include "gui/Desktop.h"
#include "gui/Gui.h"
#include "gui/List.h"
#include "gui/ListColumn.h"
#include "input/GuiTouch.h"
#include "input/Mouse.h"
#include "support/MemoryDisplay.h"
#include "support/WidgetFiles.h"

using namespace XN;
using XNTest::ByteWriter;

namespace {
class RegionTest : public XNTest::MemoryDisplay {
 protected:
  void SetUp() override {
    MemoryDisplay::SetUp();
    ASSERT_TRUE(GUI.desktop);
    region.create();
    region.rectSet(Square);
    *GUI.desktop += region;
  }
  void TearDown() override {
    for (Button &b : child) b.del();
    region.del();
    for (Byte &s : Ms.buttonState) s = 0;
    Ms.deltaRaw = Vec2(0, 0);
    GUI.ms = GUI.wheel = nullptr;
    GUI.calls.del();
    MemoryDisplay::TearDown();
  }
  // Child i of the region over r.
  Button &add(Int i, const Rect &r) {
    child[i].create(Str());
    child[i].rectSet(r);
    region += child[i];
    return child[i];
  }
  static GuiPC Screen() { return static_cast<Desktop *>(GUI.desktop)->context(); }
  static Flt Width(const Rect &r) { return r.max.x - r.min.x; }

  static inline const Rect Square{Vec2(0, 0), Vec2(0.4f, 0.4f)};
  Region region;
  Button child[2];
};
}  // namespace

// A list in the region: a column of width -2 takes the region's width less its vertical bar,
// whether the bar shows or not (rows added later must not squeeze the column), and -3 the
// larger of that and the column's data.
namespace {
struct RegionListRow {
  Str name;
};
}  // namespace

TEST_F(RegionTest, FillColumnOfAListLeavesTheSlideBar) {
  RegionListRow rows[40];
  List<RegionListRow> list;
  list.create();
  region += list;
  const ListColumn column(&RegionListRow::name, -2, u"Name");
  list.setColumns(&column, 1).setData(rows, 2);
  EXPECT_FALSE(region.slidebar[1].visible);
  EXPECT_NEAR(list.columnWidth(0), 0.4f - region.slidebar_size, 1e-6f);
  list.setData(rows, 40);
  EXPECT_TRUE(region.slidebar[1].visible) << "the rows are taller than the region";
  EXPECT_NEAR(list.columnWidth(0), 0.35f, 1e-6f);
  region.slidebar_size = 0.1f;
  list.columnWidthSet(0, -3);
  EXPECT_NEAR(list.columnWidth(0), 0.3f, 1e-6f) << "the data are narrower (no text style)";
  list.del();
}

// A child taller than the region brings the vertical bar alone (a list in it sizes its columns
// to the width less the bar); one wider and taller both bars and the corner button, the
// horizontal bar ending at the client's right edge.
TEST_F(RegionTest, BarsFollowTheContent) {
  add(0, Rect(Vec2(0, -0.5f), Vec2(0.3f, 0)));
  EXPECT_FLOAT_EQ(region.contentSize().y, 0.5f);
  EXPECT_TRUE(region.slidebar[1].visible);
  EXPECT_FALSE(region.slidebar[0].visible);
  EXPECT_FALSE(region.view.visible);
  EXPECT_NEAR(Width(region.client), 0.35f, 1e-6f);
  EXPECT_NEAR(region.slidebar[1].rect.min.x, 0.35f, 1e-6f);
  EXPECT_NEAR(ListParentWidth(region), 0.35f, 1e-6f) << "what a list in it offers its columns";

  child[0].rectSet(Rect(Vec2(0, -0.6f), Vec2(0.6f, 0)));
  EXPECT_TRUE(region.slidebar[0].visible && region.slidebar[1].visible && region.view.visible);
  EXPECT_NEAR(region.client.min.y, 0.05f, 1e-6f);
  EXPECT_NEAR(region.slidebar[0].rect.max.x, region.client.max.x, 1e-6f);
  EXPECT_NEAR(region.view.rect.min.x, 0.35f, 1e-6f);
  EXPECT_NEAR(region.view.rect.max.y, 0.05f, 1e-6f);
  EXPECT_FLOAT_EQ(region.slidebar[1].visible_length, 0.35f);

  // A child only wider than the region: the horizontal bar takes room, then the height no longer fits.
  child[0].rectSet(Rect(Vec2(0, -0.38f), Vec2(0.6f, 0)));
  EXPECT_TRUE(region.slidebar[0].visible && region.slidebar[1].visible);
}

// The width is recomputed in full when the child that defined it moves inward or leaves; a
// hidden child does not count.
TEST_F(RegionTest, ContentShrinksToTheChildren) {
  add(0, Rect(Vec2(0, -0.1f), Vec2(0.6f, 0)));
  add(1, Rect(Vec2(0, -0.7f), Vec2(0.3f, -0.1f)));
  EXPECT_FLOAT_EQ(region.contentSize().x, 0.6f);
  EXPECT_FLOAT_EQ(region.contentSize().y, 0.7f);
  child[0].rectSet(Rect(Vec2(0, -0.1f), Vec2(0.5f, 0)));
  EXPECT_FLOAT_EQ(region.contentSize().x, 0.5f);
  child[0].rectSet(Rect(Vec2(0, -0.1f), Vec2(0.2f, 0)));
  EXPECT_FLOAT_EQ(region.contentSize().x, 0.3f);
  child[1].hide();
  EXPECT_FLOAT_EQ(region.contentSize().x, 0.2f);
  EXPECT_FLOAT_EQ(region.contentSize().y, 0.1f);
  child[1].show();
  region -= child[1];
  EXPECT_FLOAT_EQ(region.contentSize().y, 0.1f);
  EXPECT_EQ(child[1].parent, nullptr);
  // Through the object base (as a child's del does) the content follows alike.
  GuiObj &base = region;
  base += child[1];
  EXPECT_FLOAT_EQ(region.contentSize().y, 0.7f);
  child[1].del();
  EXPECT_FLOAT_EQ(region.contentSize().y, 0.1f);
}

// Dragging the corner button 0.01 right and 0.01 down pans the content 0.02 each way.
TEST_F(RegionTest, CornerButtonPans) {
  add(0, Rect(Vec2(0, -2), Vec2(2, 0)));
  ASSERT_TRUE(region.view.visible);
  GUI.ms = &region.view;
  Ms.buttonState[0] = 1;
  Ms.deltaRaw = Vec2(0.01f, -0.01f);
  region.update(Screen());
  EXPECT_NEAR(region.slidebar[0].offset, 0.02f, 1e-6f);
  EXPECT_NEAR(region.slidebar[1].offset, 0.02f, 1e-6f);
}

// What touches ask: the scrolling region around a child (none while nothing scrolls), its bars
// and corner button, and scrolling its bars.
TEST_F(RegionTest, TouchAnswers) {
  GuiTouchCalls &gui = GuiTouch();
  Button &b = add(0, Rect(Vec2(0, -0.3f), Vec2(0.2f, 0)));
  EXPECT_EQ(gui.scrollRegion(&b), nullptr);
  b.rectSet(Rect(Vec2(0, -1), Vec2(0.2f, 0)));
  EXPECT_EQ(gui.scrollRegion(&b), &region);
  EXPECT_EQ(gui.scrollRegion(GUI.desktop), nullptr);
  EXPECT_TRUE(gui.inSlideBar(&region, &region.slidebar[1].button[0], 1));
  EXPECT_FALSE(gui.inSlideBar(&region, &region.slidebar[1].button[0], 0));
  EXPECT_FALSE(gui.inSlideBar(&region, &b, 1));
  EXPECT_TRUE(gui.isCornerButton(&region, &region.view));
  EXPECT_FALSE(gui.isCornerButton(&b, &region.view)) << "not a region";
  EXPECT_EQ(gui.type(&region.slidebar[0]), GO_SLIDEBAR);
  gui.scroll(&region, 1, 0.25f, true);
  EXPECT_FLOAT_EQ(region.slidebar[1].offset, 0.25f);
}

// Versions 0 to 3 read, the written form reads back, 4 fails; a copy takes the parts.
TEST_F(RegionTest, FormsAndCopy) {
  const XNTest::Bytes parts = XNTest::Written([&](File &f) {
    if (!region.view.save(f, Str())) return false;
    return region.slidebar[0].save(f, Str()) && region.slidebar[1].save(f, Str());
  });
  ByteWriter v1 = XNTest::GuiObjBlockBytes().varuint(1).byte(0).flts({0.04f, 0, 0, 1, 1}).bytes(parts).str32("x");
  Region loaded;
  ASSERT_TRUE(XNTest::LoadWidget(loaded, v1.b));
  EXPECT_FALSE(loaded.show_focus);
  EXPECT_EQ(loaded.slidebar_size, 0.04f);
  EXPECT_EQ(loaded.client.max.x, 1);
  EXPECT_EQ(loaded.view.skin_kind, 3);
  EXPECT_EQ(loaded.slidebar[1].parent, &loaded);
  v1.b.resize(v1.b.size() - 3);  // inside the dropped string's length
  EXPECT_FALSE(XNTest::LoadWidget(loaded, v1.b));
  EXPECT_EQ(loaded.type, GO_NONE);

  add(0, Rect(Vec2(0, -1), Vec2(0.2f, 0)));
  Region again;
  XNTest::CheckSavedForm(region, again, 4);
  EXPECT_EQ(again.client.max.x, region.client.max.x);
  EXPECT_FLOAT_EQ(again.slidebar[1].length, 1);
  EXPECT_EQ(again.childNum(), 0) << "children are stored apart";

  Region copy;
  copy = region;
  EXPECT_EQ(copy.type, GO_REGION);
  EXPECT_EQ(copy.slidebar[1].parent, &copy);
  EXPECT_EQ(copy.slidebar[1].button[0].parent, &copy.slidebar[1]);
  EXPECT_EQ(copy.childNum(), 0);
}
