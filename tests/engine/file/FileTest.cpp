// File over memory: borrowed and owned blocks, the growing buffer, positions, windows and the
// raw transfer rules.
#include "file/File.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"

using namespace XN;
using namespace XNTest;

TEST(FileMemory, ShortReadsZeroFillOrLeaveTheRest) {
  const Byte data[] = {1, 2, 3};
  File f(data, 3);
  Byte out[4] = {9, 9, 9, 9};
  EXPECT_EQ(f.getBytes(out, 4), 3);
  EXPECT_TRUE(f.ok());  // getBytes reports the count and leaves the flag alone
  f.pos(0);
  EXPECT_FALSE(f.get(out, 4));
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{1, 2, 3, 0}));
  EXPECT_FALSE(f.ok());
  EXPECT_EQ(f.pos(), 3);
  EXPECT_TRUE(f.end());

  File g(data, 3);
  Byte raw[4] = {9, 9, 9, 9};
  EXPECT_FALSE(g.getRaw(raw, 4));
  EXPECT_EQ(Bytes(raw, raw + 4), (Bytes{1, 2, 3, 9}));
  EXPECT_FALSE(g.ok());
}

TEST(FileMemory, NullDataSkipsOrWritesZeros) {
  const Byte data[] = {1, 2, 3};
  File f(data, 3);
  EXPECT_EQ(f.getBytes(nullptr, 10), 10);  // no bound check
  EXPECT_EQ(f.pos(), 10);
  EXPECT_EQ(f.left(), -7);
  Byte b = 7;
  EXPECT_EQ(f.getBytes(&b, 1), 0);
  EXPECT_EQ(f.getBytes(nullptr, -4), 0);

  File g;
  g.writeMem();
  g.putByte(5);
  EXPECT_EQ(g.putBytes(nullptr, 3), 3);
  EXPECT_EQ(Contents(g), (Bytes{5, 0, 0, 0}));
}

TEST(FileMemory, PositionRules) {
  const Byte data[] = {1, 2, 3};
  File f(data, 3);
  ASSERT_TRUE(f.pos(2));
  EXPECT_FALSE(f.pos(-1));
  EXPECT_EQ(f.pos(), 2);
  EXPECT_TRUE(f.pos(100));  // beyond the size is allowed; reads there give nothing
  Byte b = 7;
  EXPECT_EQ(f.getBytes(&b, 1), 0);
  EXPECT_FALSE(f.get(b));
  EXPECT_EQ(b, 0);

  File none;
  EXPECT_TRUE(none.pos(0));  // the same position
  EXPECT_FALSE(none.pos(1));
  EXPECT_FALSE(none.get(b));
  EXPECT_FALSE(none.ok());
  EXPECT_FALSE(none.put(b));
  EXPECT_EQ(none.size(), 0);
}

TEST(FileMemory, BadMemoryOpensLeaveTheFileClosed) {
  const Byte data[] = {1};
  File f;
  EXPECT_FALSE(f.readMem(data, -1));
  EXPECT_EQ(f.storage(), FILE_STORAGE_NONE);
  EXPECT_FALSE(f.readMem(nullptr, 5));
  EXPECT_EQ(f.storage(), FILE_STORAGE_NONE);
  EXPECT_FALSE(f.writeMemBlock(-1));
  EXPECT_EQ(f.storage(), FILE_STORAGE_NONE);
  EXPECT_TRUE(f.readMem(nullptr, 0));
  EXPECT_TRUE(f.end());
}

TEST(FileMemory, OwnedBlockWritesWhatFitsBorrowedNothing) {
  File f;
  ASSERT_TRUE(f.writeMemBlock(2));
  EXPECT_EQ(f.size(), 2);
  const Byte three[] = {1, 2, 3};
  EXPECT_EQ(f.putBytes(three, 3), 2);
  f.pos(0);
  EXPECT_FALSE(f.put(three, 3));
  EXPECT_FALSE(f.ok());
  EXPECT_EQ(f.pos(), 2);
  EXPECT_EQ(f.size(), 2);
  EXPECT_EQ(Contents(f), (Bytes{1, 2}));
  EXPECT_EQ(f.memUsage(), 2);

  Byte block[2] = {7, 7};
  File borrowed(block, 2);
  EXPECT_EQ(borrowed.putBytes(three, 2), 0);
  EXPECT_EQ(block[0], 7);
}

// A block up to a limit holds only what was written: its room doubles from 64 KiB as writes
// and in-place fills need it, stops at the limit, and writes past the limit are cut.
TEST(FileMemory, BlockUpToALimitGrowsAsItIsWritten) {
  File f;
  ASSERT_TRUE(f.writeMemBlockUpTo(200000));
  EXPECT_EQ(f.size(), 0);
  EXPECT_EQ(f.memUsage(), 0);
  Bytes data = Pattern(70000);
  ASSERT_TRUE(f.put(data.data(), 1000));
  EXPECT_EQ(f.memUsage(), 65536);
  ASSERT_TRUE(f.put(data.data() + 1000, 69000));
  EXPECT_EQ(f.memUsage(), 131072);
  EXPECT_EQ(f.size(), 70000);

  Byte *room = f.memRoom(100000);
  ASSERT_TRUE(room);
  EXPECT_EQ(f.memUsage(), 200000);  // doubling stops at the limit
  EXPECT_EQ(f.size(), 70000);       // until the bytes are filled
  std::fill(room, room + 100000, Byte(5));
  ASSERT_TRUE(f.memFilled(100000));
  EXPECT_EQ(f.size(), 170000);
  EXPECT_EQ(f.memRoom(30001), nullptr);
  EXPECT_FALSE(f.memFilled(30001));
  EXPECT_EQ(f.putBytes(data.data(), 40000), 30000);
  EXPECT_EQ(f.size(), 200000);
  Bytes expect = Join(Join(data, Bytes(100000, 5)), Bytes(data.begin(), data.begin() + 30000));
  EXPECT_EQ(Contents(f), expect);

  // Room asked at the start is taken at once, its bytes still not part of the size.
  ASSERT_TRUE(f.writeMemBlockUpTo(200000, 100000));
  EXPECT_EQ(f.memUsage(), 100000);
  EXPECT_EQ(f.size(), 0);

  // A write past the size leaves zeros in the gap, also in room that was never written; a
  // negative limit opens nothing.
  for (Int room : {0, 100}) {
    ASSERT_TRUE(f.writeMemBlockUpTo(100, room));
    ASSERT_TRUE(f.pos(3));
    f.putByte(0xEE);
    ASSERT_TRUE(f.pos(6));
    Byte *at = f.memRoom(1);
    ASSERT_TRUE(at);
    *at = 0xDD;
    ASSERT_TRUE(f.memFilled(1));
    EXPECT_EQ(Contents(f), Bytes({0, 0, 0, 0xEE, 0, 0, 0xDD}));
  }
  EXPECT_FALSE(f.writeMemBlockUpTo(-1));
  EXPECT_EQ(f.storage(), FILE_STORAGE_NONE);
}

TEST(FileGrowing, WritesSpanBlocksThatNeverMove) {
  File f;
  ASSERT_TRUE(f.writeMem(4));
  Bytes data = Pattern(10);
  ASSERT_TRUE(f.put(data.data(), 10));
  EXPECT_EQ(f.size(), 10);
  EXPECT_EQ(f.memUsage(), 16);  // blocks of 4, taken in powers of two
  // A write past the size leaves zeros in the gap.
  ASSERT_TRUE(f.pos(13));
  f.putByte(0xEE);
  Bytes expect = data;
  expect.insert(expect.end(), {0, 0, 0, 0xEE});
  EXPECT_EQ(Contents(f), expect);
  // Read back across the block boundaries in odd pieces.
  f.pos(1);
  Byte part[7];
  ASSERT_TRUE(f.get(part, 7));
  EXPECT_EQ(Bytes(part, part + 7), Bytes(expect.begin() + 1, expect.begin() + 8));
  // reset empties it for reuse and keeps one block.
  f.reset();
  EXPECT_EQ(f.size(), 0);
  EXPECT_EQ(f.pos(), 0);
  EXPECT_TRUE(f.ok());
  EXPECT_EQ(f.memUsage(), 4);
  f.putByte(1);
  EXPECT_EQ(Contents(f), Bytes{1});
}

TEST(FileGrowing, ResetKeepsTheBlocksOfItsFirstBytes) {
  File f;
  ASSERT_TRUE(f.writeMem(4));
  Bytes data = Pattern(30);
  ASSERT_TRUE(f.put(data.data(), 30));
  EXPECT_EQ(f.memUsage(), 32);
  f.reset(9);  // three blocks of 4
  EXPECT_EQ(f.size(), 0);
  EXPECT_EQ(f.memUsage(), 12);
  // The kept blocks still hold old bytes: a gap written over reads as zeros all the same.
  f.putByte(0xAA);
  ASSERT_TRUE(f.pos(6));
  f.putByte(0xBB);
  EXPECT_EQ(Contents(f), Bytes({0xAA, 0, 0, 0, 0, 0, 0xBB}));
  ASSERT_TRUE(f.pos(10));
  ASSERT_TRUE(f.put(nullptr, 2));  // null data writes zeros over the old bytes too
  EXPECT_EQ(Contents(f), Bytes({0xAA, 0, 0, 0, 0, 0, 0xBB, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f.memUsage(), 12);
  f.reset(1000);  // no more than there is
  EXPECT_EQ(f.memUsage(), 12);
  f.reset();
  EXPECT_EQ(f.memUsage(), 4);
}

TEST(FileMemory, LimitAndUnlimitMoveTheWindow) {
  Bytes data = Pattern(40);
  File f(data.data(), 40);
  f.pos(5);
  Long outer_size, outer_pos;
  f.limit(outer_size, outer_pos, 20);
  EXPECT_EQ(f.pos(), 0);
  EXPECT_EQ(f.size(), 20);
  EXPECT_EQ(f.memCur(), data.data() + 5);
  f.getBytes(nullptr, 2);
  Long inner_size, inner_pos;
  f.limit(inner_size, inner_pos, 10);
  EXPECT_EQ(f.getByte(), data[7]);
  Byte rest[4];
  f.get(rest, 3);
  f.unlimit(inner_size, inner_pos);
  EXPECT_EQ(inner_pos, 0);
  EXPECT_EQ(f.pos(), 2 + 4);
  EXPECT_EQ(f.size(), 20);
  f.unlimit(outer_size, outer_pos);
  EXPECT_EQ(f.pos(), 5 + 6);
  EXPECT_EQ(f.size(), 40);
  EXPECT_EQ(f.getByte(), data[11]);

  // A window larger than the rest ends at the last byte there is.
  f.pos(30);
  f.limit(outer_size, outer_pos, 1000);
  EXPECT_EQ(f.size(), 10);
  Byte all[20];
  EXPECT_EQ(f.getBytes(all, 20), 10);
  f.unlimit(outer_size, outer_pos);
  EXPECT_EQ(f.pos(), 40);
}

TEST(FileMemory, PackedScalarsHaveNoPadding) {
  File f;
  f.writeMem();
  f.putPacked(Int(0x04030201), Byte(5));
  f.putPacked(Byte(6), Byte(7));
  f.putPacked(Byte(8), Byte(9), Byte(10));
  f.putPacked(UShort(0x0C0B), Byte(13));
  EXPECT_EQ(Contents(f), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST(FileMemory, TypedReadsAndMemoryOfAGrowingBuffer) {
  File f;
  f.writeMem();
  f.putInt(-2).putUInt(7).putByte(9);
  const Char name[] = u"ab";
  f.putN(name, 2);
  EXPECT_EQ(Contents(f), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 9, 'a', 0, 'b', 0}));
  f.pos(0);
  EXPECT_EQ(f.getInt(), -2);
  EXPECT_EQ(f.getUInt(), 7u);
  EXPECT_EQ(f.getByte(), 9);
  Char back[2];
  EXPECT_TRUE(f.getN(back, 2));
  EXPECT_EQ(back[1], u'b');
  EXPECT_EQ(f.memCur(), nullptr);  // only memory blocks are addressed in place
  EXPECT_TRUE(f.end());
}
