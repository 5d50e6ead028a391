/*
 * Tests the text helpers under the diff code: cutting, searching and splitting a Str, and the
 * searches that work on raw character arrays. The Str helpers are checked by tables that
 * concentrate on negative, oversized and empty arguments. The array searches are compared with
 * simple reference versions over thousands of short random texts.
 */
#include "diff/DiffText.h"

#include <gtest/gtest.h>

#include <string>

#include "diff/DiffSearch.h"
#include "engine/diff/DiffTables.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

// A negative count means everything up to the end, and a negative start of StrMid means 0; it
// doesn't count from the end, so -3 gives the whole text and not "def".
TEST(DiffText, CuttingTable) {
  Str s(u"abcdef");
  struct Case {
    Str result;
    const char16_t *expected;
  } cases[] = {
      {StrLeft(s, 2), u"ab"},      {StrLeft(s, -1), u"abcdef"}, {StrLeft(s, 9), u"abcdef"},   {StrLeft(s, 0), u""},
      {StrRight(s, 2), u"ef"},     {StrRight(s, -1), u"abcdef"}, {StrRight(s, 9), u"abcdef"}, {StrMid(s, 2), u"cdef"},
      {StrMid(s, 6), u""},         {StrMid(s, -3), u"abcdef"},   {StrMid(s, 9), u""},         {StrMid(s, 1, 3), u"bcd"},
      {StrMid(s, 4, -1), u"ef"},   {StrMid(s, 4, 9), u"ef"},     {StrMid(s, 6, 2), u""},      {StrMid(Str(), 0, 3), u""},
  };
  for (const Case &c : cases) EXPECT_EQ(Chars(c.result), std::u16string(c.expected));
}

// StrFind and StrFindLast from `from`, and StrHasAt at `from`.
TEST(DiffText, FindTable) {
  // Here a negative from does count from the end for both searches: -2 in "abcabc" starts at 4.
  // StrHasAt doesn't do this and gives false. For StrFindLast, from is the highest start allowed,
  // and a non-empty t isn't found once from reaches the length. An empty t is still found at the
  // length, but not beyond it.
  struct Case {
    const char16_t *s, *t;
    Int from, first, last;
    Bool at;
  } cases[] = {
      {u"abcabc", u"bc", 0, 1, -1, false},  {u"abcabc", u"bc", 2, 4, 1, false},   {u"abcabc", u"bc", 5, -1, 4, false},
      {u"abcabc", u"bc", -2, 4, 4, false},  {u"abcabc", u"", 3, 3, 3, true},      {u"abcabc", u"", 6, 6, 6, true},
      {u"abcabc", u"x", 0, -1, -1, false},  {u"", u"a", 0, -1, -1, false},       {u"ab", u"abc", 0, -1, -1, false},
      {u"aaaa", u"aa", 1, 1, 1, true},      {u"aaaa", u"aa", 3, -1, 2, false},   {u"abcabc", u"abc", 9, -1, -1, false},
      {u"abcabc", u"abc", 0, 0, 0, true},   {u"abcabc", u"ca", 2, 2, 2, true},    {u"abcabc", u"bc", 4, 4, 4, true},
      {u"abcabc", u"c", 6, -1, -1, false},  {u"abcabc", u"", 7, -1, -1, false},  {u"abcabc", u"", -1, 5, 5, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(XNTest::Printable(Str(c.s)) + " / " + XNTest::Printable(Str(c.t)) + " from " + std::to_string(c.from));
    EXPECT_EQ(StrFind(Str(c.s), Str(c.t), c.from), c.first);
    EXPECT_EQ(StrFindLast(Str(c.s), Str(c.t), c.from), c.last);
    EXPECT_EQ(StrHasAt(Str(c.s), c.from, Str(c.t)), c.at);
  }
}

TEST(DiffText, SplitList) {
  // With true the empty parts are dropped. With false the trailing comma yields a last empty part,
  // hence 4 elements.
  Memx<Str> all = SplitList(Str(u"a,,b,"), u',', false), kept = SplitList(Str(u"a,,b,"), u',', true);
  ASSERT_EQ(all.elms(), 4);
  EXPECT_EQ(Chars(all[1]), u"");
  EXPECT_EQ(Chars(all[2]), u"b");
  ASSERT_EQ(kept.elms(), 2);
  EXPECT_EQ(Chars(kept[0]), u"a");
  EXPECT_EQ(Chars(kept[1]), u"b");
}

// The linear searches against plain quadratic ones over random texts of a two-letter alphabet,
// where repeats and partial matches are everywhere.
TEST(DiffText, SearchesAgreeWithPlainOnes) {
  XNTest::DiffRandom random(7);
  auto word = [&](int max) {
    std::u16string s;
    for (int n = random.below(max + 1); n > 0; n--) s += char16_t(u'a' + random.below(2));
    return s;
  };
  for (int round = 0; round < 3000; round++) {
    std::u16string text = word(12), pattern = word(4);
    Int n = Int(text.size()), m = Int(pattern.size());
    // Ranges from -1 to n + 1, so both sides just outside the text are covered.
    Int from = random.below(n + 3) - 1;
    size_t plain_first = text.find(pattern, size_t(from < 0 ? 0 : from));
    EXPECT_EQ(FindForward(text.data(), n, pattern.data(), m, from),
              from > n || plain_first == std::u16string::npos ? -1 : Int(plain_first));
    // A negative from would turn into a huge size_t and make rfind search from the end.
    // FindBackward accepts from beyond the text as rfind does, unlike StrFindLast.
    if (from >= 0) {
      size_t plain_last = text.rfind(pattern, size_t(from));
      EXPECT_EQ(FindBackward(text.data(), n, pattern.data(), m, from), plain_last == std::u16string::npos ? -1 : Int(plain_last));
    }
    std::u16string a = word(8), b = word(8);
    Int overlap = 0;
    // k grows, so the last match stored is the longest: the end of "aab" and the start of "abb"
    // share "ab", giving 2.
    for (size_t k = 1; k <= a.size() && k <= b.size(); k++)
      if (a.compare(a.size() - k, k, b, 0, k) == 0) overlap = Int(k);
    EXPECT_EQ(OverlapLength(a.data(), Int(a.size()), b.data(), Int(b.size())), overlap) << std::string(a.begin(), a.end())
                                                                                       << " " << std::string(b.begin(), b.end());
    Memc<Int> lengths;
    // lengths[j] is how much of the pattern's start matches at j: "ab" in "aab" gives 1, 2, 0 and
    // a final 0 for the end of the text.
    PrefixLengths(pattern.data(), m, text.data(), n, lengths);
    ASSERT_EQ(lengths.elms(), n + 1);
    for (Int j = 0; j <= n; j++) {
      Int k = 0;
      while (j + k < n && k < m && text[j + k] == pattern[k]) k++;
      EXPECT_EQ(lengths[j], k);
    }
  }
}
