/*
 * Checks what can be read from a finished list of pieces: its edit distance, the two texts it
 * joins, positions carried from source to target, and an HTML view. Equal and deleted pieces make
 * up the source, equal and inserted ones the target. The last test compares plain strings
 * directly, without pieces.
 */
#include <gtest/gtest.h>

#include <string>

#include "diff/TextDiff.h"
#include "engine/diff/DiffTables.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Del;
using XNTest::E;
using XNTest::I;
using XNTest::Pieces;
using XNTest::Chars;

namespace {
}

TEST(TextDiffRead, LevenshteinAndTexts) {
  TextDiff diff;
  // A deletion next to an insertion counts as substitutions, so the larger length wins: max(3, 4)
  // = 4. An equality between them keeps them apart, giving 3 + 4 = 7.
  EXPECT_EQ(diff.levenshtein(Pieces({{Del, u"abc"}, {I, u"1234"}, {E, u"xyz"}})), 4);
  EXPECT_EQ(diff.levenshtein(Pieces({{E, u"xyz"}, {Del, u"abc"}, {I, u"1234"}})), 4);
  EXPECT_EQ(diff.levenshtein(Pieces({{Del, u"abc"}, {E, u"xyz"}, {I, u"1234"}})), 7);
  EXPECT_EQ(diff.levenshtein(Pieces({})), 0);

  Memx<TextDiff::Piece> pieces =
      Pieces({{E, u"jump"}, {Del, u"s"}, {I, u"ed"}, {E, u" over "}, {Del, u"the"}, {I, u"a"}, {E, u" lazy"}});
  EXPECT_EQ(Chars(diff.sourceText(pieces)), u"jumps over the lazy");
  EXPECT_EQ(Chars(diff.targetText(pieces)), u"jumped over a lazy");
  EXPECT_EQ(Chars(diff.sourceText(Pieces({}))), u"");
}

TEST(TextDiffRead, MapIndexTable) {
  TextDiff diff;
  struct Case {
    Memx<TextDiff::Piece> pieces;
    // loc indexes the source and expected the target. In the first row 'y' moves from 2 to 5; in
    // the second, 3 falls inside the deletion and maps to where it starts, 1.
    Int loc, expected;
  } cases[] = {
      {Pieces({{Del, u"a"}, {I, u"1234"}, {E, u"xyz"}}), 2, 5},
      {Pieces({{E, u"a"}, {Del, u"1234"}, {E, u"xyz"}}), 3, 1},
      {Pieces({{E, u"a"}, {Del, u"1234"}, {E, u"xyz"}}), 6, 2},
      {Pieces({{E, u"ab"}, {I, u"12"}}), 9, 11},  // past the end: the difference of the sums
      {Pieces({}), 4, 4},
  };
  for (const Case &c : cases) EXPECT_EQ(diff.mapIndex(c.pieces, c.loc), c.expected) << XNTest::Describe(c.pieces);
}

TEST(TextDiffRead, PrettyHtml) {
  TextDiff diff;
  // Markup characters in the pieces must come out escaped, or the text would be read as tags.
  Str html = diff.diffPrettyHtml(Pieces({{E, u"a\n"}, {Del, u"<B>b</B>"}, {I, u"c&d"}}));
  EXPECT_EQ(Chars(html), u"<span>a&para;<br></span><del style=\"background:#ffe6e6;\">&lt;B&gt;b&lt;/B&gt;</del>"
                        u"<ins style=\"background:#e6ffe6;\">c&amp;d</ins>");
}

TEST(TextDiffRead, CommonPrefixSuffixOverlap) {
  TextDiff diff;
  struct Case {
    const char16_t *a, *b;
    // overlap is the longest end of a that starts b, so swapping the strings can change it. prefix
    // and suffix are counted independently and may share characters, as in the last row.
    Int prefix, suffix, overlap;
  } cases[] = {
      {u"abc", u"xyz", 0, 0, 0},
      {u"1234abcdef", u"1234xyz", 4, 0, 0},
      {u"1234", u"1234xyz", 4, 0, 4},
      {u"abcdef1234", u"xyz1234", 0, 4, 0},
      {u"1234", u"xyz1234", 0, 4, 0},
      {u"", u"abcd", 0, 0, 0},
      {u"abc", u"abcd", 3, 0, 3},
      {u"123456", u"abcd", 0, 0, 0},
      {u"123456xxx", u"xxxabcd", 0, 0, 3},
      {u"fi", u"\uFB01i", 0, 1, 0},  // no normalisation: the ligature is another character
      {u"aaaa", u"aaa", 3, 3, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(XNTest::Printable(Str(c.a)) + " / " + XNTest::Printable(Str(c.b)));
    EXPECT_EQ(diff.commonPrefix(Str(c.a), Str(c.b)), c.prefix);
    EXPECT_EQ(diff.commonSuffix(Str(c.a), Str(c.b)), c.suffix);
    EXPECT_EQ(diff.commonOverlap(Str(c.a), Str(c.b)), c.overlap);
  }
}
