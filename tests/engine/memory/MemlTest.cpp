/*
 * Drives the linked list through small edits and compares what is left with a plain vector. `List`
 * builds the input and `Values` reads a list back in both directions, so a content check through
 * it also checks the links and the stored count. The tests that watch `App.live_allocs` read it
 * first and compare against that reading, because the counter belongs to the whole program and not
 * to one list.
 */
#include "memory/Meml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "application/Application.h"
#include "file/File.h"
#include "support/ExactText.h"

using namespace XN;

namespace {
// The elements in list order, checked against the backward links on the way.
std::vector<Int> Values(const Meml<Int> &m) {
  std::vector<Int> out;
  for (MemlNode *node = m.first(); node; node = node->next) out.push_back(Meml<Int>::elm(node));
  std::vector<Int> back;
  for (MemlNode *node = m.last(); node; node = node->prev) back.insert(back.begin(), Meml<Int>::elm(node));
  EXPECT_EQ(out, back);
  EXPECT_EQ(Int(out.size()), m.elms());
  return out;
}

Meml<Int> List(std::vector<Int> values) {
  Meml<Int> m;
  for (Int v : values) m.add(v);
  return m;
}
}  // namespace

TEST(Meml, IndexedAccessRemoveAndInsert) {
  Meml<Int> m = List({10, 11, 12});
  EXPECT_EQ(m[2], 12);
  EXPECT_EQ(m[0], 10);
  // The cast reaches the untyped operator, which yields a pointer and so can answer null outside
  // the range; the typed one yields the element itself.
  EXPECT_EQ(static_cast<_Meml &>(m)[3], nullptr);
  EXPECT_EQ(static_cast<_Meml &>(m)[-1], nullptr);
  m.remove(1);
  EXPECT_EQ(Values(m), (std::vector<Int>{10, 12}));
  m.remove(5);
  EXPECT_EQ(Values(m), (std::vector<Int>{10, 12}));
  // Insert positions are clamped to the list: from {10, 12}, -3 puts 9 in front, 10 puts 13 at the
  // end, and 2 then lands between 10 and 12.
  m.NewAt(-3) = 9;
  m.NewAt(10) = 13;
  m.NewAt(2) = 11;
  EXPECT_EQ(Values(m), (std::vector<Int>{9, 10, 11, 12, 13}));
  Meml<Int>::elm(m.addBefore(m.first())) = 8;
  Meml<Int>::elm(m.addAfter(m.last())) = 14;
  EXPECT_EQ(m.addBefore(nullptr), nullptr);
  EXPECT_EQ(Values(m), (std::vector<Int>{8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(m.index(&m[4]), 4);
  // An address that belongs to no element, or null, gives -1 rather than a position.
  Int outside = 0;
  EXPECT_EQ(m.index(&outside), -1);
  EXPECT_EQ(m.index(nullptr), -1);
  m.removeData(&m[0]);
  m.removeLast();
  EXPECT_EQ(Values(m), (std::vector<Int>{9, 10, 11, 12, 13}));

  Meml<Int> empty;
  empty.NewAt(-2) = 1;
  EXPECT_EQ(Values(empty), (std::vector<Int>{1}));
}

TEST(Meml, SwapOrderRelinksAdjacentAndDistantNodes) {
  // Covers neighbours, both ends and reversed arguments; equal indices and an index outside 0..2
  // leave the order alone.
  struct Case {
    Int i, j;
    std::vector<Int> result;
  } cases[] = {
      {0, 2, {2, 1, 0}},       {0, 1, {1, 0, 2}},       {1, 2, {0, 2, 1}},       {2, 0, {2, 1, 0}},
      {1, 1, {0, 1, 2}},       {0, 3, {0, 1, 2}},       {-1, 0, {0, 1, 2}},
  };
  for (const Case &c : cases) {
    Meml<Int> m = List({0, 1, 2});
    // Each value equals its starting index, so `result` also says which old address belongs at
    // each place: after swapping 0 and 2, `m[0]` must sit at `addresses[2]`.
    Int *addresses[3] = {&m[0], &m[1], &m[2]};
    m.swapOrder(c.i, c.j);
    EXPECT_EQ(Values(m), c.result) << c.i << "," << c.j;
    for (Int k = 0; k < 3; k++) EXPECT_EQ(&m[k], addresses[c.result[k]]);  // nodes relinked, not copied
  }
  Meml<Int> longer = List({0, 1, 2, 3, 4, 5});
  longer.swapOrder(4, 1);
  EXPECT_EQ(Values(longer), (std::vector<Int>{0, 4, 2, 3, 1, 5}));
  // Swapping the two ends replaces both the first and the last node of the list.
  longer.swapOrder(5, 0);
  EXPECT_EQ(Values(longer), (std::vector<Int>{5, 4, 2, 3, 1, 0}));
  longer.reverseOrder();
  EXPECT_EQ(Values(longer), (std::vector<Int>{0, 1, 3, 2, 4, 5}));
}

TEST(Meml, CountChangesAndZeroFill) {
  Meml<Int> m;
  Int live = App.live_allocs;
  Int &grown = m(4);
  EXPECT_EQ(&grown, &m[4]);
  EXPECT_EQ(Values(m), std::vector<Int>(5, 0));
  EXPECT_EQ(App.live_allocs, live + 5);  // one block per node
  // The return value is the count before growing, which is the index of the first added element.
  EXPECT_EQ(m.addNum(2), 5);
  m.setNum(-1);
  EXPECT_EQ(m.elms(), 0);
  EXPECT_EQ(m.first(), nullptr);
  EXPECT_EQ(App.live_allocs, live);
  MemlNode *zero = m.addZero();
  EXPECT_EQ(Meml<Int>::elm(zero), 0);
}

TEST(Meml, ElementsSitAtAnAlignedOffset) {
  // The element shares its block with the node's links, so its alignment depends on the offset
  // that follows them.
  struct alignas(16) Wide {
    Flt v[4];
  };
  Meml<Wide> m;
  for (Int i = 0; i < 4; i++) EXPECT_EQ(reinterpret_cast<uintptr_t>(&m.New()) % 16, 0u);
}

TEST(Meml, CopyAndFlatBuffers) {
  Meml<Int> m = List({1, 2, 3});
  Meml<Int> copy(m);
  EXPECT_EQ(Values(copy), (std::vector<Int>{1, 2, 3}));
  std::vector<Int> flat(3);
  m.copyTo(flat.data());
  EXPECT_EQ(flat, (std::vector<Int>{1, 2, 3}));
  std::vector<Int> other{7, 8, 9};
  // `copyFrom` takes no count: it reads as many elements as the list already holds, here 3, and a
  // null source zeroes them.
  m.copyFrom(other.data());
  EXPECT_EQ(Values(m), other);
  m.copyFrom(nullptr);
  EXPECT_EQ(Values(m), std::vector<Int>(3, 0));
}

TEST(Meml, RawSaveLoadAndDamagedInput) {
  Meml<Int> m = List({5, 6, 7});
  File f;
  f.writeMem();
  ASSERT_TRUE(m.saveRaw(f));
  // One byte for the count, then 3 elements of 4 bytes.
  EXPECT_EQ(f.size(), 1 + 12);
  f.pos(0);
  Meml<Int> back;
  ASSERT_TRUE(back.loadRaw(f));
  EXPECT_EQ(Values(back), (std::vector<Int>{5, 6, 7}));

  std::vector<std::vector<Byte>> inputs = {{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, {0x02, 1, 0, 0, 0, 2}, {}};
  for (const auto &bytes : inputs) {
    // Starting with one element shows that a failed load empties the list instead of keeping its
    // old content. The counter is read after that element exists, so freeing it may bring the
    // count below `live`.
    Meml<Int> l = List({1});
    File d(bytes.data(), Int(bytes.size()));
    Int live = App.live_allocs;
    EXPECT_FALSE(l.loadRaw(d));
    EXPECT_EQ(l.elms(), 0);
    EXPECT_LE(App.live_allocs, live);
  }
}

TEST(MemlDeathTest, NegativeIndexStops) {
  EXPECT_EXIT(
      {
        Meml<Int> m;
        m(-1);
      },
      testing::ExitedWithCode(255), "^" + XNTest::ExactText("i<0 inside _Meml.operator()(Int i)") + "\n$");
}
