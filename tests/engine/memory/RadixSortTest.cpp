#include "memory/RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace XN;

namespace {
struct Numbered {
  Dbl value;
  Int index;  // its place before sorting
};

enum class RadixPattern { Random, FewDistinct, Ascending, Descending, AllEqual, Negatives, SignedZeros, Infinities, Tiny };

Dbl RadixTestValue(RadixPattern pattern, Int i, Int n, std::mt19937 &rng) {
  const Dbl inf = std::numeric_limits<Dbl>::infinity();
  std::uniform_real_distribution<Dbl> wide(-1e6, 1e6);
  switch (pattern) {
    case RadixPattern::Random: return wide(rng) * std::ldexp(1.0, Int(rng() % 80) - 40);
    case RadixPattern::FewDistinct: return Dbl(Int(rng() % 5) - 2) * 0.75;
    case RadixPattern::Ascending: return Dbl(i) * 0.5 - n * 0.25;
    case RadixPattern::Descending: return n * 0.25 - Dbl(i) * 0.5;
    case RadixPattern::AllEqual: return 3.25;
    case RadixPattern::Negatives: return -std::fabs(wide(rng)) - 1e-3 * (rng() % 3);
    case RadixPattern::SignedZeros: return rng() % 3 == 0 ? 0.0 : rng() % 2 ? -0.0 : (rng() % 2 ? 1e-300 : -1e-300);
    case RadixPattern::Infinities: return rng() % 4 == 0 ? inf : rng() % 3 == 0 ? -inf : wide(rng);
    case RadixPattern::Tiny: return std::numeric_limits<Dbl>::denorm_min() * Dbl(Int(rng() % 7) - 3);  // keys differing in a byte or two
  }
  return 0;
}

std::vector<Int> RadixTestIndexes(const Numbered *items, Int n) {
  std::vector<Int> indexes;
  for (Int i = 0; i < n; i++) indexes.push_back(items[i].index);
  return indexes;
}
}  // namespace

// Both ways round (the key and its complement), the same order as a stable comparison sort by
// the numbers: equal numbers, -0 and +0 among them, keep their order; infinities at the ends.
// Sizes up to past 65536 elements, patterns whose keys share bytes (passes skipped) or not.
TEST(RadixSort, GivesAStableSortsOrder) {
  const Int sizes[] = {0, 1, 2, 3, 255, 256, 257, 1000, 8192, 70000};
  const RadixPattern patterns[] = {RadixPattern::Random,   RadixPattern::FewDistinct, RadixPattern::Ascending,
                                   RadixPattern::Descending, RadixPattern::AllEqual,  RadixPattern::Negatives,
                                   RadixPattern::SignedZeros, RadixPattern::Infinities, RadixPattern::Tiny};
  for (Int n : sizes)
    for (RadixPattern pattern : patterns)
      for (Bool descending : {false, true}) {
        std::mt19937 rng(UInt(n * 31 + Int(pattern)));
        std::vector<Numbered> items(static_cast<size_t>(n)), spare(static_cast<size_t>(n));
        for (Int i = 0; i < n; i++) items[size_t(i)] = {RadixTestValue(pattern, i, n, rng), i};
        std::vector<Numbered> expected = items;
        std::stable_sort(expected.begin(), expected.end(),
                         [descending](const Numbered &a, const Numbered &b) { return descending ? a.value > b.value : a.value < b.value; });
        Numbered *sorted = RadixSort(items.data(), spare.data(), n, [descending](const Numbered &e) {
          ULong key = RadixKey(e.value);
          return descending ? ~key : key;
        });
        ASSERT_TRUE(sorted == items.data() || sorted == spare.data());
        if (n < 2) {
          ASSERT_EQ(sorted, items.data());
        }
        ASSERT_EQ(RadixTestIndexes(sorted, n), RadixTestIndexes(expected.data(), n))
            << "n " << n << " pattern " << Int(pattern) << " descending " << descending;
      }
}

// The keys of numbers in order rise with them; -0 and +0 share one, and a denormal shares zero's
// exactly when the thread's comparisons take it for zero.
TEST(RadixSort, KeysFollowTheNumbers) {
  const Dbl inf = std::numeric_limits<Dbl>::infinity(), tiny = std::numeric_limits<Dbl>::denorm_min();
  const Dbl rising[] = {-inf, -1e300, -2.5, -1, -1e-300, 0, 1e-300, 1e-30, 1, 2.5, 1e300, inf};
  const Flt rising_single[] = {-Flt(inf), -3e38f, -2.5f, -1, -1e-37f, 0, 1e-37f, 1e-30f, 1, 2.5f, 3e38f, Flt(inf)};
  for (Int i = 1; i < Elms(rising); i++) {
    EXPECT_LT(RadixKey(rising[i - 1]), RadixKey(rising[i])) << i;
    EXPECT_LT(RadixKey(rising_single[i - 1]), RadixKey(rising_single[i])) << i;
  }
  EXPECT_EQ(RadixKey(-0.0), RadixKey(0.0));
  EXPECT_EQ(RadixKey(-0.0f), RadixKey(0.0f));
  volatile Dbl denormal = -tiny;  // compared at run time, in the thread's mode
  EXPECT_EQ(RadixKey(denormal) == RadixKey(0.0), denormal == 0.0);
  EXPECT_GT(RadixKey(std::nan("")), RadixKey(inf));
}

// Pairs of single numbers sorted by the first, then the second, through one key of both.
TEST(RadixSort, TwoSingleKeysInOne) {
  struct Pair {
    Flt x, z;
    Int index;
  };
  std::mt19937 rng(5);
  std::vector<Pair> items(3000), spare(items.size());
  for (Int i = 0; i < Int(items.size()); i++) items[size_t(i)] = {Flt(Int(rng() % 7) - 3) * 0.5f, Flt(Int(rng() % 9) - 4) * 0.25f, i};
  for (size_t i = 0; i < 40; i++) {
    items[i].x = -0.0f;
    items[i + 40].z = -0.0f;
  }
  std::vector<Pair> expected = items;
  std::stable_sort(expected.begin(), expected.end(), [](const Pair &a, const Pair &b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  const Pair *sorted =
      RadixSort(items.data(), spare.data(), Int(items.size()), [](const Pair &p) { return ULong(RadixKey(p.x)) << 32 | RadixKey(p.z); });
  for (size_t i = 0; i < items.size(); i++) ASSERT_EQ(sorted[i].index, expected[i].index) << i;
}
