#include "gui/Font.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "string/Accents.h"
#include "support/TestFont.h"

using namespace XN;

namespace {
// A font that only records the replacements asked of it.
class RecordingFont : public Font {
 public:
  std::vector<std::tuple<Char, Char, Bool>> calls;
  void replace(Char src, Char dest, Bool copy) override { calls.emplace_back(src, dest, copy); }
};
}  // namespace

TEST(Font, RemoveAccentsReplacesEveryRowFromTheLast) {
  for (Bool copy : {false, true}) {
    RecordingFont font;
    font.removeAccents(copy);
    ASSERT_EQ(font.calls.size(), size_t(Elms(AccentTable)));
    EXPECT_EQ(font.calls.front(), std::make_tuple(u'ẞ', u'S', copy));
    EXPECT_EQ(font.calls[1], std::make_tuple(u'ż', u'z', copy));
    EXPECT_EQ(font.calls.back(), std::make_tuple(u'À', u'A', copy));
    for (size_t i = 0; i < font.calls.size(); i++) {
      const AccentRow &row = AccentTable[Elms(AccentTable) - 1 - Int(i)];
      EXPECT_EQ(font.calls[i], std::make_tuple(row.accented, Char(row.base), copy));
    }
  }
}

namespace {
using XNTest::MakeTestFont;
// 'A' 4 wide (right profile 1), 'B' 3 wide (left 2), '1' 4 wide (left 2), U+00E9 4 wide (left 2),
// '_' 2 wide (left 2), then the fallbacks as the case asks.
void MakeKernFont(Font &font, Bool with_fallback) {
  if (with_fallback)
    MakeTestFont(font, {{'A', 4, 0, 1}, {'B', 3, 2, 0}, {'1', 4, 2, 0}, {u'é', 4, 2, 0}, {'_', 2, 2, 0}, {'#', 5, 0, 0}, {'*', 6, 0, 0}},
                 IMAGE_MODE_MEMORY);
  else
    MakeTestFont(font, {{'A', 4, 0, 1}, {'B', 3, 2, 0}, {'1', 4, 2, 0}, {u'é', 4, 2, 0}, {'_', 2, 2, 0}}, IMAGE_MODE_MEMORY);
}
}  // namespace

TEST(Font, FallbackGlyphsInTheirOrderAndCharacterZeroNeverMaps) {
  Font font;
  EXPECT_EQ(font.glyphIndex(Char('A')), -1);  // an empty font maps nothing
  MakeKernFont(font, true);
  // "*" comes before "#" in the fallback order.
  EXPECT_EQ(font.glyphIndex(Char('Z')), 6);
  EXPECT_EQ(font.glyphIndex(Char8('Z')), 6);
  EXPECT_EQ(font.charWidth(Char('Z')), 6);
  EXPECT_EQ(font.glyphIndex(Char(0)), -1);
  EXPECT_EQ(font.glyphIndex(Char8(0)), -1);
  EXPECT_EQ(font.glyphIndex(u'é'), 3);
  EXPECT_EQ(font.glyphIndex(Char8(0xE9)), 3);  // Windows-1252 byte of U+00E9
  // The first glyph of a repeated character wins; "?" outranks "*".
  font.glyphs.addNum(2);
  font.glyphs[7] = font.glyphs[0];
  font.glyphs[7].width = 9;
  font.glyphs[8] = font.glyphs[5];
  font.glyphs[8].chr = '?';
  font.rebuildTables();
  EXPECT_EQ(font.charWidth(Char('A')), 4);
  EXPECT_EQ(font.glyphIndex(Char('Z')), 8);
}

TEST(Font, PairWidthsWithKerning) {
  Font with, without;
  MakeKernFont(with, true);
  MakeKernFont(without, false);
  struct Case {
    const char16_t *pair;
    Int width;
  } cases[] = {
      {u"AB", 4 - 3},      // two letters: the whole amount (1 + 2)
      {u"A1", 4 - 1},      // a letter and a digit: half, toward zero
      {u"A_", 4 - 1},      // '_' counts as not a letter
      {u"Aé", 4 - 3},      // above U+007F counts as a letter
      {u"A", 4},           // nothing follows
      {u"BA", 3},          // the inks touch: nothing to take off
  };
  for (const Case &c : cases) {
    EXPECT_EQ(with.charWidth(reinterpret_cast<CChar *>(c.pair), 2), c.width) << char(c.pair[0]) << char(c.pair[1]);
    EXPECT_EQ(with.charWidth(reinterpret_cast<CChar *>(c.pair), 1), with.charWidth(Char(c.pair[0])));
  }
  // An unknown second character without a fallback: the first's width; with one, the
  // fallback's profile ('#' with left 0 takes 1 off).
  EXPECT_EQ(without.charWidth(u"AZ", 2), 4);
  EXPECT_EQ(with.charWidth(u"AZ", 2), 3);
  EXPECT_EQ(without.charWidth(u"ZA", 2), 0);  // no glyph for the first
  EXPECT_EQ(with.charWidth(u"AB", 3), 0);
  EXPECT_EQ(with.charWidth("AB", 2), 1);  // 8-bit text widens through the code page
  EXPECT_EQ(with.charWidth("A1", 2), 3);
}

TEST(Font, TextWidthBySpacingMode) {
  Font font;
  MakeKernFont(font, false);
  EXPECT_EQ(font.textWidth(0, u"AB1", -1), 0);
  EXPECT_EQ(font.textWidth(1, u"AB1", -1), 4 + 3 + 4);
  EXPECT_EQ(font.textWidth(2, u"AB1", -1), 1 + (3 - 1) + 4);  // B then a digit: half of 2
  EXPECT_EQ(font.textWidth(2, u"AB1", 2), 1 + 3);   // the last counted character plain
  EXPECT_EQ(font.textWidth(2, u"AB", 5), 1 + 3);    // stops at the terminator
  EXPECT_EQ(font.textWidth(2, u"AB", 1), 4);
  EXPECT_EQ(font.textWidth(2, u"AB", 0), 0);
  EXPECT_EQ(font.textWidth(2, "AB1", -1), 1 + (3 - 1) + 4);
}

TEST(Font, ReplaceRepointsOrCopiesGlyphs) {
  Font font;
  MakeKernFont(font, false);
  font.replace(u'é', 'B', false);  // lookups only
  EXPECT_EQ(font.glyphIndex(u'é'), 1);
  EXPECT_EQ(font.glyphIndex(Char8(0xE9)), 1);
  EXPECT_EQ(font.glyphs.elms(), 5);
  font.replace('C', 'A', true);  // copied under 'C', appended
  ASSERT_EQ(font.glyphs.elms(), 6);
  EXPECT_EQ(font.glyphs[5].chr, 'C');
  EXPECT_EQ(font.charWidth(Char('C')), 4);
  EXPECT_EQ(font.glyphIndex(u'é'), 3);  // the rebuild undid the temporary mapping
  font.replace('_', 'Q', true);  // dest without a glyph: src's glyph goes
  EXPECT_EQ(font.glyphs.elms(), 5);
  EXPECT_EQ(font.glyphIndex(Char('_')), -1);
  font.replace('A', 'A', true);
  font.replace(0, 'A', true);
  EXPECT_EQ(font.glyphs.elms(), 5);
  font.del();
  EXPECT_EQ(font.glyphs.elms(), 0);
  EXPECT_EQ(font.height, 0);
  EXPECT_EQ(font.char_to_glyph['A'], 0);
}
