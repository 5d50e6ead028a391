// Line drawing on the memory device: where glyph quads go for the spacing modes and alignments,
// which characters draw, and what DrawText draws with the GUI skin.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "engine/image/MemoryDeviceScope.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextDraw.h"
#include "gui/TextStyle.h"
#include "support/TestFont.h"

using namespace XN;

namespace {
// The left x of each 2-D quad drawn.
std::vector<Flt> QuadLefts(const XNTest::RecordingVtxInd &rec) {
  std::vector<Flt> lefts;
  for (const std::vector<Vec2> &q : rec.quads2D) lefts.push_back(std::min({q[0].x, q[1].x, q[2].x, q[3].x}));
  return lefts;
}
}  // namespace

TEST(TextDraw, GlyphPlacesBySpacingAndAlignment) {
  XNTest::MemoryDeviceScope scope;
  XNTest::RecordingVtxInd rec;
  Font font;
  // 'A' 4 wide (right profile 1), 'B' 3 wide (left 2), ' ' 2 wide, '?' 5 wide: the fallback.
  XNTest::MakeTestFont(font, {{'A', 4, 0, 1}, {'B', 3, 2, 0}, {' ', 2, 255, 255}, {'?', 5, 0, 0}});
  TextStyle style = XNTest::UnitTextStyle(font);
  struct Case {
    const char *name;
    Int spacing;
    Flt gap, align_x;
    const char16_t *text;
    std::vector<Flt> lefts;
  } cases[] = {
      {"kerned", SPACING_KERNED, 0, 1, u"AB", {0, 1}},
      {"width", SPACING_WIDTH, 0, 1, u"AB", {0, 4}},
      {"gap", SPACING_WIDTH, 0.25f, 1, u"AB", {0, 6}},  // 0.25 x size.x between characters
      {"space and fallback", SPACING_WIDTH, 0, 1, u"A Z", {0, 6}},  // the space advances, draws nothing
      // Fixed: every character 2 wide (gap 0.25 x 8), its glyph centred on the cell's middle.
      {"fixed", SPACING_FIXED, 0.25f, 1, u"AB", {1 - 2, 3 - 1.5f}},
      // Centred: the width 4 + 3 - 3 = 4 half to the left.
      {"centred", SPACING_KERNED, 0, 0, u"AB", {-2, -1}},
      {"right", SPACING_KERNED, 0, -1, u"AB", {-4, -3}},
  };
  for (const Case &c : cases) {
    rec.quads2D.clear();
    style.spacing_mode = c.spacing;
    style.char_gap = c.gap;
    style.alignment.x = c.align_x;
    style.draw(0, 0, reinterpret_cast<CChar *>(c.text));
    EXPECT_EQ(QuadLefts(rec), c.lefts) << c.name;
  }
  // 8-bit text and counts: the same places; a count stops the line.
  style = XNTest::UnitTextStyle(font);
  rec.quads2D.clear();
  style.draw(0, 0, "AB");
  style.drawLine(0, 0, "AB", nullptr, 1, nullptr, 0, 0);
  EXPECT_EQ(QuadLefts(rec), (std::vector<Flt>{0, 1, 0}));
  // A quad spans the padded glyph below the line's top (alignment y -1: the top is y).
  ASSERT_FALSE(rec.quads2D.empty());
  for (const Vec2 &p : rec.quads2D.back()) {
    EXPECT_TRUE(p.x == 0 || p.x == 4);
    EXPECT_TRUE(p.y == 0 || p.y == -8);
  }
}

TEST(TextDraw, DrawTextUsesTheSkinsStyleOrNothing) {
  XNTest::MemoryDeviceScope scope;
  XNTest::RecordingVtxInd rec;
  Font font;
  XNTest::MakeTestFont(font, {{'A', 4, 0, 0}});
  DrawText(0, 0, u"AA");
  GuiSkin skin;
  GUI.skin = &skin;
  DrawText(0, 0, "AA");  // a skin without a default style
  skin.font = &font;
  DrawText(0, 0, u"AA");
  EXPECT_TRUE(rec.quads2D.empty());
  TextStyle style = XNTest::UnitTextStyle(font);
  style.font = nullptr;  // the skin's font stands in
  skin.text_style = &style;
  DrawText(0, 0, u"AA");
  DrawText(0, 0, "A");
  EXPECT_EQ(rec.quads2D.size(), 3u);
  skin.font = nullptr;  // no font at all
  DrawText(0, 0, u"AA");
  EXPECT_EQ(rec.quads2D.size(), 3u);
  EXPECT_EQ(style.textWidth(nullptr, u"AA", -1), 0);
  GUI.skin = nullptr;
}
