/*
 * Checks the small helpers that answer questions about one character or convert its case and
 * width, and the case functions for whole texts. The 16-bit helpers are tested without a fixture,
 * while those that take bytes run under a chosen code page, since the same byte stands for
 * different letters in 1250 and 1252.
 */
#include "string/CharHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/string/CodePageFixture.h"

using namespace XN;

namespace {
using CharHelpers1250 = XNTest::WithCodePage<CodePage::Windows1250>;
using CharHelpers1252 = XNTest::WithCodePage<CodePage::Windows1252>;
}  // namespace

TEST(CharHelpers, CharIntAndCharName) {
  struct Case {
    Char c;
    Int value;
  } cases[] = {{u'0', 0}, {u'9', 9}, {u'a', 10}, {u'f', 15}, {u'F', 15}, {u'A', 10},
               {u'g', -1}, {u'G', -1}, {u' ', -1}, {u'/', -1}, {u':', -1}, {u'@', -1}, {0xFF10, -1}};
  for (const Case &c : cases) EXPECT_EQ(CharInt(c.c), c.value) << Int(c.c);
  EXPECT_STREQ(CharName(u' '), "Space");
  EXPECT_STREQ(CharName(u'`'), "Tilde");
  EXPECT_EQ(CharName(u'a'), nullptr);
  // The name Tilde belongs to the backtick's code; the ~ character itself has no name.
  EXPECT_EQ(CharName(u'~'), nullptr);
}

TEST(CharHelpers, CaseOfCharactersAndTexts) {
  EXPECT_EQ(CaseUp(u'ą'), u'Ą');
  // ÿ has no capital in the case tables, so it comes back unchanged, as ŵ does below.
  EXPECT_EQ(CaseUp(Char(0xFF)), Char(0xFF));
  EXPECT_EQ(CaseDown(u'Ж'), u'ж');
  Str s(u"Zażółć GĘŚLĄ jaźń ŵ");
  Str down = CaseDown(s), up = CaseUp(s);
  EXPECT_EQ(std::u16string(down), u"zażółć gęślą jaźń ŵ");
  EXPECT_EQ(std::u16string(up), u"ZAŻÓŁĆ GĘŚLĄ JAŹŃ ŵ");
  // The result is allocated to fit, one place more than the length for the terminator.
  EXPECT_EQ(down.capacity(), s.length() + 1);
  EXPECT_EQ(up.capacity(), s.length() + 1);
  Str empty = CaseDown(Str(u""));
  EXPECT_EQ(empty.capacity(), 0);
  // An empty result owns no storage, and its text pointer is null rather than a pointer to "".
  EXPECT_EQ(static_cast<CChar *>(empty), nullptr);
}

TEST_F(CharHelpers1250, BytesThroughTheCodePage) {
  // A byte is widened, changed in case and narrowed again, so both letters must exist in the page.
  EXPECT_EQ(Byte(CaseDown(Char8(0xA3))), 0xB3);  // Ł -> ł
  EXPECT_EQ(Byte(CaseUp(Char8(0xB9))), 0xA5);    // ą -> Ą
  EXPECT_EQ(CaseUp('q'), 'Q');
  EXPECT_EQ(Char8To16(Char8(0xA5)), u'Ą');
  EXPECT_EQ(Byte(Char16To8(u'Ą')), 0xA5);
  EXPECT_EQ(Char16To8(u'中'), '?');
  EXPECT_EQ(CharFlag(Char8(0xA5)), CHAR_LETTER | CHAR_UPPER);
  EXPECT_EQ(CharFlag(Char8('1')), CHAR_DIGIT2 | CHAR_DIGIT10 | CHAR_DIGIT16 | CHAR_HALF_KERN);
  // The fast form joins the flags of two characters with OR, so a set bit means that at least one
  // of them has it.
  EXPECT_EQ(CharFlagFast(Char8(' '), Char8('a')), CharFlag(u' ') | CharFlag(u'a'));
  EXPECT_EQ(CharFlagFast(u'.', u'_'), CHAR_SIGN | CHAR_LETTER | CHAR_HALF_KERN);
}

TEST_F(CharHelpers1252, BytesThroughTheCodePage) {
  EXPECT_EQ(Byte(CaseDown(Char8(0xC0))), 0xE0);  // À -> à
  EXPECT_EQ(Byte(CaseUp(Char8(0xFF))), 0xFF);    // ÿ has no partner here
  EXPECT_EQ(Byte(CaseUp(Char8(0xDF))), 0xDF);    // ß: its capital U+1E9E has no byte; not '?'
  EXPECT_EQ(CaseUp('?'), '?');
  EXPECT_EQ(CaseDown('A'), 'a');
}
