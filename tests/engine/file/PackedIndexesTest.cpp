/*
 * Checks the packed form of an index list: one byte giving the width in bits, then each index in
 * that many bits, little-endian. Saving picks the width from the element count, and loading needs
 * only the stream and the number of indexes.
 */
#include "file/PackedIndexes.h"

#include <gtest/gtest.h>

#include <vector>

#include "file/File.h"

using namespace XN;

TEST(PackedIndexes, WidthFollowsTheElementCount) {
  struct Case {
    Int elms;
    Byte width;
  } cases[] = {{0, 32},     {-3, 32},    {1, 8},          {256, 8},        {257, 16},
               {65536, 16}, {65537, 24}, {16777216, 24},  {16777217, 32}, {0x7FFFFFFF, 32}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.elms);
    // For 257 elements the largest index is 256, which needs 16 bits, so four indexes take 1 + 4 *
    // 2 = 9 bytes. A count of zero or less sets no bound and gets the full 32 bits.
    UInt top = c.elms > 0 ? UInt(c.elms - 1) : 0xFFFFFFFFu;  // the largest index the width must hold
    std::vector<UInt> index{0, top, top / 2, 1};
    File f;
    f.writeMem();
    ASSERT_TRUE(SaveIndexes(f, index.data(), 4, c.elms));
    ASSERT_EQ(f.size(), 1 + 4 * (c.width / 8));
    EXPECT_EQ(f.memData()[0], c.width);
    EXPECT_EQ(f.memData()[1 + c.width / 8], Byte(top));  // little-endian: the low byte first
    f.pos(0);
    std::vector<UInt> back(4, 12345);
    ASSERT_TRUE(LoadIndexes(f, back.data(), 4));
    EXPECT_EQ(back, index);
    EXPECT_EQ(f.left(), 0);
  }
}

TEST(PackedIndexes, BadWidthsAndTruncatedStreamsAreRefused) {
  for (Int width = 0; width < 256; width++) {
    if (width == 8 || width == 16 || width == 24 || width == 32) continue;
    Byte bytes[9] = {Byte(width), 1, 2, 3, 4, 5, 6, 7, 8};
    File f(bytes, 9);
    UInt index[2] = {7, 7};
    EXPECT_FALSE(LoadIndexes(f, index, 2)) << width;
    EXPECT_EQ(index[0], 7u);
  }
  struct Case {
    std::vector<Byte> bytes;
    Int count;
  } cases[] = {{{}, 1}, {{16, 1, 0, 2}, 2}, {{24, 1, 0, 0, 2, 0}, 2}, {{32, 1, 0, 0, 0, 2, 0, 0}, 2}, {{8}, 1}};
  for (const Case &c : cases) {
    File f(c.bytes.data(), Int(c.bytes.size()));
    UInt index[2] = {7, 7};
    EXPECT_FALSE(LoadIndexes(f, index, c.count)) << c.bytes.size();
    // In the 16-bit case the first index is complete, yet it must not be stored when the second is
    // cut short.
    EXPECT_EQ(index[0], 7u);
  }
  Byte none[] = {16};
  File f(none, 1);
  EXPECT_TRUE(LoadIndexes(f, nullptr, 0));
}
