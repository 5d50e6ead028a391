/*
 * Checks Base64 against the known RFC 4648 vectors, a text that uses the whole alphabet, and input
 * it cannot encode. The result is a 16-bit Str with exactly the storage it needs.
 */
#include "string/Base64.h"

#include <gtest/gtest.h>

#include <string>

#include "support/StrText.h"

using namespace XN;
using XNTest::Chars;

TEST(Base64, Rfc4648Vectors) {
  struct Case {
    CChar8 *bytes;
    CChar *text;
  } cases[] = {
      {"", u""},         {"f", u"Zg=="},        {"fo", u"Zm8="},          {"foo", u"Zm9v"},
      {"foob", u"Zm9vYg=="}, {"fooba", u"Zm9vYmE="}, {"foobar", u"Zm9vYmFy"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bytes);
    Int size = Int(std::char_traits<char>::length(c.bytes));
    Str s = Base64(c.bytes, size);
    EXPECT_EQ(Chars(s), c.text);
    // Each started group of 3 bytes gives 4 characters, plus one terminator: 4 bytes give 6 / 3 *
    // 4 + 1 = 9. Empty input allocates nothing.
    EXPECT_EQ(s.capacity(), size ? (size + 2) / 3 * 4 + 1 : 0);
  }
}

TEST(Base64, WholeAlphabetAndEdges) {
  // 48 bytes make 64 characters without padding, one for each sign of the alphabet.
  Byte bytes[] = {0x00, 0x10, 0x83, 0x10, 0x51, 0x87, 0x20, 0x92, 0x8B, 0x30, 0xD3, 0x8F, 0x41, 0x14, 0x93, 0x51,
                  0x55, 0x97, 0x61, 0x96, 0x9B, 0x71, 0xD7, 0x9F, 0x82, 0x18, 0xA3, 0x92, 0x59, 0xA7, 0xA2, 0x9A,
                  0xAB, 0xB2, 0xDB, 0xAF, 0xC3, 0x1C, 0xB3, 0xD3, 0x5D, 0xB7, 0xE3, 0x9E, 0xBB, 0xF3, 0xDF, 0xBF};
  EXPECT_EQ(Chars(Base64(bytes, Elms(bytes))), u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  EXPECT_EQ(Base64(bytes, -1).length(), 0);
  EXPECT_EQ(Base64(nullptr, 3).length(), 0);
}
