// XML entities, bytes carried in texts and random texts.
#include <gtest/gtest.h>

#include "math/Random.h"
#include "string/DataText.h"
#include "math/RandomText.h"
#include "string/XmlText.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

// Each row is checked both ways. "&lt;" becomes "&amp;lt;" because the ampersand is escaped even
// where it already starts an entity; without that, the way back would give "<" instead of the
// original text.
TEST(XmlText, EscapeAndUnescape) {
  struct Case {
    const Char *text, *escaped;
  } cases[] = {
      {u"", u""},
      {u"plain", u"plain"},
      {u"a<b>&'\"c", u"a&lt;b&gt;&amp;&apos;&quot;c"},
      {u"&lt;", u"&amp;lt;"},
      {u"x &#65; \u0105", u"x &amp;#65; \u0105"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Chars(XmlEscape(c.text)), c.escaped);
    EXPECT_EQ(Chars(XmlUnescape(XmlEscape(c.text))), c.text);
  }
  struct Unescape {
    const Char *text, *plain;
  } unescapes[] = {
      {u"&amp;lt;", u"&lt;"},  // one pass only
      {u"&LT;&Amp;", u"&LT;&Amp;"},  // capital letters are no entity
      {u"&lt;&gt;&apos;&quot;&amp;", u"<>'\"&"},
      {u"&#65; & &am &", u"&#65; & &am &"},
      {u"&lt", u"&lt"},  // no ';' at the end of the text
  };
  for (const Unescape &c : unescapes) EXPECT_EQ(Chars(XmlUnescape(c.text)), c.plain) << XNTest::Narrow(c.text);
}

TEST(DataText, BytesTwoToACharacter) {
  const Byte bytes[3] = {0x01, 0x00, 0xFE};
  // Bytes go in low byte first: 01 00 make 0x0001, and the odd third byte FE gets a zero high
  // byte, giving 0x00FE.
  Str text = DataToStr(bytes, 3);
  ASSERT_EQ(text.length(), 2);
  EXPECT_EQ(text[0], Char(0x0001));  // a zero high byte stays in the text
  EXPECT_EQ(text[1], Char(0x00FE));

  // Two characters stand for three or four bytes, since the odd byte count was rounded up. Size 5
  // would need three characters and size 2 only one, so both are refused.
  struct Case {
    Int size;
    Bool ok;
  } cases[] = {{3, true}, {4, true}, {5, false}, {2, false}};
  for (const Case &c : cases) {
    Byte out[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(StrToData(text, out, c.size), c.ok) << c.size;
    if (!c.ok) {
      EXPECT_EQ(out[0], 9) << c.size;  // nothing written
      continue;
    }
    EXPECT_EQ(out[0], 0x01);
    EXPECT_EQ(out[1], 0x00);
    EXPECT_EQ(out[2], 0xFE);
    // Size 4 stores the zero high byte of 0x00FE; size 3 stops before it and leaves the 9 that
    // marks untouched bytes.
    EXPECT_EQ(out[3], c.size == 4 ? 0 : 9) << c.size;
    EXPECT_EQ(out[4], 9);
  }
  // With no destination the call still reports whether the size fits.
  EXPECT_TRUE(StrToData(text, nullptr, 4));
  EXPECT_EQ(DataToStr(nullptr, 3).length(), 0);
  EXPECT_EQ(DataToStr(bytes, 0).length(), 0);
  EXPECT_EQ(DataToStr(bytes, -2).length(), 0);
  Byte none = 7;
  EXPECT_TRUE(StrToData(Str(), &none, 0));
  EXPECT_EQ(none, 7);
}

TEST(RandomText, CharactersFromTheChosenAlphabetByGlobalRandom) {
  // The generator is shared by the whole program, so its state is put back at the end.
  Random saved = GlobalRandom;
  GlobalRandom = Random(5, 6);
  Str8 text = RandomText(64, false, true, true);
  // A second generator with the same seed replays the draws, which pins one below(41) per
  // character, in text order, over 10 digits and 31 symbols.
  Random expect(5, 6);
  const std::string alphabet = std::string("0123456789") + "~!@#$%^&*()_-+=[]{};:,.<>?'\"/|\\";
  ASSERT_EQ(alphabet.size(), 41u);
  ASSERT_EQ(text.length(), 64);
  for (Int i = 0; i < 64; i++) EXPECT_EQ(text[i], alphabet[expect.below(41)]) << i;
  EXPECT_EQ(Chars(RandomText(0, true, true, true)), "");
  EXPECT_EQ(Chars(RandomText(-3, true, true, true)), "");
  EXPECT_EQ(Chars(RandomText(8, false, false, false)), "");
  for (Char8 c : Chars(RandomText(200, true, false, false))) EXPECT_TRUE(c >= 'a' && c <= 'z') << c;
  GlobalRandom = saved;
}
