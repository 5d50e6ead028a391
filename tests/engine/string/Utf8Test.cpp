#include "string/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

namespace {
// A heap copy of the bytes that ends exactly at their terminating 0, so that a read past it
// is caught by the address sanitizer.
std::unique_ptr<Char8[]> Exact(const std::string &bytes) {
  std::unique_ptr<Char8[]> copy(new Char8[bytes.size() + 1]);
  std::memcpy(copy.get(), bytes.c_str(), bytes.size() + 1);
  return copy;
}
std::u16string Decode(const std::string &bytes) { return Chars(FromUTF8(Exact(bytes).get())); }
}  // namespace

TEST(Utf8, EncodedForms) {
  EXPECT_EQ(Chars(UTF8(Str(u"a\u00E9\u20AC"))), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(Chars(UTF8(Str(u"\u07FF\u0800\uFFFF"))), "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF");
  // Surrogates one by one, each a 3-byte sequence.
  EXPECT_EQ(Chars(UTF8(Str(u"\U0001F600"))), "\xED\xA0\xBD\xED\xB8\x80");
  EXPECT_EQ(UTF8(Str()).capacity(), 0);
  Str with_zero(u"ab");
  const_cast<Char *>(static_cast<CChar *>(with_zero))[0] = 0;
  EXPECT_EQ(Chars(UTF8(with_zero)), "b");
}

TEST(Utf8, RoundTripOfEveryCharacter) {
  // Every BMP character but the surrogates, in one text, and back.
  std::u16string all;
  for (UInt c = 1; c < 0x10000; c++)
    if (c < 0xD800 || c > 0xDFFF) all += Char(c);
  Str text(all.c_str());
  Str8 utf8 = UTF8(text);
  EXPECT_EQ(utf8.length(), 0x7F + 2 * (0x800 - 0x80) + 3 * (0x10000 - 0x800 - 0x800));
  EXPECT_EQ(Chars(FromUTF8(utf8)), all);
  // Lone and paired surrogates survive too (encoded one unit at a time).
  std::u16string surrogates = u"\xD800x\xDBFF\xDC00\xDFFF";
  EXPECT_EQ(Chars(FromUTF8(UTF8(Str(surrogates.c_str())))), surrogates);
}

TEST(Utf8, DecodedForms) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80x", u"?x"},    // beyond 16 bits
      {"\xC3", u"?"},                  // cut short by the terminator
      {"\xE2\x82", u"?"},
      {"\xF0\x9F\x98", u"?"},
      {"\xC3x", u"?x"},                // the non-continuation byte is read again
      {"\xE2\x82x\xC3\xA9", u"?x\u00E9"},
      {"\x80", u"?"},                  // stray continuation bytes
      {"a\xBF\xBF" "b", u"a??b"},
      {"\xF8\x88\x80\x80\x80", u"?????"},  // bytes that start no sequence
      {"\xFF", u"?"},
      {"\xC0\x80" "after", u""},       // an over-long 0 ends the text
      {"a\xC1\x81", u"aA"},            // over-long forms are decoded as they come
      {"\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00"},
      {"", u""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(Decode(c.bytes), c.text);
  }
  EXPECT_EQ(FromUTF8(nullptr).capacity(), 0);
}

TEST(Utf8, EveryShortSequenceStopsAtTheTerminator) {
  // Each lead byte alone and with each possible number of continuation bytes before the end.
  for (UInt lead = 0x80; lead < 0x100; lead++)
    for (Int more = 0; more < 4; more++) {
      std::string bytes(1, Char8(lead));
      bytes.append(size_t(more), Char8(0x80 | more));
      std::u16string text = Decode(bytes);
      EXPECT_LE(text.size(), bytes.size()) << lead << " " << more;
    }
}

TEST(Utf8, HasUnicode) {
  EXPECT_FALSE(HasUnicode(Str(u"abc~")));
  EXPECT_TRUE(HasUnicode(Str(u"ab\u0080")));
  EXPECT_FALSE(HasUnicode(Str8("abc")));
  EXPECT_TRUE(HasUnicode(Str8("\xE9")));
  EXPECT_TRUE(HasUnicode("a\xFF"));
  EXPECT_TRUE(HasUnicode(u"\u4E2D"));
  EXPECT_FALSE(HasUnicode(static_cast<CChar *>(nullptr)));
  EXPECT_FALSE(HasUnicode(static_cast<CChar8 *>(nullptr)));
}
