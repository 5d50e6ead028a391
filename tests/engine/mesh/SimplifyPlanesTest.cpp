#include "mesh/SimplifyPlanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace XN;

// The largest distance over lists of 0 to 9 planes (partly filled groups, a NaN plane among
// them) against the planes read back one by one: the padding lanes count for nothing.
TEST(SimplifyPlanes, FoldsEveryPlaneAndNothingElse) {
  const Vec p(0.5f, -2, 3);
  for (Int count = 0; count <= 9; count++) {
    SimplifyPlanes planes;
    Flt expected = 0;
    for (Int i = 0; i < count; i++) {
      Vec4 plane(i == 4 ? std::numeric_limits<Flt>::quiet_NaN() : 0.1f * i, 1 - 0.05f * i, 0.3f, -0.7f * i);
      planes.add(plane);
      Flt d = std::fabs(plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w);
      if (d > expected) expected = d;
    }
    ASSERT_EQ(planes.elms(), count);
    for (Int i = 0; i < count; i++) EXPECT_EQ(planes[i].w, -0.7f * i) << count << " " << i;
    EXPECT_EQ(planes.largestDistance(p, 0), expected) << count;
    // A larger at_least stands; a smaller one changes nothing.
    EXPECT_EQ(planes.largestDistance(p, expected + 1), expected + 1) << count;
    EXPECT_EQ(planes.largestDistance(p, expected / 2), expected) << count;
  }
}

// holds against Same over the planes from each starting index, for planes near the held ones
// (within and past both tolerances) and a NaN plane: found exactly where a plain loop finds one.
TEST(SimplifyPlanes, HoldsWhatSameFindsFromAnyIndex) {
  SimplifyPlanes planes;
  std::vector<Vec4> plain;
  for (Int i = 0; i < 9; i++) {
    Vec n(std::cos(0.3f * i), std::sin(0.3f * i), 0);
    plain.push_back(Vec4(n.x, n.y, n.z, 2.0f * i));
    planes.add(plain.back());
  }
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  for (Int from = 0; from <= 9; from++)
    for (Int j = 0; j < 9; j++)
      for (const Vec4 &q : {plain[size_t(j)], Vec4(plain[size_t(j)].x, plain[size_t(j)].y, 0.01f, plain[size_t(j)].w + 0.0009f),
                            Vec4(plain[size_t(j)].x, plain[size_t(j)].y, 0, plain[size_t(j)].w + 0.0011f), Vec4(plain[size_t(j)].y, plain[size_t(j)].x, 0.05f, plain[size_t(j)].w),
                            Vec4(nan, 0, 0, 0)}) {
        Bool expected = false;
        for (Int i = from; i < 9; i++) expected |= SimplifyPlanes::Same(plain[size_t(i)], q);
        EXPECT_EQ(planes.holds(q, from), expected) << from << " " << j;
      }
}

// Lists growing side by side from one store, past a chunk of the store, keep every plane: read
// back one by one and folded as lists owning their groups give them; blocks given back (grown
// out of, or emptied) serve another list without touching a live one.
TEST(SimplifyPlanes, ListsFromOneStoreKeepTheirPlanes) {
  SimplifyPlanes::Store store;
  SimplifyPlanes from_store[2], owned[2];
  from_store[0].reserve(3, store);
  from_store[1].reserve(0, store);
  for (Int i = 0; i < 20000; i++)
    for (Int l = 0; l < 2; l++) {
      Vec4 plane(0.001f * i, l ? 1.0f : -1.0f, 0.5f, Flt(i % 97) - 40);
      from_store[l].add(plane);
      owned[l].add(plane);
    }
  const Vec p(0.25f, -3, 7);
  for (Int l = 0; l < 2; l++) {
    ASSERT_EQ(from_store[l].elms(), 20000);
    for (Int i = 0; i < 20000; i++) ASSERT_EQ(from_store[l][i].w, owned[l][i].w) << l << " " << i;
    EXPECT_EQ(from_store[l].largestDistance(p, 0), owned[l].largestDistance(p, 0)) << l;
  }
  from_store[0].del();
  EXPECT_EQ(from_store[0].elms(), 0);
  SimplifyPlanes again;
  again.reserve(1, store);
  for (Int i = 0; i < 30000; i++) again.add(Vec4(1, 0, 0, -Flt(i)));
  for (Int i = 0; i < 30000; i++) ASSERT_EQ(again[i].w, -Flt(i)) << i;
  for (Int i = 0; i < 20000; i++) ASSERT_EQ(from_store[1][i].w, owned[1][i].w) << i;
}

// A cleared store cuts the next lists' blocks from the chunks it kept, a block larger than the
// chunk at hand getting a new chunk of its own, and every list keeps its planes.
TEST(SimplifyPlanes, ClearedStoreServesTheNextListsFromItsChunks) {
  SimplifyPlanes::Store store;
  auto plane = [](Int list, Int i, Int round) { return Vec4(Flt(list), Flt(i), Flt(round), -Flt(i + list * round)); };
  // Lists of the given lengths grown side by side, read back, then emptied before the store is
  // cleared: their blocks given back to it (even rounds) or forgotten (odd rounds).
  auto round = [&](const std::vector<Int> &lengths, Int r) {
    std::vector<SimplifyPlanes> lists(lengths.size());
    Int longest = 0;
    for (size_t l = 0; l < lists.size(); l++) {
      lists[l].reserve(1, store);
      if (lengths[l] > longest) longest = lengths[l];
    }
    for (Int i = 0; i < longest; i++)
      for (size_t l = 0; l < lists.size(); l++)
        if (i < lengths[l]) lists[l].add(plane(Int(l), i, r));
    for (size_t l = 0; l < lists.size(); l++) {
      ASSERT_EQ(lists[l].elms(), lengths[l]);
      for (Int i = 0; i < lengths[l]; i++) ASSERT_EQ(lists[l][i].w, plane(Int(l), i, r).w) << "round " << r << ", list " << l << ", plane " << i;
    }
    for (SimplifyPlanes &list : lists) r % 2 ? list.forget() : list.del();
    store.clear();
  };
  const std::vector<Int> small(40, 100);  // 40 blocks of 32 groups: past one chunk
  round(small, 0);
  const Long held = store.memUsage();
  EXPECT_GE(held, Long(40 * 32 * 64));
  round(small, 1);
  EXPECT_EQ(store.memUsage(), held);  // the same lists again: no new chunk
  std::vector<Int> mixed(small);
  mixed.insert(mixed.begin() + 3, 5000);  // 2048 groups at the end of its growth
  round(mixed, 2);
  EXPECT_GT(store.memUsage(), held);
  const Long grown = store.memUsage();
  round(mixed, 3);
  EXPECT_EQ(store.memUsage(), grown);
}

// Lists merged pairwise as the simplifier merges vertices (each taking the other's planes, the
// other then emptied), round after round until one holds them all: every list keeps its planes,
// and the blocks given back serve the larger lists that follow, so the store holds about what
// the lists hold at once (a store that only took blocks again at their own size would hold the
// blocks of every round, over four chunks here).
TEST(SimplifyPlanes, MergedListsServeTheLargerOnesFromTheBlocksGivenBack) {
  SimplifyPlanes::Store store;
  const Int lists_count = 256, first = 7;  // 7 planes each: 2 groups of 64 bytes
  std::vector<SimplifyPlanes> lists(lists_count);
  std::vector<std::vector<Flt>> plain(lists_count);  // each list's planes by distance
  for (Int l = 0; l < lists_count; l++) {
    lists[size_t(l)].reserve(first, store);
    for (Int i = 0; i < first; i++) {
      lists[size_t(l)].add(Vec4(0, 1, 0, Flt(l * first + i)));
      plain[size_t(l)].push_back(Flt(l * first + i));
    }
  }
  for (Int count = lists_count; count > 1; count /= 2)
    for (Int l = 0; l < count / 2; l++) {  // list l takes the planes of list count - 1 - l
      SimplifyPlanes &to = lists[size_t(l)], &from = lists[size_t(count - 1 - l)];
      for (Int i = 0; i < from.elms(); i++) to.add(from[i]);
      plain[size_t(l)].insert(plain[size_t(l)].end(), plain[size_t(count - 1 - l)].begin(), plain[size_t(count - 1 - l)].end());
      from.del();
      ASSERT_EQ(to.elms(), Int(plain[size_t(l)].size()));
      for (Int i = 0; i < to.elms(); i++) ASSERT_EQ(to[i].w, plain[size_t(l)][size_t(i)]) << count << " " << l << " " << i;
    }
  EXPECT_EQ(lists[0].elms(), lists_count * first);
  EXPECT_LE(store.memUsage(), 3 * 1024 * 64);  // the last list's 512 groups, and what merging it took
  lists[0].del();
}

// Lists of one store growing and emptied at random, so that blocks given back keep joining the
// free halves beside them (whose entries in the store's free lists then name blocks no longer
// free): every list keeps its planes, no block serving two lists at once, and the store holds
// about what the lists hold at most, not a record of every block ever given back.
TEST(SimplifyPlanes, ListsGrownAndEmptiedAtRandomKeepTheirPlanes) {
  SimplifyPlanes::Store store;
  const Int lists_count = 48, longest = 300;
  std::vector<SimplifyPlanes> lists(lists_count);
  std::vector<std::vector<Flt>> plain(lists_count);
  UInt seed = 12345;
  auto next = [&seed](Int below) {
    seed = seed * 1664525u + 1013904223u;
    return Int((seed >> 8) % UInt(below));
  };
  for (Int step = 0; step < 60000; step++) {
    const Int l = next(lists_count);
    SimplifyPlanes &list = lists[size_t(l)];
    if (plain[size_t(l)].size() > size_t(longest) || next(8) == 0) {
      list.del();
      plain[size_t(l)].clear();
      continue;
    }
    if (!list.elms()) list.reserve(next(12), store);
    for (Int i = next(40); i >= 0; i--) {
      const Flt w = Flt(step) + 0.001f * Flt(i);
      list.add(Vec4(0, 1, 0, w));
      plain[size_t(l)].push_back(w);
    }
    if (step % 97 == 0) {  // every list read back now and then
      for (Int k = 0; k < lists_count; k++)
        for (Int i = 0; i < lists[size_t(k)].elms(); i++) ASSERT_EQ(lists[size_t(k)][i].w, plain[size_t(k)][size_t(i)]) << step << " " << k << " " << i;
    }
  }
  // Four chunks of 64 KB serve the lists here, with the store's own lists; one keeping an entry
  // for every block given back would hold about as much again.
  EXPECT_LE(store.memUsage(), Long(6) * 1024 * 64);
  for (SimplifyPlanes &list : lists) list.del();
}

// addDistinct against holds then add per plane: candidates repeating, near (within and past the
// distance tolerance) and NaN, into lists empty or holding 1 to 6 planes, owned (grown as they
// go) or from a store: the same planes in the same order, the padding lanes still NaN.
TEST(SimplifyPlanes, AddDistinctKeepsWhatHoldsThenAddKeeps) {
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  std::vector<Vec4> candidates;
  // Threes of one normal at d, d + 0.0009 (Same as the first) and d + 0.0011 (Same as the second
  // only); every 8th an earlier candidate again, every 11th NaN.
  for (Int i = 0; i < 40; i++) {
    Vec n(std::cos(0.3f * Flt(i / 3)), std::sin(0.3f * Flt(i / 3)), 0);
    const Flt offset[3] = {0, 0.0009f, 0.0011f};
    Vec4 plane(n.x, n.y, n.z, 0.5f + offset[i % 3]);
    if (i % 8 == 7) plane = candidates[size_t(i - 5)];
    candidates.push_back(i % 11 == 5 ? Vec4(nan, 0, 1, 0) : plane);
  }
  SimplifyPlanes::Store store;
  for (Int held = 0; held <= 6; held++)
    for (Int n : {0, 1, 3, 4, 5, 9, 40})
      for (Bool from_store : {false, true}) {
        SimplifyPlanes one_by_one, at_once;
        if (from_store) at_once.reserve(held + 1, store);
        for (Int i = 0; i < held; i++) {
          Vec4 plane(0, 1, 0, 0.01f * Flt(i));
          one_by_one.add(plane);
          at_once.add(plane);
        }
        for (Int i = 0; i < n; i++)
          if (!one_by_one.holds(candidates[size_t(i)])) one_by_one.add(candidates[size_t(i)]);
        at_once.addDistinct(n, [&](Int i) { return candidates[size_t(i)]; });
        ASSERT_EQ(at_once.elms(), one_by_one.elms()) << held << " " << n << " " << from_store;
        auto same = [](Flt a, Flt b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        for (Int i = 0; i < at_once.elms(); i++) {
          const Vec4 a = at_once[i], b = one_by_one[i];
          EXPECT_TRUE(same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z) && same(a.w, b.w)) << held << " " << n << " " << i;
        }
        // The padding lanes count for nothing in the distances, as in the list added one by one.
        const Vec p(0.5f, -1, 2);
        EXPECT_EQ(at_once.largestDistance(p, 0), one_by_one.largestDistance(p, 0)) << held << " " << n;
      }
}

// takeDistinct against addDistinct of the taken planes: lists of 0 to 300 planes (short ones
// in any order, long ones sorted), each made distinct by addDistinct from candidates that repeat
// and lie near each other (within and past both tolerances, across the lists too) with NaN
// planes among them, the taken list no longer than the other, owned or from a store: the same
// planes as addDistinct keeps, sorted by distance (NaN last) when long, and the same distances
// folded.
TEST(SimplifyPlanes, TakeDistinctKeepsWhatAddDistinctKeeps) {
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  auto candidate = [nan](Int list, Int i) {
    if (i % 13 == 6) return Vec4(nan, 0, 1, list == 0 ? 0.3f : nan);
    const Flt angle = 0.0005f * Flt(i % 17) * Flt(1 + list), offset[4] = {0, 0.0009f, 0.0011f, 0.002f};
    return Vec4(std::cos(angle), std::sin(angle), 0, 0.25f * Flt(i / 17) + offset[(i + list) % 4]);
  };
  auto bits = [](const Vec4 &p) {
    std::array<UInt, 4> b;
    std::memcpy(b.data(), &p, sizeof(b));
    return b;
  };
  auto sorted_when_long = [](SimplifyPlanes &list) {
    if (list.elms() > SimplifyPlanes::ShortList) list.sortByDistance();
  };
  SimplifyPlanes::Store store;
  for (Int held_n : {0, 1, 5, 30, 40, 60, 300})
    for (Int taken_n : {0, 1, 4, 16, 40, 90, 300})
      for (Bool from_store : {false, true}) {
        SimplifyPlanes expected, held, taken;
        if (from_store) {
          held.reserve(1, store);
          taken.reserve(1, store);
        }
        expected.addDistinct(held_n, [&](Int i) { return candidate(0, i); });
        held.addDistinct(held_n, [&](Int i) { return candidate(0, i); });
        taken.addDistinct(taken_n, [&](Int i) { return candidate(1, i); });
        if (taken.elms() > held.elms()) continue;
        expected.addDistinct(taken.elms(), [&](Int i) { return taken[i]; });
        sorted_when_long(held);
        sorted_when_long(taken);
        held.takeDistinct(taken);
        ASSERT_EQ(held.elms(), expected.elms()) << held_n << " " << taken_n << " " << from_store;
        std::vector<std::array<UInt, 4>> got, want;
        for (Int i = 0; i < held.elms(); i++) {
          got.push_back(bits(held[i]));
          want.push_back(bits(expected[i]));
          if (i && held.elms() > SimplifyPlanes::ShortList) {
            EXPECT_FALSE(held[i].w < held[i - 1].w || (std::isnan(held[i - 1].w) && !std::isnan(held[i].w))) << held_n << " " << taken_n << " " << i;
          }
        }
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << held_n << " " << taken_n << " " << from_store;
        const Vec p(0.5f, -1, 2);
        EXPECT_EQ(held.largestDistance(p, 0), expected.largestDistance(p, 0)) << held_n << " " << taken_n << " " << from_store;
      }
}
