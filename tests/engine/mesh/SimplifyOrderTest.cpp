#include "mesh/SimplifyOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace XN;

// Moves, removals and key changes against a plain list, long enough for blocks to be cut again;
// each key travels with its slot.
TEST(SimplifyOrder, MatchesAPlainList) {
  const Int count = 3000;
  Memc<Int> slots;
  Memc<Dbl> keys;
  std::vector<Int> plain;
  std::vector<Dbl> key_of(size_t(count), 0);
  for (Int i = 0; i < count; i++) {
    Int slot = (i * 7919) % count;
    slots.add(slot);
    keys.add(slot * 0.5);
    key_of[size_t(slot)] = slot * 0.5;
    plain.push_back(slot);
  }
  SimplifyOrder order;
  EXPECT_EQ(order.memUsage(), 0);
  order.set(slots, keys, count);
  // The bytes held: the blocks' lists, those a rebuild gathers into and the per-slot block.
  EXPECT_GE(order.memUsage(), Long(count) * Long(2 * sizeof(Int) + 2 * sizeof(Dbl) + sizeof(Int)));
  UInt state = 12345;
  auto next = [&](Int range) {
    state = state * 1664525u + 1013904223u;
    return Int((state >> 8) % UInt(range));
  };
  for (Int step = 0; step < 20000 && plain.size() > 1; step++) {
    Int n = Int(plain.size());
    if (step % 7 == 0) {
      Int at = next(n), gone = plain[size_t(at)];
      order.remove(at);
      plain.erase(plain.begin() + at);
      ASSERT_EQ(order.position(gone), -1);
    } else if (step % 5 == 0) {
      Int at = next(n);
      key_of[size_t(plain[size_t(at)])] = step;
      order.setKey(at, step);
    } else {
      // Mostly towards the front, as raised costs move: the front block grows past its size.
      Int from = next(n), to = step % 3 ? next(n / 10 + 1) : next(n);
      order.move(from, to);
      Int slot = plain[size_t(from)];
      plain.erase(plain.begin() + from);
      plain.insert(plain.begin() + to, slot);
    }
    if (step % 1000 == 0 || plain.size() < 3) {
      ASSERT_EQ(order.elms(), Int(plain.size()));
      for (Int i = 0; i < order.elms(); i++) {
        ASSERT_EQ(order[i], plain[size_t(i)]) << step << " " << i;
        ASSERT_EQ(order.key(i), key_of[size_t(plain[size_t(i)])]) << step << " " << i;
        ASSERT_EQ(order.position(plain[size_t(i)]), i);
      }
    }
  }
  ASSERT_EQ(order.elms(), Int(plain.size()));
  for (Int i = 0; i < order.elms(); i++) {
    EXPECT_EQ(order[i], plain[size_t(i)]);
    EXPECT_EQ(order.key(i), key_of[size_t(plain[size_t(i)])]);
  }
}
