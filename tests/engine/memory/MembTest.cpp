/*
 * Exercises a container that keeps its elements in equal blocks reached through a table. Growth
 * adds blocks and leaves existing elements where they are, so addresses stay valid, but there is
 * no flat array to hand out. The tests follow indexes across block borders, count live allocations
 * to see when blocks come and go, and pass the saved form to the flat container Memc and back. The
 * last test covers the misuse that ends the program.
 */
#include "memory/Memb.h"

#include <gtest/gtest.h>

#include <vector>

#include "application/Application.h"
#include "file/File.h"
#include "memory/Memc.h"
#include "support/ExactText.h"

using namespace XN;

namespace {
// Reads through the index operator, since elements in different blocks can't be copied as one
// range.
std::vector<Int> Values(const Memb<Int> &m) {
  std::vector<Int> out;
  for (Int i = 0; i < m.elms(); i++) out.push_back(m[i]);
  return out;
}

Memb<Int> Letters(Int count) {  // [0, 1, 2, ...] in blocks of 4
  Memb<Int> m(4);
  for (Int i = 0; i < count; i++) m.add(i);
  return m;
}
}  // namespace

TEST(Memb, BlockSizeIsRoundedToAPowerOfTwo) {
  struct Case {
    Int asked, block_elms;
  } cases[] = {{100, 128}, {0, 1}, {-5, 1}, {1, 1}, {32, 32}, {33, 64}};
  for (const Case &c : cases) {
    // The first argument is the element size in bytes, the second the block size asked for.
    _Memb m(8, c.asked, nullptr, nullptr);
    EXPECT_EQ(m.blockElms(), c.block_elms) << c.asked;
  }
}

TEST(Memb, BlocksAreAllocatedInPowersOfTwoAndKeptUntilDel) {
  struct Case {
    Int count, blocks;
  } cases[] = {{1, 1}, {32, 1}, {33, 2}, {64, 2}, {65, 4}};  // 65 needs 3 blocks, rounded up to 4
  for (const Case &c : cases) {
    Memb<Int> fresh(32);
    fresh.setNum(c.count);
    EXPECT_EQ(fresh.blocks(), c.blocks) << c.count;
  }
  Memb<Int> m(32);
  // Taken before the first growth, so the checks below count just what this container allocates.
  Int live = App.live_allocs;
  m.setNum(33);
  m.setNum(65);
  EXPECT_EQ(m.blocks(), 4);
  EXPECT_EQ(App.live_allocs, live + 4 + 1);  // the blocks and the table
  // Emptying frees nothing; reset and del are what give blocks back.
  m.setNum(0);
  EXPECT_EQ(m.blocks(), 4);
  m.reset(3);  // the first three blocks stay
  EXPECT_EQ(m.blocks(), 3);
  EXPECT_EQ(m.elms(), 0);
  EXPECT_EQ(App.live_allocs, live + 3 + 1);
  m.reset(8);  // nothing is allocated for blocks there are not
  EXPECT_EQ(m.blocks(), 3);
  // 40 elements need two blocks of 32, which the three kept ones already cover.
  m.setNum(40);
  m.reset();  // back to one block
  EXPECT_EQ(m.blocks(), 1);
  EXPECT_EQ(m.elms(), 0);
  EXPECT_EQ(App.live_allocs, live + 1 + 1);
  m.del();
  EXPECT_EQ(m.blocks(), 0);
  EXPECT_EQ(App.live_allocs, live);
}

TEST(Memb, ElementAddressesSurviveGrowth) {
  Memb<Int> m(8);
  m.setNum(6);
  // Held across the growth below. 1006 elements need 126 blocks of 8, rounded up to 128, so the
  // table has to grow while the block behind this pointer stays put.
  Int *fifth = &m[5];
  *fifth = 55;
  m.addNum(1000);
  EXPECT_EQ(&m[5], fifth);
  EXPECT_EQ(m[5], 55);
  EXPECT_EQ(m.elms(), 1006);
  for (Int i = 0; i < 1006; i++) m[i] = i;
  for (Int i = 0; i < 1006; i++) ASSERT_EQ(m[i], i);  // no two indexes share storage
}

TEST(Memb, InsertAndRemoveAcrossBlocks) {
  Memb<Int> m = Letters(3);
  m.NewAt(0) = 9;
  EXPECT_EQ(Values(m), (std::vector<Int>{9, 0, 1, 2}));
  // An index outside the elements is pulled to the nearer end: -7 inserts at the front and 99
  // appends.
  m.NewAt(-7) = 8;
  m.NewAt(99) = 7;
  EXPECT_EQ(Values(m), (std::vector<Int>{8, 9, 0, 1, 2, 7}));  // crosses the 4-element block

  struct Case {
    Int index;
    Bool keep_order;
    std::vector<Int> result;
  } cases[] = {
      {1, true, {0, 2, 3, 4, 5, 6}},
      {1, false, {0, 6, 2, 3, 4, 5}},
      {6, true, {0, 1, 2, 3, 4, 5}},
      {7, false, {0, 1, 2, 3, 4, 5, 6}},
      {-1, true, {0, 1, 2, 3, 4, 5, 6}},
  };
  // Without keep_order the last element fills the gap: removing index 1 puts 6 there. Indexes 7
  // and -1 name no element and leave all seven.
  for (const Case &c : cases) {
    Memb<Int> r = Letters(7);
    r.remove(c.index, c.keep_order);
    EXPECT_EQ(Values(r), c.result) << c.index << " " << c.keep_order;
  }

  Memb<Int> s = Letters(6);
  s.swapOrder(0, 5);
  s.swapOrder(1, 6);  // out of range: nothing
  EXPECT_EQ(Values(s), (std::vector<Int>{5, 1, 2, 3, 4, 0}));
  s.reverseOrder();
  EXPECT_EQ(Values(s), (std::vector<Int>{0, 4, 3, 2, 1, 5}));
  s.removeLast();
  // removeData finds the element by its address. The 5 has just gone from the end, and this takes
  // the 0 from the front.
  s.removeData(&s[0], true);
  EXPECT_EQ(Values(s), (std::vector<Int>{4, 3, 2, 1}));
}

TEST(Memb, IndexOfAddress) {
  Memb<Int> m = Letters(6);  // two blocks of 4, the second half used
  EXPECT_EQ(m.index(&m[5]), 5);
  EXPECT_EQ(m.index(reinterpret_cast<Byte *>(&m[2]) + 3), 2);  // inside element 2
  EXPECT_EQ(m.index(&m[5] + 1), -1);                            // the spare part of the last block
  EXPECT_EQ(m.index(nullptr), -1);
  Int outside = 0;
  EXPECT_EQ(m.index(&outside), -1);
}

TEST(Memb, GrowingAccessZeroFills) {
  Memb<Int> m(4);
  m.setNum(3);
  m.setNum(0);  // the blocks keep their bytes
  // Index 9 makes ten elements. The first three slots reuse a block that was in use before, so
  // they have to be cleared as well.
  Int &grown = m(9);
  EXPECT_EQ(&grown, &m[9]);
  EXPECT_EQ(m.elms(), 10);
  for (Int i = 0; i < 10; i++) EXPECT_EQ(m[i], 0);
}

TEST(Memb, CopyToAndFromFlatBuffers) {
  Memb<Int> m = Letters(7);
  std::vector<Int> flat(7);
  m.copyTo(flat.data());
  EXPECT_EQ(flat, Values(m));
  std::vector<Int> other{10, 11, 12, 13, 14, 15, 16};
  m.copyFrom(other.data());
  EXPECT_EQ(Values(m), other);
  // A null source means zeros, not a skipped copy.
  m.copyFrom(nullptr);
  EXPECT_EQ(Values(m), std::vector<Int>(7, 0));
}

TEST(Memb, RawSaveIsReadByMemcAndBack) {
  Memb<Int> m(32);
  for (Int i = 0; i < 300; i++) m.add(i * 7);
  File f;
  f.writeMem();
  ASSERT_TRUE(m.saveRaw(f));
  // The count takes two bytes, seven bits in each with the low bits first: 300 = 2 * 128 + 44, so
  // 44 with the top bit set is 0xAC, followed by 0x02. Then come 300 * 4 element bytes.
  ASSERT_EQ(f.size(), 2 + 1200);
  EXPECT_EQ(f.memData()[0], 0xAC);
  EXPECT_EQ(f.memData()[1], 0x02);

  Memc<Int> c;
  f.pos(0);
  ASSERT_TRUE(c.loadRaw(f));
  ASSERT_EQ(c.elms(), 300);
  for (Int i = 0; i < 300; i++) ASSERT_EQ(c[i], i * 7);

  File g;
  g.writeMem();
  c.saveRaw(g);
  g.pos(0);
  // The blocks are smaller than in the container that was saved; the saved form holds no block
  // size, so this has to work.
  Memb<Int> back(16);
  ASSERT_TRUE(back.loadRaw(g));
  EXPECT_EQ(Values(back), Values(m));
}

TEST(Memb, DamagedRawLoadsAreRefusedBeforeAllocating) {
  // A count far beyond the bytes that follow, a count past 2^31 and a cut-short body.
  std::vector<std::vector<Byte>> inputs = {
      {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 1, 2, 3, 4},
      {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
      {0x03, 1, 0, 0, 0, 2, 0, 0},
      {},
  };
  for (const auto &bytes : inputs) {
    Memb<Int> m(8);
    m.setNum(2);
    File f(bytes.data(), Int(bytes.size()));
    // Taken after the elements and the file exist, so a rise can come only from the load.
    Int live = App.live_allocs;
    EXPECT_FALSE(m.loadRaw(f));
    EXPECT_EQ(m.elms(), 0);
    // The load may free the old blocks, so fewer allocations are fine, but not more.
    EXPECT_LE(App.live_allocs, live);
  }
}

TEST(MembDeathTest, MisuseStops) {
  EXPECT_EXIT(
      {
        Memb<Int> m;
        m(-1);
      },
      testing::ExitedWithCode(255), "^" + XNTest::ExactText("i<0 inside _Memb.operator()(Int i)") + "\n$");
  // An element size of 0 is accepted when the container is built; the stop comes with the first
  // element.
  EXPECT_EXIT(
      {
        _Memb m(0, 8, nullptr, nullptr);
        m.setNum(1);
      },
      testing::ExitedWithCode(255),
      "^" + XNTest::ExactText("Attempting to create an object of zero size in Memb container.\nThe container is not "
                              "initialized or it is abstract and 'replaceClass' hasn't been called.") +
          "\n$");
}
