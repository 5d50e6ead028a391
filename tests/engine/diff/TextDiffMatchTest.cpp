/*
 * Checks fuzzy text search from the bottom up: the per-character bit masks, the score of a
 * candidate, and the searches built on them. A score adds the errors per pattern character to the
 * distance from the expected place, and the threshold limits it. Searches return the start of the
 * match in the text, or -1. Settings persist on the TextDiff, so within a test each assignment
 * governs the checks after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "diff/TextDiff.h"

using namespace XN;

TEST(TextDiffMatch, Alphabet) {
  TextDiff diff;
  TextDiff::Alphabet alphabet;
  diff.matchAlphabet(Str(u"abcaba"), alphabet);
  ASSERT_EQ(alphabet.elms(), 3);
  // The pattern's first character takes the highest bit: in six characters, 'a' at 0, 3 and 5 sets
  // bits 5, 2 and 0.
  EXPECT_EQ(*alphabet.find(u'a'), 0b100101u);
  EXPECT_EQ(*alphabet.find(u'b'), 0b010010u);
  EXPECT_EQ(*alphabet.find(u'c'), 0b001000u);
  diff.matchAlphabet(Str(u"x"), alphabet);  // the alphabet is cleared first
  ASSERT_EQ(alphabet.elms(), 1);
  EXPECT_EQ(*alphabet.find(u'x'), 1u);
}

TEST(TextDiffMatch, FindTable) {
  TextDiff diff;
  diff.match_distance = 100;
  struct Case {
    const char16_t *text, *pattern;
    // loc is a hint, not a bound, and may lie past the text. 'bxy' at 1 needs two errors in three
    // characters, about 0.67, and is refused.
    Int loc, expected;
  } cases[] = {
      {u"abcdef", u"abcdef", 1000, 0},  // the whole text: 0 whatever loc
      {u"", u"abcdef", 1, -1},
      {u"abcdef", u"", 3, 3},
      {u"abcdef", u"de", 3, 3},
      {u"abcdef", u"defy", 4, 3},       // fuzzy
      {u"abcdef", u"abcdefy", 0, 0},
      {u"abc", u"abc", 5, 0},
      {u"", u"abc", 0, -1},
      {u"abcdefghijk", u"fgh", 5, 5},
      {u"abcdefghijk", u"fgh", 0, 5},
      {u"abcdefghijk", u"efxhi", 0, 4},
      {u"abcdefghijk", u"cdefxyhijk", 5, 2},
      {u"abcdefghijk", u"bxy", 1, -1},
      {u"123456789xx0", u"3456789x0", 2, 2},
      {u"abcdef", u"xxabc", 4, 0},
      {u"abcdef", u"defyy", 4, 3},
      {u"abcdef", u"xabcdefy", 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(diff.matchFind(Str(c.text), Str(c.pattern), c.loc), c.expected)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << " / "
        << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern)) << " at " << c.loc;
  }
  EXPECT_EQ(TextDiff().matchFuzzy(Str(u"abcdefghijk"), Str(u"fgh"), 0), 5);  // the MergeText settings
}

TEST(TextDiffMatch, ThresholdAndDistance) {
  TextDiff diff;
  diff.match_distance = 100;
  diff.match_threshold = 0.4f;
  // Two errors in six characters plus 3 places off over 100 score about 0.363, which passes 0.4
  // but not 0.3.
  EXPECT_EQ(diff.matchFuzzy(Str(u"abcdefghijk"), Str(u"efxyhi"), 1), 4);
  diff.match_threshold = 0.3f;
  EXPECT_EQ(diff.matchFuzzy(Str(u"abcdefghijk"), Str(u"efxyhi"), 1), -1);
  diff.match_threshold = 0.0f;
  EXPECT_EQ(diff.matchFuzzy(Str(u"abcdefghijk"), Str(u"bcdef"), 1), 1);
  diff.match_threshold = 0.5f;

  // Strict distance: a match far from loc scores too badly; loose distance finds it.
  diff.match_distance = 10;
  // The match at 0 is 24 places off: 24 / 10 = 2.4 fails, while 24 / 1000 = 0.024 passes below.
  EXPECT_EQ(diff.matchFuzzy(Str(u"abcdefghijklmnopqrstuvwxyz"), Str(u"abcdefg"), 24), -1);
  EXPECT_EQ(diff.matchFuzzy(Str(u"abcdefghijklmnopqrstuvwxyz"), Str(u"abcdxxefg"), 1), 0);
  diff.match_distance = 1000;
  EXPECT_EQ(diff.matchFuzzy(Str(u"abcdefghijklmnopqrstuvwxyz"), Str(u"abcdefg"), 24), 0);

  // match_distance 0: only accuracy at loc itself, 1.0 for anything away from it.
  diff.match_distance = 0;
  EXPECT_EQ(diff.matchScore(0, 7, 3, Str(u"abcd")), 1.0);
  EXPECT_EQ(diff.matchScore(1, 3, 3, Str(u"abcd")), 0.25);
  diff.match_distance = 100;
  // 1 error / 4 characters + 10 places / 100 = 0.35.
  EXPECT_FLOAT_EQ(Flt(diff.matchScore(1, 13, 3, Str(u"abcd"))), 0.35f);
}

// The masks are 32 bits wide: longer patterns are refused rather than shifted out of range.
TEST(TextDiffMatch, LongPatternsRefused) {
  TextDiff diff;
  std::u16string text(100, u'a');
  text.replace(40, 33, u"bcdefghijklmnopqrstuvwxyzBCDEFGHIJ");
  // These letters are distinct and absent from the 'a' filling, so only 40 can match exactly.
  Str pattern(text.substr(40, 33).c_str()), fits(text.substr(40, 32).c_str());
  EXPECT_EQ(diff.matchFuzzy(Str(text.c_str()), pattern, 38), -1);
  EXPECT_EQ(diff.matchFuzzy(Str(text.c_str()), fits, 38), 40);
  diff.match_bits = 64;  // counts as 32
  EXPECT_EQ(diff.matchFind(Str(text.c_str()), pattern, 40), 40);  // exact at loc needs no masks
}
