#include "mesh/SimplifyQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace XN;

// Removals and key changes as the collapse loop makes them, against a plain list re-placing each
// changed entry after the others with a larger key and those with an equal key before it: after
// every step the queue's last entry is the list's last one while its key is at most the limit
// (none otherwise), and the settled queue is that list, keys included. Keys are few (long runs
// of ties, -0 beside +0, keys kept as they were), on both sides of the limit and at it; one run
// has every key under it, one none. Each run also with heap bands of a few entries and of one,
// so that the heap runs empty often and its lists are cut into ranges (with many keys, or ties
// only).
TEST(SimplifyQueue, SettlesAsAListReplacedByKeys) {
  struct Case {
    Int count, steps;
    Dbl limit;
    Int keys;  // -0 and keys - 1 others, a quarter of them negative
  };
  SimplifyQueue queue;  // one queue serves every run in turn
  for (Int band : {SimplifyQueue::HeapBand, 16, 1})
    for (const Case &c : {Case{2000, 6000, 20, 50}, Case{3000, 6000, 1e9, 3000}, Case{400, 3000, 0, 6}, Case{600, 3000, 100, 50},
                          Case{600, 3000, -100, 50}, Case{1, 1, 0, 2}, Case{0, 0, 0, 2}, Case{500, 2000, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << ", band " << band);
    UInt state = 4242 + UInt(c.count);
    auto next = [&](Int range) {
      state = state * 1664525u + 1013904223u;
      return Int((state >> 8) % UInt(range));
    };
    auto key_for = [&] {
      Int k = next(c.keys);
      return k == 0 ? -0.0 : Dbl(k - 1 - c.keys / 4) * 0.75;
    };
    std::vector<Dbl> drawn;
    for (Int i = 0; i < c.count; i++) drawn.push_back(key_for());
    std::sort(drawn.begin(), drawn.end(), [](Dbl a, Dbl b) { return a > b; });  // from largest to smallest
    Memc<Int> slots;
    Memc<Dbl> keys;
    std::vector<std::pair<Dbl, Int>> plain;  // key and slot in the order
    for (Int i = 0; i < c.count; i++) {
      slots.add((i * 7919) % c.count);
      keys.add(drawn[size_t(i)]);
      plain.push_back({keys.last(), slots.last()});
    }
    queue.set(slots, keys, c.count, c.limit, band);
    auto expected_last = [&] { return !plain.empty() && plain.back().first <= c.limit ? plain.back().second : -1; };
    ASSERT_EQ(queue.last(), expected_last());
    for (Int step = 0; step < c.steps && !plain.empty(); step++) {
      const Int n = Int(plain.size()), at = next(n), slot = plain[size_t(at)].second;
      if (step % 5 == 0) {
        plain.erase(plain.begin() + at);
        queue.remove(slot);
      } else {
        const Dbl key = step % 7 == 0 ? plain[size_t(at)].first : key_for();
        Int to = 0;  // the others with a larger key, and those with an equal key before it
        for (Int j = 0; j < n; j++)
          if (j != at && (plain[size_t(j)].first > key || (plain[size_t(j)].first == key && j < at))) to++;
        plain.erase(plain.begin() + at);
        plain.insert(plain.begin() + to, {key, slot});
        queue.place(slot, key);
      }
      ASSERT_EQ(queue.elms(), Int(plain.size())) << step;
      ASSERT_EQ(queue.last(), expected_last()) << step;
    }
    SimplifyOrder settled;
    queue.settle(settled);
    EXPECT_EQ(queue.elms(), 0);
    EXPECT_EQ(queue.last(), -1);
    ASSERT_EQ(settled.elms(), Int(plain.size()));
    for (Int i = 0; i < settled.elms(); i++) {
      ASSERT_EQ(settled[i], plain[size_t(i)].second) << c.count << " " << i;
      ASSERT_EQ(settled.key(i), plain[size_t(i)].first) << c.count << " " << i;
      ASSERT_EQ(settled.position(plain[size_t(i)].second), i);
    }
  }
}
