/*
 * Pins down how Str and Str8 hold their characters: which capacity each way of constructing,
 * assigning and growing leaves, and when a block is reused. Capacity counts the terminator, and a
 * text that never received characters has capacity 0. StrProbe makes the growth steps callable
 * from a test. Further tests cover assignment from the object's own characters, indexes out of
 * range, moving the object as raw bytes and converting between widths. The last one checks the
 * message and exit code of ErrorExit.
 */
#include "string/Str.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "services/ErrorExit.h"
#include "engine/string/CodePageFixture.h"
#include "string/Str8.h"
#include "support/ExactText.h"
#include "support/StrText.h"

using namespace XN;
using XNTest::ExpectShape;
using XNTest::Chars;

namespace {
// Opens the storage growth rules that appending uses.
struct StrProbe : Str {
  using Str::Str;
  using Str::operator=;
  using Str::growForAppend;
  using Str::growForChar;
};

using StrCodePage = XNTest::WithCodePage<CodePage::Windows1252>;
}  // namespace

// Construction takes length plus one. Assignment keeps a block that is large enough and otherwise
// takes an exact one. A reserving copy adds its extra room: 3 characters, 10 extra and the
// terminator make 14. A single character assigned to an object without storage takes 32.
TEST(Str, CapacityTable) {
  using S = std::optional<StrProbe>;
  // The optional lets each row choose its own constructor through emplace. A row has to emplace
  // before it dereferences, since the loop hands it an empty optional.
  struct Case {
    CChar8 *what;
    std::function<void(S &)> make;
    Int capacity;
    std::u16string text;
  } cases[] = {
      {"nothing", [](S &s) { s.emplace(); }, 0, u""},
      {"empty text", [](S &s) { s.emplace(u""); }, 0, u""},
      {"null 8-bit text", [](S &s) { s.emplace(static_cast<CChar8 *>(nullptr)); }, 0, u""},
      {"null 16-bit text", [](S &s) { s.emplace(static_cast<CChar *>(nullptr)); }, 0, u""},
      {"exact fit", [](S &s) { s.emplace(u"abc"); }, 4, u"abc"},
      {"exact fit from 8-bit", [](S &s) { s.emplace("abc"); }, 4, u"abc"},
      {"copy of a text with slack", [](S &s) { Str a; a = u'x'; s.emplace(a); }, 2, u"x"},
      {"one character", [](S &s) { s.emplace(u'x'); }, 2, u"x"},
      {"one byte", [](S &s) { s.emplace('x'); }, 2, u"x"},
      {"zero character", [](S &s) { s.emplace(Char(0)); }, 0, u""},
      {"reserving copy", [](S &s) { s.emplace(Str(u"abc"), 10); }, 14, u"abc"},
      {"reserving copy of nothing", [](S &s) { s.emplace(Str(), 5); }, 6, u""},
      {"fresh fit", [](S &s) { s.emplace(u"abc"); *s = u"abcdef"; }, 7, u"abcdef"},
      {"fit reuses", [](S &s) { s.emplace(u"abc"); *s = u"abcdef"; *s = "ab"; }, 7, u"ab"},
      {"emptied keeps storage", [](S &s) { s.emplace(u"abc"); *s = u""; }, 4, u""},
      {"emptied by null", [](S &s) { s.emplace(u"abc"); *s = static_cast<CChar8 *>(nullptr); }, 4, u""},
      {"emptied by an empty Str", [](S &s) { s.emplace(u"abc"); *s = Str(); }, 4, u""},
      {"character into nothing", [](S &s) { s.emplace(); *s = u'x'; }, 32, u"x"},
      {"character into 4", [](S &s) { s.emplace(u"abc"); *s = u'y'; }, 4, u"y"},
      {"zero character into 4", [](S &s) { s.emplace(u"abc"); *s = Char(0); }, 4, u""},
      {"true", [](S &s) { s.emplace(); *s = true; }, 32, u"1"},
      {"false", [](S &s) { s.emplace(u"abc"); *s = false; }, 4, u"0"},
      {"self-assignment", [](S &s) { s.emplace(u"abc"); *s = u"abcdef"; *s = u"ab"; Str &a = *s; *s = a; }, 7, u"ab"},
      {"own text pointer", [](S &s) { s.emplace(u"ab"); *s = static_cast<CChar *>(*s); }, 3, u"ab"},
      {"append growth", [](S &s) { s.emplace(Str(u"0123456789"), 1); s->growForAppend(3); }, 30, u"0123456789"},
      {"append that fits", [](S &s) { s.emplace(Str(u"0123456789"), 1); s->growForAppend(1); }, 12, u"0123456789"},
      {"character growth from nothing", [](S &s) { s.emplace(); s->growForChar(); }, 32, u""},
      {"character growth", [](S &s) { s.emplace(u'x'); s->growForChar(); }, 34, u"x"},
      {"character that fits", [](S &s) { s.emplace(u"x", 1); s->growForChar(); }, 3, u"x"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    S s;
    c.make(s);
    ExpectShape(*s, c.capacity, c.text);
  }
}

// The text has 10 characters in a capacity of 12. Appending 3 needs 14 with the terminator, so the
// block grows, to 30. Appending 1 would need exactly 12 and fit.
TEST(Str, GrowthRulesKeepContents) {
  StrProbe s(Str(u"0123456789"), 1);
  CChar *old = s;
  s.growForAppend(3);
  // The addresses are sure to differ only if the new block is taken while the old one still
  // exists, as it must be for its contents to be copied. The old pointer is compared but not read.
  EXPECT_NE(static_cast<CChar *>(s), old);
  ExpectShape(s, 30, std::u16string(u"0123456789"));
  StrProbe one(u'x');
  one.growForChar();
  ExpectShape(one, 34, std::u16string(u"x"));
}

// After the first lines, s holds 2 characters in a block of 7. Assigning the object or its own
// text pointer must leave both block and contents alone, because clearing or freeing first would
// destroy the source.
TEST(Str, SelfAssignmentChangesNothing) {
  Str s(u"abc");
  s = u"abcdef";
  s = u"ab";
  CChar *data = s;
  Str &alias = s;
  s = alias;
  s = static_cast<CChar *>(s);
  EXPECT_EQ(static_cast<CChar *>(s), data);
  ExpectShape(s, 7, std::u16string(u"ab"));

  // A text further inside the own characters fits and moves down.
  Str t(u"abcdef");
  // Source and target overlap here, so each character has to be read before it is overwritten.
  t = static_cast<CChar *>(t) + 2;
  ExpectShape(t, 7, std::u16string(u"cdef"));
}

TEST(Str, FreshFitTakesANewBlock) {
  // The block that does not fit is freed before the new one is taken (which may therefore get
  // the same address): the capacity shows the exact fit.
  Str s(u"abc");
  s = u"abcdef";
  EXPECT_EQ(s.capacity(), 7);
  CChar *fitted = s;
  s = u"xyz";  // fits: the storage stays, never shrunk
  EXPECT_EQ(static_cast<CChar *>(s), fitted);
  EXPECT_EQ(s.capacity(), 7);
}

TEST(Str, OutOfRangeIndexReadsZero) {
  Str s(u"abc");
  EXPECT_EQ(s[0], u'a');
  EXPECT_EQ(s[2], u'c');
  // Index 3 is the terminator, and the others lie outside the text, up to both ends of the Int
  // range. The smallest Int is written as a subtraction because 2147483648 does not fit an int.
  for (Int i : {-1, 3, 4, 1000, -2147483647 - 1, 2147483647}) EXPECT_EQ(s[i], 0) << i;
  Str none;
  EXPECT_EQ(none[0], 0);
  EXPECT_EQ(none[-1], 0);
  Str8 bytes("ab");
  EXPECT_EQ(bytes[1], 'b');
  EXPECT_EQ(bytes[2], 0);
  EXPECT_EQ(bytes[-1], 0);
}

TEST(Str, StrAndStrSizeAndRelocation) {
  // The fields move as raw bytes: no pointer into the object itself.
  Str a(u"hello");
  // The buffer needs the alignment of Str because its bytes are used as a Str below.
  alignas(Str) unsigned char raw[sizeof(Str)];
  Copy(raw, &a, Int(sizeof(Str)));
  Str &moved = *reinterpret_cast<Str *>(raw);
  EXPECT_EQ(Chars(moved), u"hello");
  // Without a fresh empty object here, the destructor of a at the end of the scope would release
  // the same characters that the moved copy releases.
  new (&a) Str();  // the bytes now belong to the moved copy
  // The compiler sees raw as plain bytes, so the destructor has to be called by hand.
  moved.~Str();
}

// Narrowing writes one byte for each of these characters, so 5 characters need a capacity of 6 in
// either width. A character the code page lacks, such as 4E2D, becomes "?" and stays "?" when
// widened again, while E9 and the euro sign survive the round trip.
TEST_F(StrCodePage, WidthConversions) {
  Str wide(u"a\u4E2Db\u00E9\u20AC");
  Str8 narrow(wide);
  ExpectShape(narrow, 6, std::string("a?b\xE9\x80"));
  Str back(narrow);
  ExpectShape(back, 6, std::u16string(u"a?b\u00E9\u20AC"));

  // A byte the code page cannot convert widens to its own code and narrows back.
  Str8 odd("\x81\x8D");
  Str w(odd);
  ExpectShape(w, 3, std::u16string(u"\u0081\u008D"));
  EXPECT_EQ(Chars(Str8(w)), "\x81\x8D");

  Str8 c(u'\u4E2D');
  ExpectShape(c, 2, std::string("?"));
  Str8 t;
  t = u"\u4E2D\u4E2D";
  ExpectShape(t, 3, std::string("??"));
  t = wide;  // fresh fit from the other width
  ExpectShape(t, 6, std::string("a?b\xE9\x80"));
  Str u;
  u = narrow;
  ExpectShape(u, 6, std::u16string(u"a?b\u00E9\u20AC"));
  u = "\x80";
  // The single byte 80 widens to the euro sign and fits the existing block, so the capacity
  // remains 6.
  ExpectShape(u, 6, std::u16string(u"\u20AC"));
  Str8 b;
  b = true;
  ExpectShape(b, 32, std::string("1"));
  b = u'\u20AC';
  ExpectShape(b, 32, std::string("\x80"));
  Str8 empty(Str{});
  ExpectShape(empty, 0, std::string());
  // Three characters, two extra and the terminator make 6.
  Str8 from_str8(Str8("xyz"), 2);
  ExpectShape(from_str8, 6, std::string("xyz"));
}

// The statement has to end the process, so googletest runs it in a child process and matches its
// standard error. A Str comes out as UTF-8, with E9 as the bytes C3 A9, followed by a newline.
TEST(StrDeathTest, ErrorExitTakesAStr) {
  EXPECT_EXIT(ErrorExit(Str(u"Can't go on: \u00E9")), testing::ExitedWithCode(255),
              "^" + XNTest::ExactText("Can't go on: \xC3\xA9") + "\n$");
  EXPECT_EXIT(ErrorExit("plain text"), testing::ExitedWithCode(255), "^plain text\n$");
}
