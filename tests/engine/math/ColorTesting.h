/*
 * Gives tests a colour comparison that returns a gtest result, so a failed EXPECT_TRUE or
 * ASSERT_TRUE prints both colours.
 */
#pragma once
// Colour expectations for tests: a Color compared with four channel values.
#include <gtest/gtest.h>

#include "math/Color.h"

namespace XNTest {
inline testing::AssertionResult SameColor(const XN::Color &c, XN::Int r, XN::Int g, XN::Int b, XN::Int a) {
  if (c.r == r && c.g == g && c.b == b && c.a == a) return testing::AssertionSuccess();
  // Channels are cast to Int because a byte would be streamed as a character, not as a number.
  return testing::AssertionFailure() << "(" << XN::Int(c.r) << ", " << XN::Int(c.g) << ", " << XN::Int(c.b) << ", " << XN::Int(c.a)
                                     << ") instead of (" << r << ", " << g << ", " << b << ", " << a << ")";
}
inline testing::AssertionResult SameColor(const XN::Color &c, const XN::Color &expected) {
  return SameColor(c, expected.r, expected.g, expected.b, expected.a);
}
}  // namespace XNTest
