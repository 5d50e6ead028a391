/*
 * Searches texts for patterns, single characters and lists of words, and cuts texts at a found
 * start, end or pair of marks. The position table runs each row through the index and pointer
 * forms in both 16-bit and 8-bit text, so the variants must agree with one another. Where case
 * matters is an argument or a fixed rule of the call, and the rows cover both. Null and empty
 * input is checked separately, because the two give different answers. The fixture sets
 * Windows-1252 for the 8-bit forms.
 */
#include "string/TextSearch.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/string/CodePageFixture.h"
#include "support/StrText.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Narrow;
using XNTest::Chars;

namespace {
using TextSearch = XNTest::WithCodePage<CodePage::Windows1252>;

}  // namespace

TEST_F(TextSearch, TextPosTable) {
  struct Case {
    CChar *text, *pattern;
    // How many matches to pass over first. Matches may overlap: "aa" lies in "aaaa" at 0, 1 and 2,
    // so skip 3 finds nothing. A negative skip acts as 0.
    Int skip;
    // A whole word is refused when a letter, digit or '_' touches a word character at the
    // pattern's edge. "+" is found between 'a' and 'b' because its own edges are no word
    // characters, while "cat." fails in "xcat." because of the 'x' before 'c'.
    Bool case_sensitive, whole_words;
    Int expected;
  } cases[] = {
      {u"aaaa", u"aa", 0, false, false, 0},        {u"aaaa", u"aa", 1, false, false, 1},
      {u"aaaa", u"aa", 2, false, false, 2},        {u"aaaa", u"aa", 3, false, false, -1},
      {u"concat cat", u"cat", 0, false, true, 7},  {u"concat cat", u"cat", 0, false, false, 3},
      {u"a+b", u"+", 0, false, true, 1},           {u"x+=1", u"+=", 0, true, true, 1},
      {u"Hello HELLO", u"hello", 1, false, false, 6}, {u"Hello HELLO", u"hello", 0, true, false, -1},
      {u"cat_dog cat", u"cat", 0, false, true, 8}, {u"1cat cat1 cat", u"cat", 0, false, true, 10},
      {u"x cat.", u"cat.", 0, false, true, 2},     {u"xcat.", u"cat.", 0, false, true, -1},
      {u"abc", u"", 0, false, false, -1},          {u"ab", u"abc", 0, false, false, -1},
      {u"abab", u"ab", -5, true, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Narrow(c.text) + " / " + Narrow(c.pattern) + " skip " + std::to_string(c.skip));
    EXPECT_EQ(TextPosI(c.text, c.pattern, c.skip, c.case_sensitive, c.whole_words), c.expected);
    CChar *at = TextPos(c.text, c.pattern, c.skip, c.case_sensitive, c.whole_words);
    EXPECT_EQ(at ? Int(at - c.text) : -1, c.expected);
    // The same row again in 8-bit text must give the same positions.
    std::string text = Narrow(c.text), pattern = Narrow(c.pattern);
    EXPECT_EQ(TextPosI(text.c_str(), pattern.c_str(), c.skip, c.case_sensitive, c.whole_words), c.expected);
    CChar8 *at8 = TextPos(text.c_str(), pattern.c_str(), c.skip, c.case_sensitive, c.whole_words);
    EXPECT_EQ(at8 ? Int(at8 - text.c_str()) : -1, c.expected);
    // An empty pattern has no position, yet any text that is not null contains it.
    Bool contained = c.expected >= 0 || !c.pattern[0];
    // Contains takes no skip, so only rows that look for the first match can be compared.
    if (c.skip == 0) {
      EXPECT_EQ(Contains(c.text, c.pattern, c.case_sensitive, c.whole_words), contained);
      EXPECT_EQ(Contains(text.c_str(), pattern.c_str(), c.case_sensitive, c.whole_words), contained);
      EXPECT_EQ(Contains(c.text, pattern.c_str(), c.case_sensitive, c.whole_words), contained);
    }
  }
  EXPECT_EQ(TextPosI(static_cast<CChar *>(nullptr), u"a"), -1);
  EXPECT_EQ(TextPos(u"a", static_cast<CChar *>(nullptr)), nullptr);
  EXPECT_FALSE(Contains(static_cast<CChar *>(nullptr), u""));
  EXPECT_FALSE(Contains(u"a", static_cast<CChar *>(nullptr)));
  EXPECT_TRUE(Contains(u"", u""));
  // A word character from 128 up keeps a match from being a whole word.
  EXPECT_FALSE(Contains(u"\u00E9cat", u"cat", false, true));
  // Case is ignored by default, also for letters beyond ASCII.
  EXPECT_TRUE(Contains(u"\u00C9T\u00C9", u"\u00E9t\u00E9"));
}

TEST_F(TextSearch, CharacterPositions) {
  CChar *text = u"a,b,,c";
  EXPECT_EQ(TextPosI(text, u',', 0), 1);
  // The commas stand at 1, 3 and 4; passing over two leaves the one at 4.
  EXPECT_EQ(TextPosI(text, u',', 2), 4);
  EXPECT_EQ(TextPosI(text, u',', 3), -1);
  EXPECT_EQ(TextPos(text, u',', 1), text + 3);
  EXPECT_EQ(TextPos(text, u'x', 0), nullptr);
  EXPECT_EQ(TextPosI("a,b", ',', 0), 1);
  // The terminator does not count as a character of the text.
  EXPECT_EQ(TextPosI("a,b", Char8(0), 0), -1);
  EXPECT_TRUE(Has(text, u'c'));
  EXPECT_FALSE(Has(text, u'C'));
  EXPECT_FALSE(Has(text, Char(0)));
  EXPECT_FALSE(Has("abc", Char8(0)));
  EXPECT_FALSE(Has(static_cast<CChar8 *>(nullptr), 'a'));
}

TEST_F(TextSearch, ContainsAllAndAny) {
  // Words are separated by spaces, and extra spaces make no empty words. A list without words
  // satisfies "all" but not "any". "re" occurs inside "red" and "green", so it counts only while
  // whole_words is off.
  struct Case {
    CChar *text, *words;
    Bool whole_words, all, any;
  } cases[] = {
      {u"red green blue", u"blue red", false, true, true}, {u"red green blue", u"blue pink", false, false, true},
      {u"red green blue", u"pink", false, false, false},   {u"red green blue", u"  ", false, true, false},
      {u"red green blue", u"", false, true, false},        {u"red green blue", u" re  BLUE ", false, true, true},
      {u"red green blue", u"re", true, false, false},      {u"red green blue", u"green re", true, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Narrow(c.words));
    EXPECT_EQ(ContainsAll(c.text, c.words, false, c.whole_words), c.all);
    EXPECT_EQ(ContainsAny(c.text, c.words, false, c.whole_words), c.any);
  }
  // A null text fails even for a list without words, which another text would satisfy.
  EXPECT_FALSE(ContainsAll(nullptr, u"  "));
  EXPECT_FALSE(ContainsAny(u"a", nullptr));
  EXPECT_FALSE(ContainsAll(u"Red", u"red", true));
  // A word longer than the inline buffer moves it to the heap.
  std::u16string longword = u"q" + std::u16string(40000, u'w');
  std::u16string text = u"x " + longword + u" y";
  EXPECT_TRUE(ContainsAll(text.c_str(), (u"y " + longword).c_str()));
  // One 'w' more than the text holds: the long word must be compared to its last character.
  EXPECT_FALSE(ContainsAll(text.c_str(), (longword + u"w").c_str()));
}

TEST_F(TextSearch, BetweenAndSkipping) {
  Str text(u"<a>1</a><a>22</a>");
  EXPECT_EQ(Chars(TextBetween(text, Str(u"<a>"), Str(u"</a>"))), u"1");
  // The marks ignore case by default, and 1 passes over the first pair.
  EXPECT_EQ(Chars(TextBetween(text, Str(u"<A>"), Str(u"</A>"), 1)), u"22");
  EXPECT_EQ(TextBetween(text, Str(u"<A>"), Str(u"</A>"), 0, true).length(), 0);
  // A missing end mark gives an empty text, not the rest of the text.
  EXPECT_EQ(TextBetween(text, Str(u"<a>"), Str(u"<b>")).length(), 0);
  EXPECT_EQ(TextBetween(text, Str(u"<a>"), Str(u"</a>"), 2).length(), 0);

  CChar *path = u"Data/x";
  EXPECT_EQ(SkipStart(path, u"data/"), path + 5);
  // The "x" at the end does not count, and without a match the pointer comes back unchanged.
  EXPECT_EQ(SkipStart(path, u"x"), path);
  EXPECT_EQ(SkipStart(path, static_cast<CChar *>(nullptr)), path);
  EXPECT_EQ(SkipStart(static_cast<CChar *>(nullptr), u"a"), nullptr);
  EXPECT_STREQ(SkipStart("Data/x", "DATA"), "/x");
  EXPECT_EQ(Chars(SkipStart(Str(u"Data/x"), Str(u"data/"))), u"x");
  EXPECT_EQ(Chars(SkipEnd(Str(u"image.PNG"), Str(u".png"))), u"image");
  EXPECT_EQ(Chars(SkipEnd(Str(u"image.PNG"), Str(u".jpg"))), u"image.PNG");

  EXPECT_STREQ(SkipWhiteChars(" \t\r\nx y"), "x y");
  EXPECT_EQ(SkipWhiteChars(static_cast<CChar *>(nullptr)), nullptr);
  // Only leading white characters go; the trailing space stays.
  EXPECT_EQ(Chars(SkipWhiteChars(Str(u"  \u00E9 "))), u"\u00E9 ");
  EXPECT_EQ(SkipWhiteChars(Str(u"   ")).length(), 0);
}
