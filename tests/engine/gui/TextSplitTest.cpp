// Measuring, hit positions, line splitting and drawing in rectangles with a text style.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/RecordingVtxInd.h"
#include "engine/image/MemoryDeviceScope.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextDraw.h"
#include "gui/TextMarkup.h"
#include "gui/TextSplit.h"
#include "gui/TextStyle.h"
#include "image/ImageMode.h"
#include "support/TestFont.h"

using namespace XN;

namespace {
// Lower-case letters and the space, every one 4 pixels wide without ink (no page needed), no
// kerning; '\n' has no glyph. One 8 x 8 page of the mode asked (textures need an image device).
// Varied: the letters 3 to 11 pixels wide with ink profiles that kern some pairs, and '#'
// without a glyph too.
void LetterFont(Font &font, Int mode = IMAGE_MODE_MEMORY, Bool varied = false) {
  font.del();
  font.height = 8;
  font.images.setNum(1);
  ASSERT_TRUE(font.images[0].createTry(8, 8, 1, IMAGE_L8A8, mode, 1));
  font.glyphs.setNum(27);
  for (Int i = 0; i < 27; i++) {
    FontGlyph &g = font.glyphs[i];
    g = FontGlyph{};
    g.chr = i < 26 ? Char('a' + i) : Char(' ');
    g.width = g.width_padded = Byte(varied ? 3 + i * 5 % 9 : 4);
    g.height = g.height_padded = 8;
    for (Int b = 0; b < 8; b++) {
      g.left[b] = !varied || i == 26 || (i + b) % 4 == 0 ? 255 : Byte((i + b) % 3);
      g.right[b] = !varied || i == 26 || (i * b) % 5 == 1 ? 255 : Byte((i + 2 * b) % 4);
    }
  }
  font.rebuildTables();
}

// Each line as "text|length|offset".
std::vector<std::string> Lines(const Memc<TextSplit> &lines) {
  std::vector<std::string> out;
  for (Int i = 0; i < lines.elms(); i++) {
    const TextSplit &l = lines[i];
    std::string text;
    for (Int k = 0; l.length < 0 ? l.text[k] != 0 : k < l.length; k++) text += char(l.text[k]);
    out.push_back(text + "|" + std::to_string(l.length) + "|" + std::to_string(l.offset));
  }
  return out;
}

// The lines of the wrap rules each measured from its own start with textPos, as
// "offset|length".
std::vector<std::string> ReferenceLines(const std::u16string &text, const TextStyle &style, Flt width, Int mode) {
  std::vector<std::string> out;
  const Char *t = reinterpret_cast<CChar *>(text.c_str());
  for (const Char *p = t;;) {
    const Int fit = style.textPos(p, width + 0.000035f, false);
    Int space = -1, length = -1;
    for (Int e = 0; e <= fit && length < 0; e++)
      if (!p[e] || p[e] == '\n') length = e;
      else if (p[e] == ' ' && mode != WRAP_CHARS) space = e;
    if (length < 0 && space >= 0) length = space;
    if (length < 0 && mode != WRAP_WORDS) length = std::max(fit, 1);
    if (length < 0)
      for (length = fit + 1; p[length] && p[length] != '\n' && p[length] != ' ';) length++;
    out.push_back(std::to_string(p - t) + "|" + std::to_string(length));
    p += length;
    if (!*p) return out;
    if (*p == '\n' || *p == ' ') p++;
  }
}

template <typename L> std::vector<std::string> OffsetsAndLengths(const Memc<L> &lines) {
  std::vector<std::string> out;
  for (Int i = 0; i < lines.elms(); i++) out.push_back(std::to_string(lines[i].offset) + "|" + std::to_string(lines[i].length));
  return out;
}
}  // namespace

TEST(TextMeasure, WidthsAndHitPositions) {
  Font font;
  LetterFont(font);
  TextStyle style = XNTest::UnitTextStyle(font);
  style.spacing_mode = SPACING_FIXED;
  style.char_gap = 0.06f;
  style.size = Vec2(0.08f, 0.08f);
  EXPECT_FLOAT_EQ(style.textWidth("abc"), 0.0144f);  // 3 x 0.06 x 0.08
  EXPECT_FLOAT_EQ(style.textWidth(Str(u"abc")), 0.0144f);

  style = XNTest::UnitTextStyle(font);
  style.char_gap = 0.25f;  // 2 units between characters
  EXPECT_EQ(style.textWidth("abc", 0), 0);
  EXPECT_EQ(style.textWidth(u"", -1), 0);
  EXPECT_EQ(style.textWidth("abc", -1), 16);
  EXPECT_EQ(style.textWidth(Str8("abc"), 8), 16);
  EXPECT_EQ(style.textWidth(u"abc", 2), 10);

  // Positions: each character 4 wide, then 2 of gap.
  struct Case {
    Flt x;
    Bool round;
    Int pos;
  } cases[] = {{0, false, 0}, {4, false, 0}, {4.5f, false, 1}, {2.5f, true, 1}, {2, true, 0}, {9.5f, false, 1},
               {16, false, 2}, {17, false, 3}, {100, false, 3}, {-1, false, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(style.textPos(u"abc", c.x, c.round), c.pos) << c.x << " round " << c.round;
    EXPECT_EQ(style.textPos("abc", c.x, c.round), c.pos) << c.x << " 8-bit";
  }
  EXPECT_EQ(style.textPos(u"", 5, false), 0);
  EXPECT_EQ(style.textPos(static_cast<CChar *>(nullptr), 5, false), 0);
  style.font = nullptr;
  EXPECT_EQ(style.textPos(u"abc", 100, false), 0);
  EXPECT_EQ(style.textWidth(u"abc"), 0);
}

TEST(TextMeasure, SplittingByWrapMode) {
  Font font;
  LetterFont(font);
  const TextStyle style = XNTest::UnitTextStyle(font);
  struct Case {
    const char16_t *text;
    Flt width;
    Int wrap;
    std::vector<std::string> lines;
  } cases[] = {
      {u"hello world", 28, WRAP_WORDS, {"hello|5|0", "world|5|6"}},  // 28: "hello w"
      {u"hello world", 44, WRAP_WORDS, {"hello world|11|0"}},
      {u"aa bb cc", 20, WRAP_WORDS_SPLIT, {"aa bb|5|0", "cc|2|6"}},
      {u"abcdefghij", 12, WRAP_WORDS, {"abcdefghij|10|0"}},  // a word longer than the width stays whole
      {u"abcdefghij x", 12, WRAP_WORDS, {"abcdefghij|10|0", "x|1|11"}},
      {u"abcdefghij", 12, WRAP_WORDS_SPLIT, {"abc|3|0", "def|3|3", "ghi|3|6", "j|1|9"}},
      {u"abcdefghij", 12, WRAP_CHARS, {"abc|3|0", "def|3|3", "ghi|3|6", "j|1|9"}},
      {u"ab", 1, WRAP_CHARS, {"a|1|0", "b|1|1"}},  // at least one character a line
      {u"aa bb", 12, WRAP_CHARS, {"aa |3|0", "bb|2|3"}},  // spaces not preferred
      {u"a\nb", 100, WRAP_NONE, {"a|1|0", "b|-1|2"}},
      {u"a\nb", 100, 7, {"a|1|0", "b|-1|2"}},  // outside 1..3: no wrapping
      {u"aaaa\n\nb", 4, WRAP_NONE, {"aaaa|4|0", "|0|5", "b|-1|6"}},
      {u"ab\n", 100, WRAP_WORDS, {"ab|2|0", "|0|3"}},  // a trailing "\n": an empty last line
      {u"ab\ncd", 100, WRAP_CHARS, {"ab|2|0", "cd|2|3"}},
      {u"", 100, WRAP_WORDS, {}},
  };
  Memc<TextSplit> lines;
  for (const Case &c : cases) {
    SplitText(lines, reinterpret_cast<CChar *>(c.text), style, c.width, c.wrap);
    EXPECT_EQ(Lines(lines), c.lines) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << " wrap " << c.wrap;
  }
  // 8-bit text splits the same way.
  Memc<TextSplit8> lines8;
  SplitText(lines8, "hello world", style, 28, WRAP_WORDS);
  ASSERT_EQ(lines8.elms(), 2);
  EXPECT_EQ(lines8[1].length, 5);
  EXPECT_EQ(lines8[1].offset, 6);
  SplitText(lines8, static_cast<CChar8 *>(nullptr), style, 28, WRAP_WORDS);
  EXPECT_EQ(lines8.elms(), 0);

  Flt widest = 7;
  EXPECT_EQ(style.lineCount(u"", 100, WRAP_WORDS, &widest), 0);
  EXPECT_EQ(widest, 0);
  EXPECT_EQ(style.lineCount("aa bb cc", 20, WRAP_WORDS, &widest), 2);
  EXPECT_EQ(widest, 20);  // "aa bb"
  EXPECT_EQ(style.lineCount(u"a\nbbb", 0, WRAP_NONE, &widest), 2);
  EXPECT_EQ(widest, 12);  // the last line, up to the end
}

// Splitting measures each character once and carries what it measured past a break to the next
// line: its lines equal the rules applied line by line with textPos, in every spacing and wrap
// mode, over words longer than a line, runs of spaces, empty lines and characters without glyphs.
TEST(TextMeasure, SplittingAgreesWithHitPositionsLineByLine) {
  Font font;
  LetterFont(font, IMAGE_MODE_MEMORY, true);
  TextStyle style = XNTest::UnitTextStyle(font);
  std::u16string text;
  UInt seed = 7;
  for (Int word = 0; word < 400; word++) {
    seed = seed * 1664525u + 1013904223u;
    const Int letters = word % 37 == 5 ? 90 : Int(seed >> 28);  // now and then a word wider than any line (and than 64 letters)
    for (Int i = 0; i < letters; i++) text += char16_t(word % 23 == 3 && i == 2 ? '#' : 'a' + (seed >> (i % 20)) % 26);
    const char16_t *gap = seed % 11 == 0 ? u"\n" : seed % 13 == 0 ? u"   " : seed % 17 == 0 ? u"\n\n" : u" ";
    for (; *gap; gap++) text.push_back(*gap);
  }
  std::string text8(text.begin(), text.end());
  Memc<TextSplit> lines;
  Memc<TextSplit8> lines8;
  for (Int spacing : {SPACING_FIXED, SPACING_WIDTH, SPACING_KERNED})
    for (Flt gap : {0.0f, 0.0371f})
      for (Int wrap : {WRAP_WORDS, WRAP_WORDS_SPLIT, WRAP_CHARS})
        for (Flt width : {0.5f, 7.0f, 23.3f, 61.7f, 333.0f}) {
          style.spacing_mode = spacing, style.char_gap = gap;
          const std::vector<std::string> expected = ReferenceLines(text, style, width, wrap);
          SplitText(lines, reinterpret_cast<CChar *>(text.c_str()), style, width, wrap);
          EXPECT_EQ(OffsetsAndLengths(lines), expected) << spacing << " " << gap << " " << wrap << " " << width;
          SplitText(lines8, text8.c_str(), style, width, wrap);
          EXPECT_EQ(OffsetsAndLengths(lines8), expected) << spacing << " " << gap << " " << wrap << " " << width;
        }
}

TEST(TextMeasure, RectangleLinesPlacedByAlignment) {
  XNTest::MemoryDeviceScope scope;
  XNTest::RecordingVtxInd rec;
  Font font;
  LetterFont(font, IMAGE_MODE_TEXTURE);
  TextStyle style = XNTest::UnitTextStyle(font);
  const Rect rect(Vec2(0, 0), Vec2(40, 30));
  struct Case {
    Vec2 alignment;
    std::vector<Vec2> corners;  // each line's first quad: left, top
  } cases[] = {
      // Left, top: x = 0; b = 8, y = 30: lines at 30 and 22, their tops there.
      {Vec2(1, -1), {Vec2(0, 30), Vec2(0, 22)}},
      // Right, bottom: x = 40; y = b = 8: the lines end at 40, their bottoms at 8 and 0.
      {Vec2(-1, 1), {Vec2(40 - 8, 16), Vec2(40 - 12, 8)}},
      // Centred: x = 20; y = 19: tops 19 + 4 and 11 + 4.
      {Vec2(0, 0), {Vec2(20 - 4, 23), Vec2(20 - 6, 15)}},
  };
  for (const Case &c : cases) {
    style.alignment = c.alignment;
    rec.quads2D.clear();
    style.drawRect(rect, u"ab ccc", WRAP_WORDS);  // width 40 holds both words: one line
    style.drawRect(rect, u"ab\nccc", WRAP_WORDS);
    ASSERT_EQ(rec.quads2D.size(), 10u);
    for (Int line = 0; line < 2; line++) {
      const std::vector<Vec2> &q = rec.quads2D[size_t(5 + 2 * line)];
      Vec2 corner(std::min({q[0].x, q[1].x, q[2].x, q[3].x}), std::max({q[0].y, q[1].y, q[2].y, q[3].y}));
      EXPECT_EQ(corner, c.corners[size_t(line)]) << "alignment " << c.alignment.x << "," << c.alignment.y << " line " << line;
    }
  }
  // Null and empty texts draw nothing.
  rec.quads2D.clear();
  style.drawRect(rect, static_cast<CChar *>(nullptr), WRAP_WORDS);
  style.drawRect(rect, "", WRAP_WORDS);
  EXPECT_TRUE(rec.quads2D.empty());
}

TEST(TextMeasure, SkinStyleAndCodedTextInRectangles) {
  XNTest::MemoryDeviceScope scope;
  XNTest::RecordingVtxInd rec;
  Font font;
  LetterFont(font, IMAGE_MODE_TEXTURE);
  TextStyle style = XNTest::UnitTextStyle(font);
  const Rect rect(Vec2(0, 0), Vec2(40, 30));
  CodedText coded;
  coded.set(u"a[color=FF0000FF]b[/color]\nc");
  DrawTextRect(rect, u"ab", WRAP_NONE);  // no skin
  coded.draw(rect, WRAP_NONE);
  GuiSkin skin;
  GUI.skin = &skin;
  DrawTextRect(rect, "ab", WRAP_NONE);  // no default style
  EXPECT_TRUE(rec.quads2D.empty());
  skin.text_style = &style;
  DrawTextRect(rect, "ab\nc", WRAP_NONE);
  EXPECT_EQ(rec.quads2D.size(), 3u);
  rec.batches.clear();
  coded.draw(rect, WRAP_NONE);
  EXPECT_EQ(rec.quads2D.size(), 6u);
  // The code colours the second glyph only, its end carried across the line split.
  EXPECT_EQ(rec.batches, (std::vector<std::string>{"quads 4 255,255,255,255", "quads 4 255,0,0,255", "quads 4 255,255,255,255"}));
  GUI.skin = nullptr;
}
