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
  order.set(slots, keys, count);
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

// rank against a count over a plain list of keys running from largest to smallest with long
// runs of ties (some ending at a block's edge), keys equal to a neighbour's among them: with
// every block holding entries, after removals have emptied the last blocks, after an entry has
// moved into the last of them, and after whole blocks before the last have been emptied.
TEST(SimplifyOrder, RankCountsTheEntriesBefore) {
  const Int count = 5000;
  Memc<Int> slots;
  Memc<Dbl> keys;
  for (Int i = 0; i < count; i++) {
    slots.add(i);
    keys.add(Dbl((count - i) / 40));
  }
  SimplifyOrder order;
  EXPECT_EQ(order.memUsage(), 0);
  order.set(slots, keys, count);
  // The bytes held: the blocks' lists, those a rebuild gathers into and the per-slot block.
  EXPECT_GE(order.memUsage(), Long(count) * Long(2 * sizeof(Int) + 2 * sizeof(Dbl) + sizeof(Int)));
  auto check = [&](const char *when) {
    std::vector<Dbl> plain;
    for (Int i = 0; i < order.elms(); i++) plain.push_back(order.key(i));
    const Int n = Int(plain.size());
    for (Int i : {0, 1, 63, 64, 65, 255, 256, 319, 320, 1279, 1280, 1281, 1499, 1500, 1501, n / 2, n - 2, n - 1})
      for (Dbl key : {plain[size_t(i)], plain[size_t(i)] + 1, plain[size_t(i)] - 1, plain[0] + 5, plain[size_t(n - 1)] - 5, plain[size_t(n - 1)], plain[0],
                      plain[size_t(i)] + 0.5, plain[size_t(i ? i - 1 : i)], plain[size_t(i + 1 < n ? i + 1 : i)]}) {
        Int expected = 0;
        for (Int j = 0; j < n; j++)
          if (j != i && (plain[size_t(j)] > key || (plain[size_t(j)] == key && j < i))) expected++;
        EXPECT_EQ(order.rank(i, key), expected) << when << " " << i << " " << key;
      }
  };
  check("full");
  for (Int i = 0; i < 400; i++) order.remove(order.elms() - 1);
  check("tail emptied");
  // The first entry, made the smallest, moves into the emptied last block.
  order.setKey(0, order.key(order.elms() - 1) - 1);
  order.move(0, order.elms() - 1);
  check("last block used again");
  for (Int i = 0; i < 300; i++) order.remove(0);
  for (Int i = 0; i < 900; i++) order.remove(1500);
  check("emptied");
}

// Entries re-placed where rank puts them, as the collapse loop does, against a plain list kept
// in the same order; every fourth time another entry is removed between the rank and the move.
TEST(SimplifyOrder, MovesToRankedPlaces) {
  const Int count = 3000;
  UInt state = 777;
  auto next = [&](Int range) {
    state = state * 1664525u + 1013904223u;
    return Int((state >> 8) % UInt(range));
  };
  std::vector<std::pair<Dbl, Int>> plain;  // key and slot, keys from largest to smallest
  for (Int i = 0; i < count; i++) plain.push_back({Dbl(next(400)), i});
  std::stable_sort(plain.begin(), plain.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  Memc<Int> slots;
  Memc<Dbl> keys;
  for (const auto &e : plain) {
    slots.add(e.second);
    keys.add(e.first);
  }
  SimplifyOrder order;
  order.set(slots, keys, count);
  for (Int step = 0; step < 6000 && plain.size() > 2; step++) {
    const Int n = Int(plain.size()), i = next(n);
    const Dbl key = Dbl(next(400));
    order.setKey(i, key);
    Int to = order.rank(i, key), expected = 0;
    for (Int j = 0; j < n; j++)
      if (j != i && (plain[size_t(j)].first > key || (plain[size_t(j)].first == key && j < i))) expected++;
    ASSERT_EQ(to, expected) << step;
    const std::pair<Dbl, Int> entry{key, plain[size_t(i)].second};
    plain.erase(plain.begin() + i);
    Int from = i;
    if (step % 4 == 0) {
      Int other = next(n - 1), at = other < i ? other : other + 1;
      order.remove(at);
      plain.erase(plain.begin() + other);
      if (at < i) from--;
      if (other < to) to--;
    }
    order.move(from, to);
    plain.insert(plain.begin() + to, entry);
    if (step % 500 == 0 || step == 5999) {
      ASSERT_EQ(order.elms(), Int(plain.size()));
      for (Int j = 0; j < order.elms(); j++) {
        ASSERT_EQ(order[j], plain[size_t(j)].second) << step << " " << j;
        ASSERT_EQ(order.key(j), plain[size_t(j)].first) << step << " " << j;
      }
    }
  }
}
