#include <gtest/gtest.h>

#include <string>

#include "diff/TextDiff.h"
#include "engine/diff/DiffTables.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Describe;
using XNTest::DiffRandom;
using XNTest::Chars;

namespace {
// A clock that stands still for a number of readings and then jumps far ahead.
struct SteppingClock : DiffClock {
  mutable Int reads = 0;
  Int still_for;
  explicit SteppingClock(Int still) : still_for(still) {}
  Int ms() const override { return reads++ < still_for ? 0 : 1000000000; }
};

Str RandomText(DiffRandom &random, Int length, const std::u16string &alphabet) { return Str(random.text(length, alphabet).c_str()); }

void ExpectRebuilds(const TextDiff &diff, const Memx<TextDiff::Piece> &pieces, const Str &a, const Str &b) {
  EXPECT_EQ(Chars(diff.sourceText(pieces)), Chars(a));
  EXPECT_EQ(Chars(diff.targetText(pieces)), Chars(b));
}
}  // namespace

TEST(TextDiffCompute, Defaults) {
  TextDiff diff;
  EXPECT_EQ(diff.timeout, 1.0f);
  EXPECT_EQ(diff.edit_cost, 4);
  EXPECT_EQ(diff.match_threshold, 0.5f);
  EXPECT_EQ(diff.match_distance, 1000);
  EXPECT_EQ(diff.delete_threshold, 0.5f);
  EXPECT_EQ(diff.patch_margin, 4);
  EXPECT_EQ(diff.match_bits, 32);
  EXPECT_EQ(diff.clock, &DiffClockSystem());
}

TEST(TextDiffCompute, CasesTable) {
  TextDiff diff;
  diff.timeout = 0;
  struct Case {
    const char16_t *a, *b;
    std::string expected;
  } cases[] = {
      {u"", u"", ""},
      {u"abc", u"abc", "=abc"},
      {u"", u"abc", "+abc"},
      {u"abc", u"", "-abc"},
      {u"abc", u"ab123c", "=ab +123 =c"},
      {u"a123bc", u"abc", "=a -123 =bc"},
      {u"abc", u"a123b456c", "=a +123 =b +456 =c"},
      {u"a", u"b", "-a +b"},                                   // a one-character middle
      {u"xay", u"xbcdy", "=x -a +bcd =y"},
      {u"abc", u"xabcy", "+x =abc +y"},                        // containment
      {u"Apples are a fruit.", u"Bananas are also fruit.", "-Apple +Banana =s are a +lso = fruit."},
      {u"ax\t", u"\u0680x\0", "-a +\\u0680 =x -\\u0009"},      // the 0 ends the literal: an empty end
      {u"1ayb2", u"abxab", "-1 =a -y =b -2 +xab"},
      {u"abcy", u"xaxcxabc", "+xaxcx =abc -y"},
  };
  for (const Case &c : cases) {
    Memx<TextDiff::Piece> pieces = diff.diffMain(Str(c.a), Str(c.b), false);
    EXPECT_EQ(Describe(pieces), c.expected) << XNTest::Printable(Str(c.a)) << " -> " << XNTest::Printable(Str(c.b));
    ExpectRebuilds(diff, pieces, Str(c.a), Str(c.b));
  }
}

// With a deadline already past the bisection gives up at once: the middle is one deletion and
// one insertion.
TEST(TextDiffCompute, PastDeadlineGivesCoarseMiddle) {
  TextDiff diff;
  diff.timeout = 0;
  Memx<TextDiff::Piece> pieces = diff.diffMainDeadline(Str(u"xabcdy"), Str(u"xbadcy"), false, -1);
  EXPECT_EQ(Describe(pieces), "=x -abcd +badc =y");
  EXPECT_EQ(Describe(diff.diffMainDeadline(Str(u"xabcdy"), Str(u"xbadcy"), false, TextDiff::NoDeadline)),
            "=x -a =b -c +a =d +c =y");
}

// Two unrelated 200,000-character texts: the injected clock passes the deadline after a few
// readings, the bisection stops there, and the (coarse) pieces still rebuild both texts.
TEST(TextDiffCompute, DeadlineEndsBisectionEarly) {
  DiffRandom random(11);
  Str a = RandomText(random, 200000, u"abcdefgh\n"), b = RandomText(random, 200000, u"abcdefgh\n");
  SteppingClock clock(40);
  TextDiff diff;
  diff.timeout = 0.05f;
  diff.clock = &clock;
  Memx<TextDiff::Piece> pieces = diff.diffMain(a, b);
  ExpectRebuilds(diff, pieces, a, b);
  EXPECT_LT(clock.reads, 200);  // a full search would read it once per edit distance step
  EXPECT_GT(diff.levenshtein(pieces), 150000);
}

// Long texts: line mode (texts over 100 characters with line breaks) and the half match (a
// common middle at least half as long as the longer text, tried only with a time limit).
TEST(TextDiffCompute, LineModeAndHalfMatchRebuild) {
  DiffRandom random(5);
  std::u16string lines;
  for (Int i = 0; i < 300; i++) {
    const char16_t line[] = {u'l', u'i', u'n', u'e', u' ', char16_t(u'a' + i % 26), char16_t(u'0' + i % 10), u'\n', 0};
    lines += line;
  }
  Str a(lines.c_str());
  std::u16string changed = lines;
  changed.replace(700, 20, u"something else\nand more\n");
  changed.insert(2000, u"inserted line\n");
  changed.erase(100, 40);
  Str b(changed.c_str());
  for (Flt timeout : {0.0f, 1.0f}) {
    TextDiff diff;
    diff.timeout = timeout;
    Memx<TextDiff::Piece> with_lines = diff.diffMain(a, b, true), without = diff.diffMain(a, b, false);
    ExpectRebuilds(diff, with_lines, a, b);
    ExpectRebuilds(diff, without, a, b);
    EXPECT_LE(diff.levenshtein(with_lines), 100);
  }
  // A common middle of 60 characters in texts of 100: with a time limit the diff is split there.
  Str middle = RandomText(random, 60, u"0123456789");
  Str x = Str(u"1234567890123456789q") + middle + Str(u"abcdefghijabcdefghi!"), y = Str(u"xyzzy") + middle + Str(u"qwerty");
  TextDiff limited;
  Memx<TextDiff::Piece> pieces = limited.diffMain(x, y, false);
  ExpectRebuilds(limited, pieces, x, y);
  Bool middle_kept = false;
  for (Int i = 0; i < pieces.elms(); i++) middle_kept |= pieces[i].op == TextDiff::OP_EQUAL && pieces[i].text.length() >= 60;
  EXPECT_TRUE(middle_kept) << Describe(pieces);
}

// 70,000 distinct lines on each side, more than the 65,535 line codes: the diff stays correct
// and small. So it does when the second text brings 30,000 new lines of its own (with a clock
// that runs out, as the time limit would bound that search).
TEST(TextDiffCompute, MoreLinesThanCodes) {
  std::u16string a, b, lines_first;
  for (Int i = 0; i < 70000; i++) {
    const char16_t line[] = {u'l', char16_t(0x4E00 + i % 97), char16_t(0x3000 + i / 97), u'\n', 0};
    a += line;
    b += i == 100 || i == 50000 || i == 69000 ? u"changed\n" : line;
    if (i < 30000) (lines_first += u'n') += line;
  }
  b += u"end\n";
  TextDiff diff;
  diff.timeout = 0;
  Memx<TextDiff::Piece> pieces = diff.diffMain(Str(a.c_str()), Str(b.c_str()));
  ExpectRebuilds(diff, pieces, Str(a.c_str()), Str(b.c_str()));
  EXPECT_LE(diff.levenshtein(pieces), 40);

  SteppingClock clock(100);
  diff.timeout = 1;
  diff.clock = &clock;
  Str c((lines_first + b).c_str());
  pieces = diff.diffMain(Str(a.c_str()), c);
  ExpectRebuilds(diff, pieces, Str(a.c_str()), c);
}

// Random pairs of related texts (edits of one another) over an alphabet with line breaks, the
// pad characters 1 to 4 and a surrogate pair: every diff rebuilds both texts, with and without
// a time limit and line mode.
TEST(TextDiffCompute, RandomPairsRebuild) {
  const std::u16string alphabet = u"ab c\n\x01\x02\x03\x04\xD83D\xDE00x";
  DiffRandom random(3);
  for (Int round = 0; round < 300; round++) {
    Int length = round % 10 == 0 ? 400 + random.below(600) : random.below(60);
    Str a = RandomText(random, length, alphabet);
    std::u16string edited = random.edited(Chars(a), 5, 12, alphabet);
    Str b(edited.c_str());
    TextDiff diff;
    diff.timeout = round % 2 ? 1.0f : 0.0f;
    Memx<TextDiff::Piece> pieces = diff.diffMain(a, b, round % 3 != 0);
    ExpectRebuilds(diff, pieces, a, b);
    diff.diffCleanupSemantic(pieces);
    ExpectRebuilds(diff, pieces, a, b);
    diff.diffCleanupEfficiency(pieces);
    ExpectRebuilds(diff, pieces, a, b);
  }
}

TEST(TextDiffCompute, SystemClockAdvances) {
  Int before = DiffClockSystem().ms();
  EXPECT_GE(before, 0);
  EXPECT_GE(DiffClockSystem().ms(), before);
}
