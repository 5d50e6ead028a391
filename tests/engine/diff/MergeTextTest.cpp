#include "diff/MergeText.h"

#include <gtest/gtest.h>

#include <string>

#include "diff/DiffText.h"
#include "engine/diff/DiffTables.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::DiffRandom;
using XNTest::Chars;

namespace {
std::u16string PieceTexts(const MergeTextPatch &patch, Int skip) {
  std::u16string text;
  for (const MergeTextPiece &piece : patch.pieces)
    if (piece.op != skip) text += Chars(piece.text);
  return text;
}

// Applies every report element in order at its dst_pos, checking that its source text is there:
// together the elements must turn base into first.
void ExpectReportTurnsBaseIntoFirst(const Memc<MergeTextPatch> &report, const std::u16string &base, const std::u16string &first) {
  std::u16string text = base;
  for (Int e = 0; e < report.elms(); e++) {
    const MergeTextPatch &patch = report[e];
    std::u16string source = PieceTexts(patch, MERGE_INSERT), target = PieceTexts(patch, MERGE_DELETE);
    EXPECT_EQ(Int(source.size()), patch.src_length);
    EXPECT_EQ(Int(target.size()), patch.dst_length);
    ASSERT_LE(size_t(patch.dst_pos) + source.size(), text.size()) << "element " << e;
    ASSERT_EQ(text.substr(size_t(patch.dst_pos), source.size()), source) << "element " << e;
    text.replace(size_t(patch.dst_pos), source.size(), target);
  }
  EXPECT_EQ(text, first);
}
}  // namespace

TEST(MergeText, CasesTable) {
  struct Case {
    const char16_t *base, *first, *second, *expected;
  } cases[] = {
      {u"abc", u"abc", u"xyz", u"xyz"},
      {u"abc", u"abd", u"abc", u"abd"},
      {u"abc", u"abd", u"abd", u"abd"},
      {u"abc", u"xbc", u"abd", u"xbd"},
      {u"", u"", u"", u""},
      {u"", u"new", u"", u"new"},
      {u"The cat sat on the mat.", u"The cat sat on the red mat.", u"A cat sat on the mat!", u"A cat sat on the red mat!"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Chars(MergeText(Str(c.base), Str(c.first), Str(c.second), nullptr, 0)), std::u16string(c.expected));
    Memc<MergeTextPatch> report;
    EXPECT_EQ(Chars(MergeText(Str(c.base), Str(c.first), Str(c.second), &report, 1000)), std::u16string(c.expected));
  }
}

TEST(MergeText, Report) {
  Memc<MergeTextPatch> report;
  EXPECT_EQ(Chars(MergeText(Str(u"abc"), Str(u"xbc"), Str(u"abd"), &report, 0)), u"xbd");
  ASSERT_EQ(report.elms(), 1);
  EXPECT_TRUE(report[0].applied);
  EXPECT_EQ(report[0].src_pos, 0);
  EXPECT_EQ(report[0].dst_pos, 0);
  EXPECT_EQ(report[0].src_length, 3);
  EXPECT_EQ(report[0].dst_length, 3);
  ASSERT_EQ(report[0].pieces.elms(), 3);
  struct {
    Int op;
    const char16_t *text;
  } expected[] = {{MERGE_DELETE, u"a"}, {MERGE_INSERT, u"x"}, {MERGE_EQUAL, u"bc"}};
  for (Int i = 0; i < 3; i++) {
    EXPECT_EQ(report[0].pieces[i].op, expected[i].op);
    EXPECT_EQ(Chars(report[0].pieces[i].text), expected[i].text);
  }
  // Equal texts give no patches and an empty report; a reused report is emptied.
  EXPECT_EQ(Chars(MergeText(Str(u"same"), Str(u"same"), Str(u"other"), &report, 0)), u"other");
  EXPECT_EQ(report.elms(), 0);
}

// A change longer than the matcher takes is applied in parts. Here the second text lost the
// region of the change's end, so the last parts cannot be placed: the report names exactly the
// parts that were and were not applied, and together its elements still describe base -> first.
TEST(MergeText, ReportAfterSplit) {
  std::u16string head = u"Header line that stays the same. ", tail = u" Trailer words that also stay.";
  std::u16string removed = u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!";  // 63 characters
  std::u16string base = head + removed + tail, first = head + tail;
  std::u16string second = head + removed.substr(0, 30) + u"##########@@@@@@@@@@%%%%%%%%%%&&&&&&&&&&" + u" Trailer words, changed.";
  Memc<MergeTextPatch> report;
  Str merged = MergeText(Str(base.c_str()), Str(first.c_str()), Str(second.c_str()), &report, 0);
  ASSERT_GT(report.elms(), 1);
  ExpectReportTurnsBaseIntoFirst(report, base, first);
  EXPECT_TRUE(report[0].applied);
  EXPECT_FALSE(report.last().applied);
  // What the merge did to second is what the applied elements say: the first part's deletion is
  // gone from it, the unplaced parts' deleted text is still there.
  std::u16string result = Chars(merged);
  EXPECT_EQ(result.find(removed.substr(0, 20)), std::u16string::npos);
  for (Int e = 0; e < report.elms(); e++) {
    std::u16string deleted;
    for (const MergeTextPiece &piece : report[e].pieces)
      if (piece.op == MERGE_DELETE) deleted += Chars(piece.text);
    if (!report[e].applied && !deleted.empty() && second.find(deleted) != std::u16string::npos) {
      EXPECT_NE(result.find(deleted), std::u16string::npos) << "element " << e;
    }
  }
}

// MergeText(base, first, base) gives first, with every report element applied; without a report
// the other shortcuts hold. Random texts with line breaks, pad characters and surrogate pairs.
TEST(MergeText, RandomMergesOntoBase) {
  const std::u16string alphabet = u"abcd \n\x01\x02\x03\x04\xD83D\xDE00";
  DiffRandom random(21);
  for (Int round = 0; round < 150; round++) {
    std::u16string base = random.text(round % 6 == 0 ? 300 + random.below(400) : random.below(60), alphabet);
    std::u16string first = random.edited(base, 4, 50, alphabet);
    Memc<MergeTextPatch> report;
    EXPECT_EQ(Chars(MergeText(Str(base.c_str()), Str(first.c_str()), Str(base.c_str()), &report, 1000)), first) << round;
    for (Int e = 0; e < report.elms(); e++) EXPECT_TRUE(report[e].applied) << round;
    ExpectReportTurnsBaseIntoFirst(report, base, first);
    EXPECT_EQ(Chars(MergeText(Str(base.c_str()), Str(first.c_str()), Str(base.c_str()), nullptr, 0)), first);
    EXPECT_EQ(Chars(MergeText(Str(base.c_str()), Str(base.c_str()), Str(first.c_str()), nullptr, 0)), first);
  }
}
