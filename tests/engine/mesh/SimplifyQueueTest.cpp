#include "mesh/SimplifyQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace XN;

// Removals and key changes as the collapse loop makes them, against an order by positions
// re-placing each changed entry where rank puts it: after every step the queue's last entry is
// the order's last one while its key is at most the limit (none otherwise), and the settled
// queue is that order, keys included. Keys are few (long runs of ties, -0 beside +0, keys
// kept as they were), on both sides of the limit and at it; one run has every key under it,
// one none.
TEST(SimplifyQueue, SettlesAsTheOrderRankedByPositions) {
  struct Case {
    Int count, steps;
    Dbl limit;
    Int keys;  // -0 and 0 .. keys - 2
  };
  for (const Case &c : {Case{2000, 6000, 20, 50}, Case{400, 3000, 0, 6}, Case{600, 3000, 100, 50}, Case{600, 3000, -100, 50}, Case{1, 1, 0, 2}, Case{0, 0, 0, 2}}) {
    UInt state = 4242 + UInt(c.count);
    auto next = [&](Int range) {
      state = state * 1664525u + 1013904223u;
      return Int((state >> 8) % UInt(range));
    };
    auto key_for = [&] {
      Int k = next(c.keys);
      return k == 0 ? -0.0 : Dbl(k - 1);
    };
    std::vector<Dbl> drawn;
    for (Int i = 0; i < c.count; i++) drawn.push_back(key_for());
    std::sort(drawn.begin(), drawn.end(), [](Dbl a, Dbl b) { return a > b; });  // from largest to smallest
    Memc<Int> slots;
    Memc<Dbl> keys;
    for (Int i = 0; i < c.count; i++) {
      slots.add((i * 7919) % c.count);
      keys.add(drawn[size_t(i)]);
    }
    SimplifyOrder order;
    SimplifyQueue queue;
    order.set(slots, keys, c.count);
    queue.set(slots, keys, c.count, c.limit);
    std::vector<Int> alive;
    for (Int s = 0; s < c.count; s++) alive.push_back(s);
    auto expected_last = [&] {
      if (!order.elms()) return -1;
      return order.key(order.elms() - 1) <= c.limit ? order[order.elms() - 1] : -1;
    };
    ASSERT_EQ(queue.last(), expected_last());
    for (Int step = 0; step < c.steps && !alive.empty(); step++) {
      const Int pick = next(Int(alive.size())), slot = alive[size_t(pick)];
      const Int at = order.position(slot);
      if (step % 5 == 0) {
        order.remove(at);
        queue.remove(slot);
        alive.erase(alive.begin() + pick);
      } else {
        const Dbl key = step % 7 == 0 ? order.key(at) : key_for();
        order.setKey(at, key);
        order.move(at, order.rank(at, key));
        queue.place(slot, key);
      }
      ASSERT_EQ(queue.elms(), order.elms()) << step;
      ASSERT_EQ(queue.last(), expected_last()) << step;
    }
    SimplifyOrder settled;
    queue.settle(settled);
    EXPECT_EQ(queue.elms(), 0);
    EXPECT_EQ(queue.last(), -1);
    ASSERT_EQ(settled.elms(), order.elms());
    for (Int i = 0; i < order.elms(); i++) {
      ASSERT_EQ(settled[i], order[i]) << c.count << " " << i;
      ASSERT_EQ(settled.key(i), order.key(i)) << c.count << " " << i;
      ASSERT_EQ(settled.position(order[i]), i);
    }
    for (Int s = 0; s < c.count; s++) EXPECT_EQ(settled.position(s) < 0, order.position(s) < 0) << s;
  }
}
