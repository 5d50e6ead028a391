#pragma once
// Size expectations for image tests: an integer vector compared with three values.
#include <gtest/gtest.h>

#include "math/Vec.h"

namespace XNTest {
inline testing::AssertionResult SameSize(const XN::VecI &v, XN::Int x, XN::Int y, XN::Int z) {
  if (v.x == x && v.y == y && v.z == z) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") instead of (" << x << ", " << y << ", " << z << ")";
}
}  // namespace XNTest
