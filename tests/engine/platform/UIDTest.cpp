/*
 * Checks that words, bytes and 64-bit halves view the same 16 bytes and that one nonzero word
 * makes an identifier valid.
 */
#include "platform/UID.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(UIDValue, WordsBytesAndEquality) {
  UID a;
  a.zero();
  EXPECT_FALSE(a.valid());
  a.i[3] = 0x01020304;
  EXPECT_TRUE(a.valid());
  EXPECT_EQ(a.b[12], 0x04);  // little-endian within words, word 3 holds bytes 12-15
  EXPECT_EQ(a.l[1], 0x0102030400000000ull);
  UID b = a;
  EXPECT_EQ(a, b);
  b.b[0] = 1;
  EXPECT_NE(a, b);
}
