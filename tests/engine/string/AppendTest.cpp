/*
 * Checks Append, which adds text to a caller's fixed buffer and cuts what does not fit. The size
 * argument is the whole buffer in characters, terminator included, not the room left. Guard
 * characters around each buffer reveal writes outside it, and the width tests run under code page
 * 1252 because conversion depends on it.
 */
#include "string/Append.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/string/CodePageFixture.h"

using namespace XN;

namespace {
using Append1252 = XNTest::WithCodePage<CodePage::Windows1252>;

// A buffer of size characters with guard bytes on both sides that must stay untouched.
template <typename C> struct Guarded {
  C all[4 + 16 + 4];
  C *buf = all + 4;
  Guarded(const std::basic_string<C> &text) {
    for (C &c : all) c = C(0x55);
    // Runs to i == size() so that the terminator is copied too; the text may have at most 15
    // characters.
    for (size_t i = 0; i <= text.size(); i++) buf[i] = text.c_str()[i];
  }
  // size counts the characters from buf that may have changed; all after them must still hold
  // 0x55.
  Bool guardsIntact(Int size) const {
    for (Int i = 0; i < 4; i++)
      if (all[i] != C(0x55)) return false;
    for (Int i = 4 + size; i < Int(sizeof(all) / sizeof(C)); i++)
      if (all[i] != C(0x55)) return false;
    return true;
  }
};
}  // namespace

TEST(Append, BoundsTable) {
  struct Case {
    std::string dest;
    CChar8 *src;
    Int size;
    std::string result;
  } cases[] = {
      {"ab", "xyz", 4, "abx"},    {"abc", "xyz", 4, "abc"},  {"ab", nullptr, 4, "ab"},
      {"", "xyz", 4, "xyz"},      {"", "xyz", 3, "xy"},      {"", "xyz", 1, ""},
      {"ab", "", 8, "ab"},        {"ab", "xyz", 6, "abxyz"}, {"ab", "xyz", 16, "abxyz"},
      {"ab", "xyz", 3, "ab"},     {"ab", "xyz", 0, "ab"},    {"ab", "xyz", -5, "ab"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dest + " + " + (c.src ? c.src : "null") + " in " + std::to_string(c.size));
    Guarded<Char8> g(c.dest);
    EXPECT_EQ(Append(g.buf, c.src, c.size), g.buf);
    EXPECT_EQ(std::string(g.buf), c.result);
    // When size is smaller than the text already there, that text still takes up its length plus a
    // terminator: "ab" with size 0 gives 3.
    EXPECT_TRUE(g.guardsIntact(c.size > Int(c.dest.size()) ? c.size : Int(c.dest.size()) + 1));
  }
}

TEST(Append, UnterminatedBufferIsFull) {
  Char8 buf[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // no terminator within its 4 characters
  Char8 after = buf[4];
  EXPECT_EQ(Append(buf, "xyz", 4), buf);
  EXPECT_EQ(std::string(buf, 6), "abcdef");
  EXPECT_EQ(buf[4], after);
}

TEST(Append, NullDestination) {
  EXPECT_EQ(Append(static_cast<Char8 *>(nullptr), "x", 4), nullptr);
  EXPECT_EQ(Append(static_cast<Char8 *>(nullptr), u"x", 4), nullptr);
  EXPECT_EQ(Append(static_cast<Char *>(nullptr), "x", 4), nullptr);
  EXPECT_EQ(Append(static_cast<Char *>(nullptr), u"x", 4), nullptr);
}

TEST_F(Append1252, WidthsConvertThroughTheTables) {
  Guarded<Char> wide(std::u16string(u"a"));
  // Five places hold a, three converted characters and the terminator, so z is dropped.
  Append(wide.buf, "\x80\xE9\x81z", 5);
  EXPECT_EQ(std::u16string(wide.buf), u"a\u20AC\u00E9\u0081");
  EXPECT_TRUE(wide.guardsIntact(5));

  Guarded<Char8> narrow(std::string("a"));
  // U+4E2D has no byte in 1252 and becomes '?'.
  Append(narrow.buf, u"\u4E2D\u00E9\u20AC", 8);
  EXPECT_EQ(std::string(narrow.buf), "a?\xE9\x80");
  Append(narrow.buf, static_cast<CChar *>(nullptr), 8);
  EXPECT_EQ(std::string(narrow.buf), "a?\xE9\x80");

  Guarded<Char> same(std::u16string(u"ab"));
  Append(same.buf, u"cdefgh", 4);
  EXPECT_EQ(std::u16string(same.buf), u"abc");
  EXPECT_TRUE(same.guardsIntact(4));
}
