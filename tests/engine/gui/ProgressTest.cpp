// The Progress bar: its value setters, the text of its modes, its pixels on llvmpipe and its
// file forms.
#include "gui/Progress.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/GuiSkin.h"
#include "math/ColorConstants.h"
#include "support/GuiObjGl.h"
#include "support/StrText.h"
#include "support/WidgetFiles.h"

using namespace XN;
using XNTest::ByteWriter;

// Fractions and ratios clamp to 0..1; a total of 0 or less gives 0.
TEST(Progress, Setters) {
  Progress bar;
  bar.create();
  EXPECT_EQ(bar.type, GO_PROGRESS);
  EXPECT_EQ(bar.rect.max.x, 0.4f);
  struct Case {
    Long done, total;
    Flt expected;
  };
  const Case cases[] = {{3, 0, 0}, {5, 4, 1}, {1, 4, 0.25f}, {-1, 4, 0}, {1, -4, 0}, {Long(1) << 40, Long(1) << 41, 0.5f}};
  for (const Case &c : cases) {
    bar.set(0.5f);
    bar.set(c.done, c.total);
    EXPECT_EQ(bar.progress, c.expected) << c.done << "/" << c.total;
  }
  bar.set(Int(3), Int(0));
  EXPECT_EQ(bar.progress, 0);
  bar.set(-2.5f);
  EXPECT_EQ(bar.progress, 0);
  bar.set(7.0f);
  EXPECT_EQ(bar.progress, 1);
  bar.clear();
  EXPECT_EQ(bar.progress, 0);
}

// Mode 1 writes the rounded percentage, other modes the fraction with 3 decimals, mode 0 none.
TEST(Progress, Text) {
  struct Case {
    Byte mode;
    Flt value;
    const char16_t *text;
  };
  const Case cases[] = {{1, 0.125f, u"13%"}, {1, 0.004f, u"0%"}, {1, 1, u"100%"}, {2, 0.125f, u"0.125"}, {0, 0.5f, u""}};
  for (const Case &c : cases) {
    Progress bar;
    bar.create(c.mode).set(c.value);
    EXPECT_EQ(XNTest::Chars(bar.text()), c.text) << int(c.mode) << " " << c.value;
  }
}

namespace {
constexpr Int BarTarget = 64;

class ProgressGl : public XNTest::GuiObjGl {
 protected:
  ProgressGl() : GuiObjGl(BarTarget) {}
  void TearDown() override {
    bar.del();
    GuiObjGl::TearDown();
  }
  std::vector<Color> drawn() { return drawnAlone(bar); }
  GuiSkin skin;
  Progress bar;
};
}  // namespace

// Without pictures: at 0 only the background colour shows; at 0.5 the left half has the bar's
// colour; a bar higher than wide fills from the bottom.
TEST_F(ProgressGl, BackgroundAndBar) {
  skin.progress.background_color = Color(255, 0, 0, 255);
  skin.progress.progress_color = Color(0, 0, 255, 255);
  bar.create();
  bar.skin = &skin;
  bar.rect = Rect(Vec2(-1, -0.5f), Vec2(1, 0.5f));
  std::vector<Color> p = drawn();
  for (Int x : {1, BarTarget / 4, BarTarget - 2}) EXPECT_EQ(at(p, x, BarTarget / 2), Color(255, 0, 0, 255)) << x;
  EXPECT_EQ(at(p, BarTarget / 2, 2).a, 0) << "above the bar";
  bar.set(0.5f);
  p = drawn();
  EXPECT_EQ(at(p, BarTarget / 4, BarTarget / 2), Color(0, 0, 255, 255));
  EXPECT_EQ(at(p, BarTarget * 3 / 4, BarTarget / 2), Color(255, 0, 0, 255));
  bar.rect = Rect(Vec2(-0.5f, -1), Vec2(0.5f, 1));
  p = drawn();
  EXPECT_EQ(at(p, BarTarget / 2, BarTarget * 3 / 4), Color(0, 0, 255, 255)) << "the lower half";
  EXPECT_EQ(at(p, BarTarget / 2, BarTarget / 4), Color(255, 0, 0, 255));
  bar.skin.clear();
}

// The older forms each skip their own bytes and drop their strings; the written one reads back.
TEST(ProgressFile, Forms) {
  struct Case {
    UInt version;
    Int skipped;
  };
  for (const Case &c : {Case{0, 8}, Case{1, 12}, Case{2, 13}, Case{3, 13}}) {
    SCOPED_TRACE(c.version);
    ByteWriter w = XNTest::GuiObjBlockBytes().varuint(c.version).byte(1);
    w.b.resize(w.b.size() + size_t(c.skipped), 7);
    w.flt(1.5f);
    const size_t progress_end = w.b.size();
    if (c.version >= 2) w.str32("a").str32("b");
    else if (c.version == 1) w.u32(1).raw("a", 2).u32(1).raw("b", 2);
    else w.u32(1).raw("a", 2);
    Progress bar;
    ASSERT_TRUE(XNTest::LoadWidget(bar, w.b));
    EXPECT_EQ(bar.type, GO_PROGRESS);
    EXPECT_EQ(bar.text_mode, 1);
    EXPECT_EQ(bar.progress, 1.5f) << "not clamped";
    w.b.resize(progress_end - 1);
    EXPECT_FALSE(XNTest::LoadWidget(bar, w.b));
  }
  Progress saved, loaded;
  saved.create(2).set(0.25f);
  XNTest::CheckSavedForm(saved, loaded, 5);
  EXPECT_EQ(loaded.text_mode, 2);
  EXPECT_EQ(loaded.progress, 0.25f);
}
