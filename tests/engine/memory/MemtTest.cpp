/*
 * Checks an array that keeps its elements inside the object until they no longer fit, then moves
 * them to a heap block. The tests follow that switch through `onHeap`, `maxElms` and the data
 * address; shrinking does not undo it, but `del` does. The second template argument is the inline
 * size in bytes, so small values let a few elements cross the boundary.
 */
#include "memory/Memt.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ExactText.h"
#include "support/Tracked.h"

using namespace XN;
using XNTest::Tracked;

namespace {

// 12 bytes do not divide the inline size evenly: 65536 / 12 gives 5461 whole elements with 4 bytes
// left unused.
struct Twelve {
  Int a, b, c;
};
}  // namespace

TEST(Memt, InlineCapacityFollowsTheElementSize) {
  EXPECT_EQ((Memt<Byte>().maxElms()), 65536);
  EXPECT_EQ((Memt<UShort>().maxElms()), 32768);
  EXPECT_EQ((Memt<Int>().maxElms()), 16384);
  EXPECT_EQ((Memt<Long>().maxElms()), 8192);
  EXPECT_EQ((Memt<Twelve>().maxElms()), 5461);
  EXPECT_EQ((Memt<Byte, 256>().maxElms()), 256);
  EXPECT_EQ((Memt<Ptr, 256>().maxElms()), 256 / Int(sizeof(Ptr)));
}

TEST(Memt, SwitchesToTheHeapAtItsInlineBoundaryAndBackOnDel) {
  Memt<Byte> m;
  // Remembered so that later checks can tell the inline part from a heap block by address.
  const Byte *inline_data = m.data();
  m.setNum(65536);
  EXPECT_FALSE(m.onHeap());
  EXPECT_EQ(m.data(), inline_data);
  m[65535] = 7;
  // One element too many for the inline part moves everything to the heap and doubles the capacity
  // to 131072.
  m.setNum(65537);
  EXPECT_TRUE(m.onHeap());
  EXPECT_NE(m.data(), inline_data);
  EXPECT_EQ(m.maxElms(), 131072);
  EXPECT_EQ(m[65535], 7);  // the elements were carried over
  m.setNum(10);
  EXPECT_TRUE(m.onHeap());  // shrinking keeps the heap block
  EXPECT_EQ(m.maxElms(), 131072);
  m.del();
  EXPECT_FALSE(m.onHeap());
  EXPECT_EQ(m.data(), inline_data);
  EXPECT_EQ(m.maxElms(), 65536);
  EXPECT_EQ(m.elms(), 0);
}

TEST(Memt, ConstructsAndDestroysInOrder) {
  // The log is shared by all tracked objects, so leftovers from earlier ones must go first.
  Tracked::log.clear();
  {
    Memt<Tracked, 64> m;  // 16 inline elements
    m.setNum(20);         // past the inline part
    EXPECT_EQ(Tracked::log, std::vector<int>(20, +1));
    EXPECT_EQ(m.maxElms(), 32);
    for (Int i = 0; i < 20; i++) m[i].id = i;
    Tracked::log.clear();
    m.setNum(17);
    // Shrinking destroys the dropped elements in ascending order, whereas the destructor goes from
    // the last to the first.
    EXPECT_EQ(Tracked::log, (std::vector<int>{17, 18, 19}));
    Tracked::log.clear();
    m.remove(0, true);
  }
  // remove destroys 0; the destructor then destroys the 16 left from the last
  std::vector<int> expected{0};
  for (int i = 16; i >= 1; i--) expected.push_back(i);
  EXPECT_EQ(Tracked::log, expected);
}

TEST(Memt, RemoveGrowingAccessAndCopy) {
  Memt<Int, 16> m;
  for (Int i = 0; i < 4; i++) m.New() = i * 10;
  m.remove(0, false);  // the last element fills the gap
  EXPECT_EQ(std::vector<Int>(m.begin(), m.end()), (std::vector<Int>{30, 10, 20}));
  m.remove(0, true);
  EXPECT_EQ(std::vector<Int>(m.begin(), m.end()), (std::vector<Int>{10, 20}));
  // Indices at or past the count and below zero are ignored.
  m.remove(2), m.remove(-1);
  EXPECT_EQ(m.elms(), 2);
  m.removeLast();
  EXPECT_EQ(m.elms(), 1);

  Int &grown = m(9);  // grows to 10 zero-filled elements, onto the heap
  EXPECT_EQ(&grown, &m[9]);
  EXPECT_EQ(m.elms(), 10);
  EXPECT_TRUE(m.onHeap());
  // Starts at 1 because element 0 still holds the 10 from before the growth.
  for (Int i = 1; i < 10; i++) EXPECT_EQ(m[i], 0);

  Memt<Int, 16> copy(m);
  EXPECT_EQ(std::vector<Int>(copy.begin(), copy.end()), std::vector<Int>(m.begin(), m.end()));
  // Emptying the copy first makes the assignment build all ten elements again, beyond the 4 that
  // fit inline.
  copy.del();
  copy = m;
  EXPECT_EQ(copy.elms(), 10);
  EXPECT_EQ(copy[0], 10);
}

TEST(Memt, NewReturnsTheElementInTheNewStorage) {
  Memt<Int, 8> m;  // 2 inline elements
  // The third `New` outgrows the inline part. If it returned a reference into the old storage, the
  // 3 written through it would be missing from the result.
  for (Int i = 0; i < 5; i++) m.New() = i + 1;
  EXPECT_TRUE(m.onHeap());
  EXPECT_EQ(std::vector<Int>(m.begin(), m.end()), (std::vector<Int>{1, 2, 3, 4, 5}));
}

TEST(MemtDeathTest, NegativeIndexStops) {
  EXPECT_EXIT(
      {
        Memt<Int> m;
        m(-1);
      },
      testing::ExitedWithCode(255), "^" + XNTest::ExactText("i<0 inside 'Memt.operator()(Int i)'") + "\n$");
}
