#pragma once
// Vectors compared component by component within a tolerance, for the geometry tests; what
// names the value in the failure message.
#include <gtest/gtest.h>

#include "math/Vec.h"

namespace XNTest {
inline void ExpectVecClose(const XN::Vec &a, const XN::Vec &b, const char *what, XN::Flt eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}
}  // namespace XNTest
