/*
 * Checks that MaxI and MinI return the zero-based position of the extreme among two to four
 * arguments, and the lowest position when several are equal. One test pins hand-picked ties in
 * Int, Flt and Dbl. The other takes its expectation from std::max_element and std::min_element,
 * which also return the first extreme, so both tests rest on the same tie rule.
 */
#include "math/IndexSelect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace XN;

TEST(IndexSelect, TiesGoToTheEarliestArgument) {
  EXPECT_EQ(MaxI(5, 5), 0);
  EXPECT_EQ(MinI(5, 5), 0);
  EXPECT_EQ(MaxI(1, 7, 7, 2), 1);
  EXPECT_EQ(MinI(4, 4, 9), 0);
  EXPECT_EQ(MinI(3, 1, 1), 1);
  EXPECT_EQ(MaxI(2, 2, 2, 2), 0);
  EXPECT_EQ(MinI(2.0f, 2.0f, 2.0f, 2.0f), 0);
  EXPECT_EQ(MaxI(1.0, 3.0, 3.0), 1);
  EXPECT_EQ(MinI(9.0, 2.0, 5.0, 2.0), 1);
  EXPECT_EQ(MaxI(0.0f, 1.0f), 1);
  EXPECT_EQ(MinI(0.0f, -1.0f), 1);
}

// Against the first extreme found by a plain scan, over every arrangement of values from a
// small set (so that ties of every kind occur).
TEST(IndexSelect, AgreesWithAScanOverAllSmallArrangements) {
  // Four arguments drawn from three values must repeat one, so each of the 81 four-way cases
  // contains a tie.
  const Int values[] = {0, 1, 2};
  auto first_max = [](auto begin, auto end) { return Int(std::max_element(begin, end) - begin); };
  auto first_min = [](auto begin, auto end) { return Int(std::min_element(begin, end) - begin); };
  for (Int a : values)
    for (Int b : values) {
      std::array<Int, 2> v2{a, b};
      ASSERT_EQ(MaxI(a, b), first_max(v2.begin(), v2.end()));
      ASSERT_EQ(MinI(a, b), first_min(v2.begin(), v2.end()));
      for (Int c : values) {
        std::array<Int, 3> v3{a, b, c};
        ASSERT_EQ(MaxI(a, b, c), first_max(v3.begin(), v3.end())) << a << b << c;
        ASSERT_EQ(MinI(a, b, c), first_min(v3.begin(), v3.end())) << a << b << c;
        for (Int d : values) {
          std::array<Int, 4> v4{a, b, c, d};
          ASSERT_EQ(MaxI(a, b, c, d), first_max(v4.begin(), v4.end())) << a << b << c << d;
          ASSERT_EQ(MinI(a, b, c, d), first_min(v4.begin(), v4.end())) << a << b << c << d;
          // The Int results were checked just above, so they can serve as the reference for the
          // floating-point calls.
          ASSERT_EQ(MaxI(Dbl(a), Dbl(b), Dbl(c), Dbl(d)), MaxI(a, b, c, d));
          ASSERT_EQ(MinI(Flt(a), Flt(b), Flt(c), Flt(d)), MinI(a, b, c, d));
        }
      }
    }
}
