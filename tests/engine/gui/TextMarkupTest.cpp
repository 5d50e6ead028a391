/*
 * Checks markup in both directions: tagged source becomes plain text plus a list of state codes,
 * and those are written back as tags. Each code is flattened to a string of its offset and state,
 * so one comparison covers them together. The round trip compares texts and states, not source
 * strings, because tags can come back spelled differently.
 */
#include "gui/TextMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StrText.h"

using namespace XN;

namespace {
// A code as "<index>:<shadow mode><color mode><nocode mode>:<shadow>:<r,g,b,a>".
std::string CodeText(const CodedText &t, const TextCode &c) {
  // pos points into the text's own characters, so c must come from t.codes for the subtraction to
  // give an index.
  return std::to_string(c.pos - static_cast<CChar *>(t.text)) + ":" + std::to_string(c.shadow_mode) + std::to_string(c.color_mode) +
         std::to_string(c.nocode_mode) + ":" + std::to_string(c.shadow) + ":" + std::to_string(c.color.r) + "," +
         std::to_string(c.color.g) + "," + std::to_string(c.color.b) + "," + std::to_string(c.color.a);
}
}  // namespace

TEST(TextMarkup, ParsesTagsIntoTextAndStates) {
  struct Case {
    const char16_t *src, *text;
    // Single hex digits are doubled: shadow 8 gives 0x88 = 136, color 1234 gives 17,34,51,68.
    // Closing the inner of two colours gives color mode 2 with the outer red; closing the last one
    // gives 3 and white. An unterminated tag is dropped from the text.
    std::vector<std::string> codes;
  } cases[] = {
      {u"[color=F00]Red[/color] plain", u"Red plain", {"0:313:255:255,0,0,255", "3:333:255:255,255,255,255"}},
      {u"[color=f00][color=0f0]a[/color]b", u"ab",
       {"0:313:255:255,0,0,255", "0:313:255:0,255,0,255", "1:323:255:255,0,0,255"}},
      {u"a[b", u"a[b", {}},
      {u"a[color=123", u"a", {}},
      {u"[nocode][color=F00][/nocode]", u"[color=F00]", {"0:331:255:255,255,255,255", "11:333:255:255,255,255,255"}},
      {u"[color=12345]x", u"x", {"0:313:255:255,255,255,255"}},
      {u"[shadow=]x", u"x", {"0:133:255:255,255,255,255"}},
      {u"[shadow=8]x[/shadow]", u"x", {"0:133:136:255,255,255,255", "1:333:255:255,255,255,255"}},
      {u"[SHD= 8C][col=1234]x", u"x", {"0:133:140:255,255,255,255", "0:013:140:17,34,51,68"}},
      {u"[colour=ff0000]x", u"[colour=ff0000]x", {}},
      {u"[color=00FF0080][/col]", u"", {"0:313:255:0,255,0,128", "0:333:255:255,255,255,255"}},
  };
  for (const Case &c : cases) {
    CodedText t;
    t.set(reinterpret_cast<CChar *>(c.src));
    SCOPED_TRACE(XNTest::Narrow(reinterpret_cast<CChar *>(c.src)));
    EXPECT_EQ(XNTest::Narrow(t.text), XNTest::Narrow(reinterpret_cast<CChar *>(c.text)));
    std::vector<std::string> got;
    for (const TextCode &code : t.codes) got.push_back(CodeText(t, code));
    EXPECT_EQ(got, c.codes);
  }
}

TEST(TextMarkup, WritesMarkupBackThatParsesToTheSameStates) {
  CodedText t;
  t.set(u"[color=F00]Red[/color] plain");
  EXPECT_EQ(XNTest::Narrow(t.markup()), "[color=FF0000FF]Red[/color] plain");
  for (const char16_t *src : {u"[color=f00][color=0f0]a[/color]b[/color]c", u"[shadow=8]x[/shadow][nocode][col=F00][/nocode]y",
                              u"[shd=1][color=0f0]a[/sh]b[/color]", u"[color=F00]"}) {
    CodedText a, b;
    a.set(reinterpret_cast<CChar *>(src));
    b.set(a.markup());
    EXPECT_EQ(XNTest::Narrow(b.text), XNTest::Narrow(a.text));
    // Stops here on a mismatch, because the loop indexes b.codes by a's count.
    ASSERT_EQ(b.codes.elms(), a.codes.elms()) << XNTest::Narrow(a.markup());
    for (Int i = 0; i < a.codes.elms(); i++) EXPECT_EQ(CodeText(b, b.codes[i]), CodeText(a, a.codes[i]));
  }
  // t still holds the codes of the coloured text, so this shows that assigning a plain string
  // drops them.
  t = Str(u"plain");
  EXPECT_EQ(t.codes.elms(), 0);
  EXPECT_EQ(XNTest::Narrow(t.markup()), "plain");
  t.clear();
  EXPECT_EQ(t.text.length(), 0);
}
