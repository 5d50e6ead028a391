#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "math/HalfConvert.h"

using namespace XN;

TEST(HalfConvert, EveryHalfConvertsAsItsLayoutSays) {
  for (UInt bits = 0; bits < 65536; bits++) {
    Half h{UShort(bits)};
    Flt f = F32From16(h);
    UInt sign = bits >> 15, exponent = (bits >> 10) & 31, mantissa = bits & 0x3FF;
    ASSERT_EQ(std::signbit(f), sign != 0) << bits;
    if (exponent == 0) {  // zeros and subnormals become a signed zero
      ASSERT_EQ(f, 0) << bits;
      ASSERT_EQ(F16From32(f).data, bits & 0x8000) << bits;
    } else if (exponent == 31) {
      ASSERT_EQ(std::isinf(f), mantissa == 0) << bits;
      ASSERT_EQ(std::isnan(f), mantissa != 0) << bits;
      ASSERT_EQ(F16From32(f).data, bits) << bits;  // NaN payloads survive too
    } else {
      Flt expected = std::ldexp(1 + mantissa / 1024.0f, Int(exponent) - 15);
      ASSERT_EQ(f, sign ? -expected : expected) << bits;
      ASSERT_EQ(F16From32(f).data, bits) << bits;
    }
  }
}

TEST(HalfConvert, FloatsNarrowByTruncation) {
  EXPECT_EQ(F32From16(Half{0x3C00}), 1.0f);
  EXPECT_TRUE(std::isinf(F32From16(Half{0x7C00})));
  EXPECT_EQ(F32From16(Half{0x0001}), 0);
  EXPECT_EQ(F16From32(1.0f).data, 0x3C00);
  EXPECT_EQ(F16From32(-2.0f).data, 0xC000);
  EXPECT_EQ(F16From32(1e-5f).data, 0);  // below 2^-14
  EXPECT_EQ(F16From32(-1e-5f).data, 0x8000);
  EXPECT_EQ(F16From32(65535.0f).data, 0x7BFF);  // 65504: the mantissa is cut, not rounded
  EXPECT_EQ(F16From32(std::nextafter(1.0009765625f, 0.0f)).data, 0x3C00);  // just below 1 + 2^-10
  EXPECT_EQ(F16From32(65536.0f).data, 0x7C00);
  EXPECT_EQ(F16From32(-INFINITY).data, 0xFC00);
  EXPECT_EQ(F16From32(std::ldexp(1.0f, -14)).data, 0x0400);  // the smallest normal half
  // Finite magnitudes from 65536 up keep their top mantissa bits under the all-ones exponent.
  EXPECT_EQ(F16From32(98304.0f).data, 0x7E00);
}
