#include "memory/SortBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace XN;

namespace {
// A cost and the slot it belongs to, dearest first; equal costs (and NaN against anything)
// compare equal, so their order is the sort's own.
struct SlotCost {
  Dbl cost;
  Int slot;
};
Int CompareSlotCosts(const SlotCost &a, const SlotCost &b) { return Int(a.cost < b.cost) - Int(a.cost > b.cost); }

enum class CostPattern { Random, Ascending, Descending, AllEqual, WithNaN };

std::vector<SlotCost> SlotCosts(Int n, Int distinct, CostPattern pattern, UInt seed) {
  std::mt19937 rng(seed);
  std::vector<SlotCost> v(static_cast<size_t>(n));
  for (Int i = 0; i < n; i++) {
    Int key = Int(rng() % UInt(distinct));
    if (pattern == CostPattern::Ascending) key = Int(Long(i) * distinct / n);
    if (pattern == CostPattern::Descending) key = Int(Long(n - 1 - i) * distinct / n);
    if (pattern == CostPattern::AllEqual) key = 0;
    v[size_t(i)] = {key * 0.25, i};
    if (pattern == CostPattern::WithNaN && rng() % 8 == 0) v[size_t(i)].cost = std::nan("");
  }
  return v;
}

std::vector<Int> Slots(const std::vector<SlotCost> &v) {
  std::vector<Int> slots;
  for (const SlotCost &c : v) slots.push_back(c.slot);
  return slots;
}
}  // namespace

// The order of equal costs is the quicksort's own, so the partition must make Hoare's very
// exchanges: both sorts give the same slots in the same order, over sizes within and past the
// insertion limit, few and many distinct costs, runs already in order either way and NaNs.
TEST(SortBlocks, GivesSortTypedsOrderTiesIncluded) {
  const Int sizes[] = {0, 1, 2, 3, 17, 18, 19, 65, 130, 1000, 5160, 8192};
  const Int distincts[] = {1, 2, 3, 7, 100, 1000000};
  const CostPattern patterns[] = {CostPattern::Random, CostPattern::Ascending, CostPattern::Descending, CostPattern::AllEqual, CostPattern::WithNaN};
  for (Int n : sizes)
    for (Int distinct : distincts)
      for (CostPattern pattern : patterns)
        for (UInt seed = 1; seed <= 3; seed++) {
          std::vector<SlotCost> hoare = SlotCosts(n, distinct, pattern, seed), blocks = hoare;
          SortTyped(hoare.data(), n, CompareSlotCosts);
          SortTypedBlocks(blocks.data(), n, CompareSlotCosts);
          ASSERT_EQ(Slots(hoare), Slots(blocks)) << "n " << n << " distinct " << distinct << " pattern " << Int(pattern) << " seed " << seed;
          if (pattern == CostPattern::WithNaN) continue;
          for (Int i = 1; i < n; i++) ASSERT_GE(blocks[size_t(i) - 1].cost, blocks[size_t(i)].cost);
        }
}

// One partition on its own, around a pivot chosen as the sort chooses it, gives Hoare's split
// and arrangement; ranges that start past 0 keep their outside elements.
TEST(SortBlocks, PartitionSplitsWhereHoaresDoes) {
  std::mt19937 rng(7);
  for (Int round = 0; round < 2000; round++) {
    Int n = 3 + Int(rng() % 300), first = Int(rng() % 5), last = first + n - 1;
    std::vector<SlotCost> hoare = SlotCosts(last + 4, 1 + Int(rng() % 9), CostPattern::Random, UInt(round)), blocks = hoare;
    auto split = [&](std::vector<SlotCost> &v, Bool by_blocks) {
      TypedElms e(v.data(), CompareSlotCosts);
      Int mid = (first + last) / 2;
      if (e.compare(first, last) > 0) e.exchange(first, last);
      if (e.compare(first, mid) > 0) e.exchange(first, mid);
      if (e.compare(mid, last) > 0) e.exchange(mid, last);
      e.setPivot(mid);
      return by_blocks ? BlockPartition(e, first, last) : HoarePartition(e, first, last);
    };
    SortSplit a = split(hoare, false), b = split(blocks, true);
    ASSERT_EQ(a.low_last, b.low_last) << "round " << round;
    ASSERT_EQ(a.high_first, b.high_first) << "round " << round;
    ASSERT_EQ(Slots(hoare), Slots(blocks)) << "round " << round;
  }
}
