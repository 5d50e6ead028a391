/*
 * Checks FromCodePage, which turns a terminated byte text in a numbered code page into a 16-bit
 * Str. Pages 1250 and 1252 use built-in tables and the others go through iconv.
 */
#include "string/CodePageConvert.h"

#include <gtest/gtest.h>

#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

TEST(CodePageConvert, BuiltInAndIconvPages) {
  struct Case {
    UInt code_page;
    CChar8 *bytes;
    CChar *text;
  } cases[] = {
      {1250, "\xA3\xF3\xB9", u"\u0141\u00F3\u0105"},    // built in
      {1252, "\x80\xE9\x81", u"\u20AC\u00E9\u0081"},    // 0x81 has no character: its own code
      {1251, "\xCF\xF0\xE8", u"\u041F\u0440\u0438"},    // through iconv
      {437, "\x82\xB0", u"\u00E9\u2591"},
      {65001, "\xC5\x82\xF0\x9F\x98\x80", u"\u0142\U0001F600"},
      {28592, "\xA3", u"\u0141"},
      {932, "\x82\xA0", u"\u3042"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(Chars(FromCodePage(c.code_page, c.bytes)), c.text);
  }
}

TEST(CodePageConvert, FailuresGiveAnEmptyText) {
  // A failure gives no partial text: "ok" before the cut-off byte is lost too. Callers cannot tell
  // a failure from empty input.
  for (Str s : {FromCodePage(1251, ""), FromCodePage(1251, nullptr), FromCodePage(1250, ""),
                FromCodePage(65001, "ok\xC3"),       // cut off
                FromCodePage(65001, "\xFF"),         // invalid
                FromCodePage(932, "\x82"),           // a lead byte alone
                FromCodePage(4242, "text")}) {       // no such code page
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(s.capacity(), 0);
  }
}

TEST(CodePageConvert, LongTexts) {
  std::string text;
  // Each of these 4-byte characters lies above U+FFFF and becomes two 16-bit units, so 1000 of
  // them give a length of 2000.
  for (Int i = 0; i < 1000; i++) text += "\xF0\x9F\x98\x80";
  Str s = FromCodePage(65001, text.c_str());
  EXPECT_EQ(s.length(), 2000);
  // U+1F600 is the pair D83D, DE00, high half first.
  EXPECT_EQ(s[0], 0xD83D);
  EXPECT_EQ(s[1999], 0xDE00);
}
