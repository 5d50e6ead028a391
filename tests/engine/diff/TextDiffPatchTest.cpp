#include <gtest/gtest.h>

#include <string>

#include "diff/DiffText.h"
#include "diff/TextDiff.h"
#include "engine/diff/DiffTables.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Describe;
using XNTest::DiffRandom;
using XNTest::Del;
using XNTest::E;
using XNTest::I;
using XNTest::Pieces;
using XNTest::Chars;

namespace {

std::string DescribePatch(const TextDiff::Patch &patch) {
  return std::to_string(patch.src_pos) + "," + std::to_string(patch.dst_pos) + " " + std::to_string(patch.src_length) + "," +
         std::to_string(patch.dst_length) + " " + Describe(patch.pieces);
}

TextDiff::Patch MakePatch(Memx<TextDiff::Piece> pieces, Int src_pos, Int dst_pos, Int src_length, Int dst_length) {
  TextDiff::Patch patch;
  patch.pieces = pieces;
  patch.src_pos = src_pos;
  patch.dst_pos = dst_pos;
  patch.src_length = src_length;
  patch.dst_length = dst_length;
  return patch;
}
}  // namespace

TEST(TextDiffPatch, MakeFromTexts) {
  TextDiff diff;
  EXPECT_EQ(diff.patchMake(Str(u"abc"), Str(u"abc")).elms(), 0);
  EXPECT_EQ(diff.patchMake(Str(), Str()).elms(), 0);

  Str a(u"The quick brown fox jumps over the lazy dog."), b(u"That quick brown fox jumped over a lazy dog.");
  Memx<TextDiff::Patch> patches = diff.patchMake(a, b);
  ASSERT_EQ(patches.elms(), 2);
  EXPECT_EQ(DescribePatch(patches[0]), "0,0 11,12 =Th -e +at = quick b");
  EXPECT_EQ(DescribePatch(patches[1]), "21,21 18,17 =jump -s +ed = over  -the +a = laz");
  // The same from the pieces, with and without the source text given.
  Memx<TextDiff::Piece> pieces = diff.diffMain(a, b);
  diff.diffCleanupSemantic(pieces);
  diff.diffCleanupEfficiency(pieces);
  for (const Memx<TextDiff::Patch> &same : {diff.patchMakeFromDiffs(a, pieces), diff.patchMakeFromDiffs(pieces), diff.patchMakeFromDiffs(a, b, pieces)}) {
    ASSERT_EQ(same.elms(), 2);
    EXPECT_EQ(DescribePatch(same[0]), DescribePatch(patches[0]));
    EXPECT_EQ(DescribePatch(same[1]), DescribePatch(patches[1]));
  }
  EXPECT_EQ(diff.patchMakeFromDiffs(Pieces({})).elms(), 0);
}

TEST(TextDiffPatch, AddContext) {
  TextDiff diff;
  struct Case {
    const char16_t *text;
    Int pos;
    const char16_t *deleted, *inserted;
    std::string expected;
  } cases[] = {
      {u"The quick brown fox jumps over the lazy dog.", 20, u"jump", u"somersault", "16,16 12,18 =fox  -jump +somersault =s ov"},
      {u"The quick brown fox jumps.", 20, u"jump", u"somersault", "16,16 10,16 =fox  -jump +somersault =s."},  // short end
      {u"The quick brown fox jumps.", 2, u"e", u"at", "0,0 7,8 =Th -e +at = qui"},  // short start
      // An ambiguous pattern grows until it is unique.
      {u"The quick brown fox jumps.  The quick brown fox crashes.", 2, u"e", u"at", "0,0 27,28 =Th -e +at = quick brown fox jumps. "},
  };
  for (const Case &c : cases) {
    Int deleted = Int(std::char_traits<char16_t>::length(c.deleted)), inserted = Int(std::char_traits<char16_t>::length(c.inserted));
    TextDiff::Patch patch = MakePatch(Pieces({{Del, c.deleted}, {I, c.inserted}}), c.pos, c.pos, deleted, inserted);
    diff.addContext(patch, Str(c.text));
    EXPECT_EQ(DescribePatch(patch), c.expected) << XNTest::Printable(Str(c.text));
  }
  TextDiff::Patch patch = MakePatch(Pieces({{Del, u"a"}}), 0, 0, 1, 0);
  diff.addContext(patch, Str());  // an empty text adds nothing
  EXPECT_EQ(DescribePatch(patch), "0,0 1,0 -a");
}

TEST(TextDiffPatch, AddPadding) {
  TextDiff diff;
  struct Case {
    Memx<TextDiff::Patch> patches;
    std::string padded;
  };
  auto one = [](Memx<TextDiff::Piece> pieces, Int pos, Int src, Int dst) {
    Memx<TextDiff::Patch> list;
    list.New() = MakePatch(pieces, pos, pos, src, dst);
    return list;
  };
  Case cases[] = {
      // Both edges full of edits: whole pads.
      {one(Pieces({{Del, u"a"}, {I, u"b"}}), 0, 1, 1), "0,0 9,9 =\\u0001\\u0002\\u0003\\u0004 -a +b =\\u0001\\u0002\\u0003\\u0004"},
      // Partial context at the edges: made up to the margin.
      {one(Pieces({{E, u"XY"}, {Del, u"a"}, {I, u"b"}, {E, u"Z"}}), 0, 4, 4),
       "2,2 9,9 =\\u0003\\u0004XY -a +b =Z\\u0001\\u0002\\u0003"},
      // Enough context: only the shift by the margin.
      {one(Pieces({{E, u"XYZW"}, {Del, u"a"}, {E, u"QRST"}}), 5, 9, 8), "9,9 9,8 =XYZW -a =QRST"},
  };
  for (Case &c : cases) {
    EXPECT_EQ(Chars(diff.addPadding(c.patches)), u"\x01\x02\x03\x04");
    EXPECT_EQ(DescribePatch(c.patches[0]), c.padded);
  }
}

// A 100-character source of equalities and deletions, none over 64 characters: every split
// patch takes at most 32 source characters (at most 28 taken, leading context included, and up
// to 4 of trailing context), and the split patches still turn the source into the target.
TEST(TextDiffPatch, SplitLongPatch) {
  TextDiff diff;
  std::u16string source;
  for (Int i = 0; i < 100; i++) source += char16_t(u'A' + i % 26 + (i / 26));
  Memx<TextDiff::Piece> pieces = Pieces({});
  AddPiece(pieces, E, Str(source.substr(0, 10).c_str()));
  AddPiece(pieces, Del, Str(source.substr(10, 40).c_str()));
  AddPiece(pieces, E, Str(source.substr(50, 20).c_str()));
  AddPiece(pieces, Del, Str(source.substr(70, 30).c_str()));
  Memx<TextDiff::Patch> patches;
  patches.New() = MakePatch(pieces, 0, 0, 100, 30);
  diff.splitPatches(patches);
  ASSERT_GT(patches.elms(), 3);
  std::u16string text = source;
  for (Int i = 0; i < patches.elms(); i++) {
    const TextDiff::Patch &patch = patches[i];
    SCOPED_TRACE(DescribePatch(patch));
    EXPECT_LE(patch.src_length, 32);
    EXPECT_EQ(patch.src_length, diff.sourceText(patch.pieces).length());
    EXPECT_EQ(patch.dst_length, diff.targetText(patch.pieces).length());
    // Each split patch sits at its dst_pos in the text the ones before it produced.
    ASSERT_EQ(text.substr(size_t(patch.dst_pos), size_t(patch.src_length)), Chars(diff.sourceText(patch.pieces)));
    text.replace(size_t(patch.dst_pos), size_t(patch.src_length), Chars(diff.targetText(patch.pieces)));
  }
  EXPECT_EQ(text, source.substr(0, 10) + source.substr(50, 20));
  // A patch within the limit stays as it is.
  Memx<TextDiff::Patch> small;
  small.New() = MakePatch(Pieces({{E, u"abcd"}, {Del, u"x"}, {E, u"efgh"}}), 3, 3, 9, 8);
  diff.splitPatches(small);
  ASSERT_EQ(small.elms(), 1);
  EXPECT_EQ(DescribePatch(small[0]), "3,3 9,8 =abcd -x =efgh");
}

TEST(TextDiffPatch, ApplyTable) {
  TextDiff diff;
  diff.match_distance = 1000;
  diff.match_threshold = 0.5f;
  diff.delete_threshold = 0.5f;
  Memx<TextDiff::Patch> none;
  TextDiff::Applied result = diff.patchApply(none, Str(u"Hello world."));
  EXPECT_EQ(Chars(result.text), u"Hello world.");
  EXPECT_EQ(result.flags.elms(), 0);

  Memx<TextDiff::Patch> patches =
      diff.patchMake(Str(u"The quick brown fox jumps over the lazy dog."), Str(u"That quick brown fox jumped over a lazy dog."));
  // Three hundred characters in front and as many between the patches: each patch is looked for
  // where the one before it was found, and the second is too far from where it was made.
  const std::u16string moved(300, u'-');
  struct Case {
    std::u16string text, expected;
    Bool first, second;
  } cases[] = {
      {u"The quick brown fox jumps over the lazy dog.", u"That quick brown fox jumped over a lazy dog.", true, true},
      {u"The quick red rabbit jumps over the tired tiger.", u"That quick red rabbit jumped over a tired tiger.", true, true},
      {u"I am the very model of a modern major general.", u"I am the very model of a modern major general.", false, false},
      {moved + u"The quick brown fox" + moved + u" jumps over the lazy dog.",
       moved + u"That quick brown fox" + moved + u" jumped over a lazy dog.", true, true},
  };
  for (const Case &c : cases) {
    TextDiff::Applied applied = diff.patchApply(patches, Str(c.text.c_str()));
    EXPECT_EQ(Chars(applied.text), c.expected);
    ASSERT_EQ(applied.flags.elms(), 2);
    EXPECT_EQ(applied.flags[0], c.first);
    EXPECT_EQ(applied.flags[1], c.second);
  }
  EXPECT_EQ(patches.elms(), 2);  // the given patches are left as they were
  EXPECT_EQ(DescribePatch(patches[0]), "0,0 11,12 =Th -e +at = quick b");

  // A patch longer than the matcher takes (kept whole: the margin leaves no room to split it) is
  // looked for by its head and its tail; a text where both are found at the same place holds
  // only one window of it, and the patch is refused.
  const std::u16string a16(16, u'a'), a32(32, u'a');
  Memx<TextDiff::Patch> long_patch;
  long_patch.New() = MakePatch(Pieces({{E, a16.c_str()}, {Del, u"aaaaaaaa"}, {E, a16.c_str()}}), 3, 3, 40, 32);
  diff.patch_margin = 16;
  TextDiff::Applied refused = diff.patchApply(long_patch, Str((u"xyz" + a32 + u"xyz").c_str()));
  EXPECT_EQ(Chars(refused.text), u"xyz" + a32 + u"xyz");
  ASSERT_EQ(refused.flags.elms(), 1);
  EXPECT_FALSE(refused.flags[0]);
}

// patchApply(patchMake(a, b), a) gives b with every flag true, over random pairs with line
// breaks, pad characters and surrogate pairs, long enough for line mode and long changes.
TEST(TextDiffPatch, RandomPairsRoundTrip) {
  const std::u16string alphabet = u"abcdefgh \n\x01\x02\x03\x04\xD83D\xDE00";
  DiffRandom random(9);
  for (Int round = 0; round < 200; round++) {
    std::u16string a = random.text(round % 8 == 0 ? 500 + random.below(500) : random.below(80), alphabet);
    std::u16string b = random.edited(a, 4, 70, alphabet);
    TextDiff diff;
    Memx<TextDiff::Patch> patches = diff.patchMake(Str(a.c_str()), Str(b.c_str()));
    TextDiff::Applied applied = diff.patchApply(patches, Str(a.c_str()));
    EXPECT_EQ(Chars(applied.text), b) << "round " << round;
    for (Int i = 0; i < applied.flags.elms(); i++) EXPECT_TRUE(applied.flags[i]) << "round " << round << " patch " << i;
  }
}

// Patches a caller built badly (positions far outside the text, lengths that do not match the
// pieces, empty pieces, settings out of their sense) give some text and flags, never a crash.
TEST(TextDiffPatch, ApplyBadPatches) {
  Int far[] = {-2147483647 - 1, -5, 0, 3, 2147483647};
  for (Int pos : far) {
    for (Int length : {-3, 0, 2147483647}) {
      Memx<TextDiff::Patch> patches;
      patches.New() = MakePatch(Pieces({{E, u"ab"}, {Del, u""}, {I, u"xyz"}, {E, u"\x01\x02"}}), pos, pos, length, length);
      patches.New() = MakePatch(Pieces({}), pos, -pos - 1, length, 0);
      patches.New() = MakePatch(Pieces({{Del, u"0123456789012345678901234567890123456789"}, {E, u"c"}}), pos, pos, 41, 1);
      for (Int settings = 0; settings < 3; settings++) {
        TextDiff diff;
        diff.patch_margin = settings == 1 ? Short(-4) : settings == 2 ? Short(32) : Short(4);
        diff.match_bits = settings == 1 ? Short(0) : settings == 2 ? Short(100) : Short(32);
        diff.match_distance = settings == 1 ? 0 : -50;
        Memx<TextDiff::Patch> applied;
        TextDiff::Applied result = diff.patchApply(patches, Str(u"abcdef\x01\x02"), &applied);
        EXPECT_EQ(result.flags.elms(), applied.elms());
        EXPECT_EQ(patches.elms(), 3);
      }
    }
  }
}
