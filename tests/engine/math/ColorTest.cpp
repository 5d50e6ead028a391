/*
 * Checks how a Color is built from float vectors, how it lies in memory and how it turns back into
 * floats. A table drives the rounding cases, including NaN, infinities and exact ties, and a loop
 * over all byte values proves that the conversion to floats and back loses nothing.
 */
#include "math/Color.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include "support/NonFinite.h"

using namespace XN;
using XNTest::NaN;

namespace {
constexpr Flt Inf = std::numeric_limits<Flt>::infinity();

void ExpectColor(const Color &c, Int r, Int g, Int b, Int a) {
  EXPECT_EQ(c.r, r);
  EXPECT_EQ(c.g, g);
  EXPECT_EQ(c.b, b);
  EXPECT_EQ(c.a, a);
}

// One conversion: x, y, z and w of the input must become r, g, b and a.
struct Rounding {
  Vec4 in;
  Int r, g, b, a;
};

// Saturate to 0..1 (NaN stays), times 255, half away from zero, NaN ends as 0.
const Rounding RoundingTable[] = {
    {Vec4(0.5f, 0.5f, 0.5f, 0.5f), 128, 128, 128, 128},  // 127.5 rounds up
    {Vec4(-3, 2, NaN, 1), 0, 255, 0, 255},
    {Vec4(-0.0f, Inf, -Inf, -NaN), 0, 255, 0, 0},
    {Vec4(0, 1, 1.0000001f, 0.99999994f), 0, 255, 255, 255},
    {Vec4(0.25f, 0.75f, 0.002f, 0.998f), 64, 191, 1, 254},  // 63.75, 191.25, 0.51, 254.49
    {Vec4(0.0019f, 1e-30f, 0.2f, 0.6f), 0, 0, 51, 153},     // 0.4845 stays 0
    // Products that are exact ties at even values: away from zero, not to even.
    {Vec4(0x1.010102p-9f, 0x1.414142p-7f, 0x1.212122p-6f, 0x1.111112p-5f), 1, 3, 5, 9},  // 0.5, 2.5, 4.5, 8.5
};
}  // namespace

TEST(Color, FromVec4RoundingTable) {
  for (const Rounding &row : RoundingTable) {
    // The checks sit in a shared helper, so without this trace a failure would not tell which row
    // it came from.
    SCOPED_TRACE(testing::Message() << row.in.x << ", " << row.in.y << ", " << row.in.z << ", " << row.in.w);
    ExpectColor(Color(row.in), row.r, row.g, row.b, row.a);
  }
}

// A three-part vector carries no alpha, so 255 is filled in; the other channels follow the same
// rules as the table, NaN to 0 and 2 to 255.
TEST(Color, FromVecHasFullAlpha) {
  ExpectColor(Color(Vec(0.5f, NaN, 2)), 128, 0, 255, 255);
  ExpectColor(Color(Vec(0, 0, 0)), 0, 0, 0, 255);
  ExpectColor(Color(Vec(-1, 0.2f, 1)), 0, 51, 255, 255);
}

TEST(Color, BytesLieRedFirst) {
  Color c(0x11, 0x22, 0x33, 0x44);
  UInt word;
  std::memcpy(&word, &c, 4);
  // Red is at the lowest address, which a little-endian machine reads as the lowest byte of the
  // word.
  EXPECT_EQ(word, 0x44332211u);
}

TEST(Color, ToFloatsUsesNearestReciprocalAndRoundTrips) {
  EXPECT_EQ(Color::byteToUnit, 0.003921569f);
  Vec4 v = Color(0, 1, 128, 255).asVec4();
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, 0.003921569f);
  // Exact equality asks for a multiplication by the constant; dividing by 255 may differ in the
  // last bit.
  EXPECT_EQ(v.z, 128 * 0.003921569f);
  EXPECT_EQ(v.w, 255 * 0.003921569f);
  Vec rgb = Color(3, 4, 5, 0).asVec();
  EXPECT_EQ(rgb.x, 3 * 0.003921569f);
  EXPECT_EQ(rgb.y, 4 * 0.003921569f);
  EXPECT_EQ(rgb.z, 5 * 0.003921569f);

  // Converting back gives every byte value unchanged, in every channel.
  for (Int i = 0; i < 256; i++) {
    Byte c = Byte(i);
    Color original(c, Byte(255 - c), c, Byte(c ^ 0x5A));
    Color back(original.asVec4());
    ExpectColor(back, original.r, original.g, original.b, original.a);
    // The three-part form drops alpha, so 255 is expected whatever the original had.
    Color back_rgb(original.asVec());
    ExpectColor(back_rgb, original.r, original.g, original.b, 255);
  }
}
