#pragma once
// Checks one case of a sweep given as sweep(Flt *hit_frac, V *hit_normal) -> Bool: the result,
// on a hit the fraction and the normal (within 1e-6), on a miss that neither output was written,
// and the same result with null outputs.
#include <gtest/gtest.h>

#include "engine/math/MatrixTesting.h"

namespace XNTest {
template <typename V, typename Sweep> void ExpectSweep(Sweep sweep, XN::Bool hit, XN::Flt frac, const V &normal, const V &untouched) {
  XN::Flt got_frac = -7;
  V got_normal = untouched;
  ASSERT_EQ(sweep(&got_frac, &got_normal), hit);
  if (hit) {
    EXPECT_NEAR(got_frac, frac, 1e-6f);
    EXPECT_LE(MaxDifference(got_normal, normal), 1e-6);
  } else {
    EXPECT_EQ(got_frac, -7);
    EXPECT_EQ(got_normal, untouched);
  }
  EXPECT_EQ(sweep(nullptr, nullptr), hit);
}
}  // namespace XNTest
