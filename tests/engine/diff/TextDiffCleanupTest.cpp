/*
 * Tests the passes that tidy an edit list after a diff, and the boundary score for places to cut a
 * text. Each table pairs an input list with the readable form of the expected list, and RunCases
 * applies one pass to it in place. The passes may regroup or shift edits, but the source and
 * target texts that the list describes stay the same.
 */
#include <gtest/gtest.h>

#include <string>

#include "diff/TextDiff.h"
#include "engine/diff/DiffTables.h"

using namespace XN;
using XNTest::Describe;
using XNTest::Del;
using XNTest::E;
using XNTest::I;
using XNTest::Pieces;

namespace {

struct CleanupCase {
  Memx<TextDiff::Piece> pieces;
  std::string expected;
};

template <typename Pass> void RunCases(std::initializer_list<CleanupCase> cases, Pass pass) {
  for (const CleanupCase &c : cases) {
    // The pass edits its argument, while elements of an initializer_list are const, so it works on
    // a copy. The trace below is taken first and therefore shows the input.
    Memx<TextDiff::Piece> pieces(c.pieces);
    SCOPED_TRACE(Describe(pieces));
    pass(pieces);
    EXPECT_EQ(Describe(pieces), c.expected);
  }
}
}  // namespace

// Deletions and insertions between two equalities are gathered into one of each before common ends
// are split off: "adc" against "abc" leaves =a -d +b =c. Slides can follow one another: in =a -b
// =c -ac =x the last deletion slides left over "c" and becomes "ca", joins "b" as "bca", then
// slides over "a" to give -abc =acx.
TEST(TextDiffCleanup, MergeTable) {
  TextDiff diff;
  RunCases(
      {
          {Pieces({}), ""},
          {Pieces({{E, u"a"}, {Del, u"b"}, {I, u"c"}}), "=a -b +c"},
          {Pieces({{E, u"a"}, {E, u"b"}, {E, u"c"}}), "=abc"},
          {Pieces({{Del, u"a"}, {Del, u"b"}, {Del, u"c"}}), "-abc"},
          {Pieces({{I, u"a"}, {I, u"b"}, {I, u"c"}}), "+abc"},
          {Pieces({{Del, u"a"}, {I, u"b"}, {Del, u"c"}, {I, u"d"}, {E, u"e"}, {E, u"f"}}), "-ac +bd =ef"},
          // Common start and end of an edit run move into the equalities around it.
          {Pieces({{Del, u"a"}, {I, u"abc"}, {Del, u"dc"}}), "=a -d +b =c"},
          {Pieces({{E, u"x"}, {Del, u"a"}, {I, u"abc"}, {Del, u"dc"}, {E, u"y"}}), "=xa -d +b =cy"},
          // Single edits slide over a neighbouring equality.
          {Pieces({{E, u"a"}, {I, u"ba"}, {E, u"c"}}), "+ab =ac"},
          {Pieces({{E, u"c"}, {I, u"ab"}, {E, u"a"}}), "=ca +ba"},
          {Pieces({{E, u"a"}, {Del, u"b"}, {E, u"c"}, {Del, u"ac"}, {E, u"x"}}), "-abc =acx"},
          {Pieces({{E, u"x"}, {Del, u"ca"}, {E, u"c"}, {Del, u"b"}, {E, u"a"}}), "=xca -cba"},
          // An empty equality at the end goes; empty edits merge away.
          {Pieces({{Del, u"b"}, {I, u"ab"}, {E, u"c"}}), "+a =bc"},
          {Pieces({{E, u""}, {I, u"a"}, {E, u"b"}}), "+a =b"},
      },
      [&](Memx<TextDiff::Piece> &p) { diff.diffCleanupMerge(p); });
}

// An equality is given up when it is no longer than the larger edit on each side: "b" between -a
// and -c goes, but "12" stays because "e" after it is shorter. An overlap has to reach half the
// length of one of the edits: "xx" is 2 of 5 and stays inside them, "xxx" is 3 of 6 and is split
// out.
TEST(TextDiffCleanup, SemanticTable) {
  TextDiff diff;
  RunCases(
      {
          {Pieces({}), ""},
          {Pieces({{Del, u"ab"}, {I, u"cd"}, {E, u"12"}, {Del, u"e"}}), "-ab +cd =12 -e"},
          {Pieces({{Del, u"abc"}, {I, u"ABC"}, {E, u"1234"}, {Del, u"wxyz"}}), "-abc +ABC =1234 -wxyz"},
          {Pieces({{Del, u"a"}, {E, u"b"}, {Del, u"c"}}), "-abc +b"},
          {Pieces({{Del, u"ab"}, {E, u"cd"}, {Del, u"e"}, {E, u"f"}, {I, u"g"}}), "-abcdef +cdfg"},
          {Pieces({{I, u"1"}, {E, u"A"}, {Del, u"B"}, {I, u"2"}, {E, u"_"}, {I, u"1"}, {E, u"A"}, {Del, u"B"}, {I, u"2"}}),
           "-AB_AB +1A2_1A2"},
          {Pieces({{E, u"The c"}, {Del, u"ow and the c"}, {E, u"at."}}), "=The  -cow and the  =cat."},
          // Overlaps of a deletion and an insertion become equalities when long enough.
          {Pieces({{Del, u"abcxx"}, {I, u"xxdef"}}), "-abcxx +xxdef"},
          {Pieces({{Del, u"abcxxx"}, {I, u"xxxdef"}}), "-abc =xxx +def"},
          {Pieces({{Del, u"xxxabc"}, {I, u"defxxx"}}), "+def =xxx -abc"},
          {Pieces({{Del, u"abcd1212"}, {I, u"1212efghi"}, {E, u"----"}, {Del, u"A3"}, {I, u"3BC"}}),
           "-abcd =1212 +efghi =---- -A =3 +BC"},
      },
      [&](Memx<TextDiff::Piece> &p) { diff.diffCleanupSemantic(p); });
}

// An edit slides between its equalities without changing either text, and the chosen places agree
// with the scores in BoundaryScores. For "The c" + "ow and the c" + "at." both cuts score 0; one
// step to the left both fall after a space and score 2 each.
TEST(TextDiffCleanup, SemanticLosslessTable) {
  TextDiff diff;
  RunCases(
      {
          {Pieces({}), ""},
          // Blank lines, then line breaks, then word boundaries are preferred.
          {Pieces({{E, u"AAA\r\n\r\nBBB"}, {I, u"\r\nDDD\r\n\r\nBBB"}, {E, u"\r\nEEE"}}),
           "=AAA\\u000D\\u000A\\u000D\\u000A +BBB\\u000D\\u000ADDD\\u000D\\u000A\\u000D\\u000A =BBB\\u000D\\u000AEEE"},
          {Pieces({{E, u"AAA\r\nBBB"}, {I, u" DDD\r\nBBB"}, {E, u" EEE"}}),
           "=AAA\\u000D\\u000A +BBB DDD\\u000D\\u000A =BBB EEE"},
          {Pieces({{E, u"The c"}, {I, u"ow and the c"}, {E, u"at."}}), "=The  +cow and the  =cat."},
          {Pieces({{E, u"The-c"}, {I, u"ow-and-the-c"}, {E, u"at."}}), "=The- +cow-and-the- =cat."},
          // At the very start or end of the text.
          {Pieces({{E, u"a"}, {Del, u"a"}, {E, u"ax"}}), "-a =aax"},
          {Pieces({{E, u"xa"}, {Del, u"a"}, {E, u"a"}}), "=xaa -a"},
          {Pieces({{E, u"The xxx. The "}, {I, u"zzz. The "}, {E, u"yyy."}}), "=The xxx. + The zzz. = The yyy."},
      },
      [&](Memx<TextDiff::Piece> &p) { diff.diffCleanupSemanticLossless(p); });
}

// With edit_cost 4, an equality of 3 between four edits is dropped, one of 4 is kept, and one of 1
// needs only three edits around it. In the last row "z" goes first; its text then counts as a
// deletion and an insertion, which gives "xy" four edits around it and removes it too.
TEST(TextDiffCleanup, EfficiencyTable) {
  TextDiff diff;
  auto pass = [&](Memx<TextDiff::Piece> &p) { diff.diffCleanupEfficiency(p); };
  RunCases(
      {
          {Pieces({}), ""},
          {Pieces({{Del, u"ab"}, {I, u"12"}, {E, u"wxyz"}, {Del, u"cd"}, {I, u"34"}}), "-ab +12 =wxyz -cd +34"},
          {Pieces({{Del, u"ab"}, {I, u"12"}, {E, u"xyz"}, {Del, u"cd"}, {I, u"34"}}), "-abxyzcd +12xyz34"},
          {Pieces({{I, u"12"}, {E, u"x"}, {Del, u"cd"}, {I, u"34"}}), "-xcd +12x34"},
          {Pieces({{Del, u"ab"}, {I, u"12"}, {E, u"xy"}, {I, u"34"}, {E, u"z"}, {Del, u"cd"}, {I, u"56"}}),
           "-abxyzcd +12xy34z56"},
      },
      pass);
  // The lambda holds diff by reference, so the new cost applies: "wxyz", with length 4, is now
  // below it.
  diff.edit_cost = 5;
  RunCases({{Pieces({{Del, u"ab"}, {I, u"12"}, {E, u"wxyz"}, {Del, u"cd"}, {I, u"34"}}), "-abwxyzcd +12wxyz34"}}, pass);
}

// An empty side scores highest, so the edge of the text wins over a blank line, a line break, a
// sentence end, a space and punctuation, in that order. The underscore counts as part of a word
// and scores 0.
TEST(TextDiffCleanup, BoundaryScores) {
  struct Case {
    const char16_t *one, *two;
    Int score;
  } cases[] = {
      {u"a\n\n", u"b", 5}, {u"a", u"\n\nb", 5}, {u"a\r\n\r\n", u"b", 5}, {u"a", u"\r\n\r\nb", 5},
      {u"a\n", u"b", 4},   {u"a", u"\r\nb", 4}, {u"a.", u" b", 3},      {u"a", u" b", 2},
      {u"a ", u"b", 2},    {u"a.", u"b", 1},    {u"a", u"b", 0},        {u"", u"b", 6},
      {u"a", u"", 6},      {u"a_", u"b", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(XNTest::Printable(Str(c.one)) + " | " + XNTest::Printable(Str(c.two)));
    EXPECT_EQ(TextDiff::boundaryScore(Str(c.one), Str(c.two)), c.score);
  }
}
