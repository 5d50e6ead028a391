/*
 * Checks the tables for width conversion, case, flags and sort rank, and the compare functions
 * built on them. What a byte means depends on the code page, so tests that name bytes mostly run
 * in a fixture that fills the tables for one page and afterwards restores the former one. Loops
 * over all 65536 codes check general rules, while case lists pin single characters. Flags and
 * ranks differ between the editor and the tutorial program, and EditorBuild() picks the values to
 * expect.
 */
#include "string/CharTables.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/Variant.h"
#include "engine/string/CodePageFixture.h"
#include "string/Accents.h"
#include "string/CharCompare.h"
#include "string/CharHelpers.h"
#include "string/CharType.h"

using namespace XN;

namespace {
using CharTables1250 = XNTest::WithCodePage<CodePage::Windows1250>;
using CharTables1252 = XNTest::WithCodePage<CodePage::Windows1252>;
using CharTablesVariants = XNTest::WithCodePage<CodePage::Windows1252>;

// Reduces a compare result to -1, 0 or 1, because its size depends on how far apart the ranks lie.
Int Sign(Int x) { return x < 0 ? -1 : x > 0 ? 1 : 0; }
}  // namespace

TEST_F(CharTables1250, PolishOgonekByte) {
  EXPECT_EQ(CharTablesCodePage(), CodePage::Windows1250);
  EXPECT_EQ(Char8ToChar[0xA5], u'Ą');
  EXPECT_EQ(Byte(CharToChar8[u'Ą']), 0xA5);
  EXPECT_EQ(Byte(CharToChar8[u'ą']), 0xB9);
  // An accented letter ranks directly after its base letter, so Ą sorts between A and B.
  EXPECT_EQ(CharOrder(Char8(0xA5)), CharOrder(Char8('A')) + 1);
  EXPECT_EQ(CharOrder8[0xA5], CharOrder16[u'Ą']);
  EXPECT_EQ(CompareCI(Char8(0xA5), Char8(0xB9)), 0);  // Ą and ą
  EXPECT_EQ(CompareCI(Char8(0xA5), u'ą'), 0);
  EXPECT_LT(CompareCI(Char8(0xA5), 'B'), 0);
  EXPECT_EQ(Byte(CharToChar8[u'Ä']), 0xC4);  // shared with 1252
  EXPECT_EQ(CharToChar8[u'Ã'], '?');          // not in 1250
}

TEST_F(CharTables1252, EveryByteMapsToAnOwnCharacterAndBack) {
  EXPECT_EQ(CharTablesCodePage(), CodePage::Windows1252);
  std::set<Char> chars;
  for (Int b = 0; b < 256; b++) {
    chars.insert(Char8ToChar[b]);
    EXPECT_EQ(Byte(CharToChar8[Char8ToChar[b]]), b) << b;
    // A byte has the rank of the character it stands for, so 8-bit and 16-bit texts sort alike.
    EXPECT_EQ(CharOrder8[b], CharOrder16[Char8ToChar[b]]);
  }
  // 256 different characters mean that no two bytes share one, which the way back relies on.
  EXPECT_EQ(chars.size(), 256u);
  Int mapped = 0;
  // '?' is also the answer for a character without a byte, so this count cannot tell the real '?'
  // from a failure and leaves it out.
  for (Int c = 0; c < 65536; c++) mapped += CharToChar8[c] != '?';
  EXPECT_EQ(mapped, 255);  // every byte's character but '?' itself
}

TEST_F(CharTables1252, UnconvertibleBytesStandForThemselves) {
  // Windows-1252 assigns no character to these five bytes; mapping them to their own code keeps
  // the round trip lossless.
  for (Int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(Char8ToChar[b], Char(b));
    EXPECT_EQ(Byte(CharToChar8[b]), b);
  }
  EXPECT_EQ(Char8ToChar['?'], u'?');
  EXPECT_EQ(CharToChar8[u'?'], '?');
  EXPECT_EQ(Char8ToChar[0x80], u'€');
  EXPECT_EQ(Char8ToChar[0x9F], u'Ÿ');
  EXPECT_EQ(CharToChar8[0x4E2D], '?');
  EXPECT_EQ(CharToChar8[0x0100], '?');
  EXPECT_EQ(CharToChar8[0], 0);
  EXPECT_EQ(Char8ToChar[0], 0);
}

TEST(CharTables, CasePairs) {
  std::vector<std::pair<Char, Char>> pairs;  // upper, lower
  // A code that differs from its lower case is taken as a capital, which yields each pair once.
  for (Int c = 0; c < 65536; c++)
    if (CharLowerTable[c] != c) pairs.push_back({Char(c), CharLowerTable[c]});
  // One term for each group of letters, 122 pairs in total; adding a pair to the tables means
  // changing this sum.
  EXPECT_EQ(pairs.size(), 26u + 23 + 6 + 9 + 17 + 7 + 1 + 32 + 1);
  for (auto [upper, lower] : pairs) {
    // The way back must lead to the same capital, so two capitals cannot share a small letter.
    EXPECT_EQ(CharUpperTable[lower], upper) << Int(upper);
    EXPECT_EQ(CharLowerTable[lower], lower);
  }
  Int uppers = 0;
  for (Int c = 0; c < 65536; c++) uppers += CharUpperTable[c] != c;
  // Each small letter found above changes in CharUpperTable, so equal counts show that no other
  // code does.
  EXPECT_EQ(uppers, Int(pairs.size()));
  struct Case {
    Char c, lower, upper;
  } cases[] = {
      {u'A', u'a', u'A'}, {u'z', u'z', u'Z'}, {u'Ö', u'ö', u'Ö'}, {u'×', u'×', u'×'}, {u'Þ', u'Þ', u'Þ'},
      {u'ÿ', u'ÿ', u'ÿ'}, {u'ą', u'ą', u'Ą'}, {u'Ł', u'ł', u'Ł'}, {u'Ŕ', u'ŕ', u'Ŕ'}, {u'Ź', u'ź', u'Ź'},
      {u'ż', u'ż', u'Ż'}, {u'Ŵ', u'Ŵ', u'Ŵ'}, {u'Σ', u'σ', u'Σ'}, {u'ς', u'ς', u'ς'}, {u'΢', u'΢', u'΢'},
      {u'Ё', u'ё', u'Ё'}, {u'я', u'я', u'Я'}, {u'Ђ', u'Ђ', u'Ђ'}, {u'ß', u'ß', u'ẞ'}, {u'ẞ', u'ß', u'ẞ'},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CaseDown(c.c), c.lower) << Int(c.c);
    EXPECT_EQ(CaseUp(c.c), c.upper) << Int(c.c);
  }
}

TEST(CharTables, FlagRules) {
  for (Int c = 0; c < 65536; c++) {
    Byte f = CharFlagTable[c];
    Bool letter = f & CHAR_LETTER;
    // The underscore is the one code that is both a letter and half kerned.
    EXPECT_EQ(Bool(f & CHAR_HALF_KERN), !letter || c == '_') << c;
    // A capital without a small partner in the tables, such as Ŵ, does not get CHAR_UPPER.
    EXPECT_EQ(Bool(f & CHAR_UPPER), CharLowerTable[c] != c) << c;
    EXPECT_TRUE(letter || (CharLowerTable[c] == c && CharUpperTable[c] == c)) << c;  // only letters change case
    EXPECT_EQ(Bool(f & CHAR_SPACE), c == ' ');
    EXPECT_EQ(Bool(f & CHAR_DIGIT10), c >= '0' && c <= '9');
    EXPECT_EQ(Bool(f & CHAR_DIGIT2), c == '0' || c == '1');
  }
}

TEST_F(CharTablesVariants, RanksOfSymbolsDigitsAndLetters) {
  Bool editor = EditorBuild();
  struct Case {
    Char c;
    Int tutorial, editor;  // 0: a rank after the listed characters (checked below)
  } cases[] = {
      {0, 0, 0}, {u'\r', 1, 1}, {u'\n', 2, 2}, {u'/', 3, 3}, {u':', 29, 29}, {u'`', -1, 30},
      {u'\'', 30, 31}, {u'"', 31, 32}, {u'?', 32, 33}, {u' ', 33, 34}, {u'\t', -1, 35},
      {u'_', 34, 36}, {u'0', 35, 37}, {u'9', 44, 46}, {u'A', 45, 47}, {u'a', 45, 47},
      {u'Ą', 46, 48}, {u'Æ', 53, 55}, {u'O', 81, 83}, {u'Ò', 83, 84}, {u'Ø', 88, 89},
      {u'ß', 95, 96}, {u'ẞ', 95, 96}, {u'Ź', 109, 110}, {u'ź', 109, 110},
  };
  // The editor also ranks backtick and tab, which moves what follows up by two: O is 81 and 83.
  // The tutorial leaves out rank 82, so from Ò on the shift is one, 83 and 84. The last listed
  // ranks are therefore 109 and 110, and the next one is free.
  Int first_free = editor ? 111 : 110;
  for (const Case &c : cases) {
    Int expected = editor ? c.editor : c.tutorial;
    // A negative entry, as for backtick and tab in the tutorial, stands for an unlisted character,
    // which only has to rank at or after first_free.
    if (expected >= 0) {
      EXPECT_EQ(CharOrder(c.c), expected) << Int(c.c);
    } else {
      EXPECT_GE(CharOrder(c.c), first_free) << Int(c.c);
    }
  }
  // The first unlisted code (1) takes the first free rank; every rank is used once, except the
  // 64 shared by the two forms of a listed letter and the tutorial's unused rank 82.
  EXPECT_EQ(CharOrder16[1], first_free);
  std::set<Int> ranks(CharOrder16, CharOrder16 + 65536);
  EXPECT_EQ(ranks.size(), 65536u - 64);
  // 65536 - 64 = 65472 different ranks end at 65471 when they run from 0 without a gap; the
  // tutorial's gap at 82 moves its end up by one.
  EXPECT_EQ(*ranks.rbegin(), editor ? 65471 : 65472);
  EXPECT_EQ(ranks.count(82), editor ? 1u : 0u);
}

// About 30 characters through the character questions, in both programs. Flags and classes
// differ where the editor takes letters from iswalpha and has three more signs.
TEST_F(CharTablesVariants, CharacterTable) {
  Bool editor = EditorBuild();
  // The plain columns hold for the tutorial and the editor_ columns for the editor. Tab against
  // '0' shows why the sign can differ: the tutorial ranks the unlisted tab after all listed
  // characters, the editor gives it 35, before the 37 of '0'.
  struct Case {
    Char c;
    Byte flags, editor_flags;
    Int type, editor_type;
    Char plain;         // RemoveAccent
    Char other;         // compared case-insensitively with c
    Int ci, editor_ci;  // sign of CompareCI(c, other)
  } cases[] = {
      {u'a', 0x14, 0x14, CT_WORD, CT_WORD, u'a', u'A', 0, 0},
      {u'A', 0x34, 0x34, CT_WORD, CT_WORD, u'A', u'Ą', -1, -1},
      {u'Z', 0x30, 0x30, CT_WORD, CT_WORD, u'Z', u'z', 0, 0},
      {u'0', 0x87, 0x87, CT_WORD, CT_WORD, u'0', u'_', 1, 1},
      {u'9', 0x86, 0x86, CT_WORD, CT_WORD, u'9', u'A', -1, -1},
      {u'_', 0x98, 0x98, CT_WORD, CT_WORD, u'_', u' ', 1, 1},
      {u' ', 0xC0, 0xC0, CT_SPACE, CT_SPACE, u' ', u'?', 1, 1},
      {u'\t', 0x80, 0x80, CT_OTHER, CT_OTHER, u'\t', u'0', 1, -1},
      {u'\n', 0x80, 0x80, CT_OTHER, CT_OTHER, u'\n', u'\r', 1, 1},
      {0, 0x80, 0x80, CT_OTHER, CT_OTHER, 0, u'\r', -1, -1},
      {u'/', 0x88, 0x88, CT_SIGN, CT_SIGN, u'/', u'.', -1, -1},
      {u'`', 0x88, 0x88, CT_SIGN, CT_SIGN, u'`', u'a', 1, -1},
      {u'?', 0x88, 0x88, CT_SIGN, CT_SIGN, u'?', u'"', 1, 1},
      {u'ą', 0x10, 0x10, CT_WORD, CT_WORD, u'a', u'Ą', 0, 0},
      {u'Ł', 0x30, 0x30, CT_WORD, CT_WORD, u'L', u'ł', 0, 0},
      {u'ż', 0x10, 0x10, CT_WORD, CT_WORD, u'z', u'Ż', 0, 0},
      {u'Ź', 0x30, 0x30, CT_WORD, CT_WORD, u'Z', u'Ż', 1, 1},
      {u'é', 0x10, 0x10, CT_WORD, CT_WORD, u'e', u'e', 1, 1},
      {u'Ð', 0x30, 0x30, CT_WORD, CT_WORD, u'Ð', u'ð', -1, -1},
      {u'ß', 0x10, 0x10, CT_WORD, CT_WORD, u's', u'ẞ', 0, 0},
      {u'ẞ', 0x30, 0x30, CT_WORD, CT_WORD, u'S', u'T', -1, -1},
      {u'ÿ', 0x10, 0x10, CT_WORD, CT_WORD, u'ÿ', u'Y', 1, 1},
      {u'ŵ', 0x10, 0x10, CT_WORD, CT_WORD, u'ŵ', u'Ŵ', 1, 1},
      {u'Ω', 0x30, 0x30, CT_WORD, CT_WORD, u'Ω', u'ω', -1, -1},
      {u'я', 0x10, 0x10, CT_WORD, CT_WORD, u'я', u'Я', 1, 1},
      {u'×', 0x10, 0x80, CT_WORD, CT_OTHER, u'×', u'÷', -1, -1},
      {u'€', 0x10, 0x80, CT_WORD, CT_OTHER, u'€', u'A', 1, 1},
      {u'•', 0x10, 0x88, CT_WORD, CT_SIGN, u'•', u'…', -1, -1},
      {u'…', 0x10, 0x88, CT_WORD, CT_SIGN, u'…', u'•', 1, 1},
      {u'★', 0x10, 0x88, CT_WORD, CT_SIGN, u'★', u'☆', -1, -1},
      {u'中', 0x10, 0x10, CT_WORD, CT_WORD, u'中', u'A', 1, 1},
      {u'・', 0x10, 0x80, CT_WORD, CT_OTHER, u'・', u'?', 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.c));
    EXPECT_EQ(CharFlag(c.c), editor ? c.editor_flags : c.flags);
    EXPECT_EQ(CharType(c.c), editor ? c.editor_type : c.type);
    EXPECT_EQ(RemoveAccent(c.c), c.plain);
    EXPECT_EQ(Sign(CompareCI(c.c, c.other)), editor ? c.editor_ci : c.ci);
    // EqualCI has to agree with CompareCI, so a pair is equal exactly when its ranks are.
    EXPECT_EQ(EqualCI(c.c, c.other), (editor ? c.editor_ci : c.ci) == 0);
    // The case-sensitive compare goes by code and not by rank: '0' is below '_' here (48 and 95),
    // although it ranks above it.
    EXPECT_EQ(Sign(CompareCS(c.c, c.other)), Sign(Int(c.c) - Int(c.other)));
  }
  // U+30FB has no byte in the code page and narrows to '?'.
  EXPECT_EQ(CharToChar8[0x30FB], '?');
}

TEST_F(CharTablesVariants, EditorLettersFollowIswalpha) {
  Bool editor = EditorBuild();
  struct Case {
    Char c;
    Bool editor_letter;
  } cases[] = {{u'ª', true}, {u'µ', true}, {u'ł', true}, {u'α', true}, {u'ж', true}, {u'¼', false},
               {u'§', false}, {u'©', false}, {0x0300, false}, {0x2013, false}, {0xD800, false}};
  // The tutorial counts all of these as letters, even a lone surrogate such as 0xD800; the editor
  // column follows iswalpha.
  for (const Case &c : cases)
    EXPECT_EQ(Bool(CharFlag(c.c) & CHAR_LETTER), editor ? c.editor_letter : true) << Int(c.c);
}

TEST(CharCompare, MixedWidthsWidenAndRank) {
  // 8/8 case-sensitive compares raw unsigned bytes; mixed pairs compare 16-bit codes.
  EXPECT_GT(CompareCS(Char8(0xE9), 'a'), 0);
  EXPECT_EQ(CompareCS('b', 'a'), 1);
  // Needs tables already filled from a page with € at 0x80, since this test chooses no page
  // itself.
  EXPECT_EQ(CompareCS(Char8(0x80), u'€'), 0);
  EXPECT_EQ(CompareCS(u'€', Char8(0x80)), 0);
  // A negative product means opposite signs: the same byte 0xFF is above 0x80 as a raw byte but
  // below € once both are 16-bit codes.
  EXPECT_LT(CompareCS(Char8(0xFF), Char8(0x80)) * CompareCS(Char8(0xFF), u'€'), 0);  // 0xFF > 0x80, ÿ < €
  EXPECT_EQ(Compare('a', u'A', false), 0);
  EXPECT_NE(Compare('a', u'A', true), 0);
  EXPECT_TRUE(Equal(u'ą', u'Ą', false));
  EXPECT_FALSE(Equal(u'ą', u'Ą', true));
  EXPECT_TRUE(EqualCS('x', u'x'));
  EXPECT_FALSE(EqualCS('x', 'X'));
  EXPECT_TRUE(EqualCI('x', 'X'));
  EXPECT_LT(CompareCI('9', 'A'), 0);
  Char a = u'a', b = u'b';
  EXPECT_EQ(CompareChar(a, b), -1);
  EXPECT_EQ(CompareChar(b, a), 1);
  EXPECT_EQ(CompareChar(a, a), 0);
  EXPECT_TRUE(WhiteChar(u'\t') && WhiteChar(u'\n') && WhiteChar(u'\r') && WhiteChar(u' '));
  // Vertical tab, the terminator and the no-break space do not count as white.
  EXPECT_FALSE(WhiteChar(u'\v') || WhiteChar(0) || WhiteChar(0xA0));
  EXPECT_EQ(CharType('_'), CT_WORD);
  // Tab is white for WhiteChar and yet CT_OTHER here, so the two questions cannot replace each
  // other.
  EXPECT_EQ(CharType('\t'), CT_OTHER);
}
