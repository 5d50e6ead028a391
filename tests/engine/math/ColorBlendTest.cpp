/*
 * Checks blending one colour over another, in byte and float form, plus the additive variant.
 * Colours are not premultiplied: channels are weighted by alpha and divided by the resulting
 * alpha, so the cases centre on a zero alpha on either side or on both.
 */
#include "math/ColorBlend.h"

#include <gtest/gtest.h>

#include "engine/math/ColorTesting.h"

using namespace XN;
using XNTest::SameColor;

// The top covers 128/255 and leaves the base 127/255, so red ends at 127 and blue at 128; over an
// opaque base the alpha stays 255.
TEST(ColorBlend, HalfTransparentBlueOverRed) {
  // d = 65025, base weighs 32639/65535.
  EXPECT_TRUE(SameColor(Blend(Color(255, 0, 0, 255), Color(0, 0, 255, 128)), 127, 0, 128, 255));
}

// With a resulting alpha of 0 there is nothing to divide by, and the hidden colours of both inputs
// are dropped.
TEST(ColorBlend, TransparentOverTransparentStaysEmpty) {
  EXPECT_TRUE(SameColor(Blend(Color(0, 0, 0, 0), Color(200, 100, 50, 0)), 0, 0, 0, 0));
  EXPECT_TRUE(SameColor(Blend(Color(90, 80, 70, 0), Color(200, 100, 50, 0)), 0, 0, 0, 0));
}

TEST(ColorBlend, OpaqueTopCoversAnyBase) {
  for (Int v = 0; v < 256; v++) {
    Color base(Byte(v), Byte(255 - v), Byte(v * 7), Byte(v));
    Color top(Byte(v * 3), Byte(v / 3), Byte(255 - v / 2), 255);
    ASSERT_TRUE(SameColor(Blend(base, top), top.r, top.g, top.b, 255)) << v;
  }
}

TEST(ColorBlend, TransparentTopKeepsAnyVisibleBase) {
  // Starts at 1, since a base with alpha 0 loses its colour and becomes all zero.
  for (Int a = 1; a < 256; a++) {
    Color base(10, 200, 77, Byte(a));
    ASSERT_TRUE(SameColor(Blend(base, Color(255, 255, 255, 0)), base)) << a;
  }
}

TEST(ColorBlend, TopOverTransparentBaseKeepsTop) {
  EXPECT_TRUE(SameColor(Blend(Color(255, 255, 255, 0), Color(10, 20, 30, 40)), 10, 20, 30, 40));
}

TEST(ColorBlend, FloatForm) {
  Vec4 r = Blend(Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 0.5f));
  EXPECT_FLOAT_EQ(r.x, 0.5f);
  EXPECT_FLOAT_EQ(r.z, 0.5f);
  EXPECT_FLOAT_EQ(r.w, 1);
  // Top over a transparent base keeps the top's colour; both transparent give zero.
  EXPECT_EQ(Blend(Vec4(1, 1, 1, 0), Vec4(0.2f, 0.4f, 0.6f, 0.5f)), Vec4(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_EQ(Blend(Vec4(1, 1, 1, 0), Vec4(1, 1, 1, 0)), Vec4(0, 0, 0, 0));
  // Half over half: w = 0.75, the base weighs 0.25/0.75.
  r = Blend(Vec4(0, 0, 0, 0.5f), Vec4(1, 1, 1, 0.5f));
  EXPECT_FLOAT_EQ(r.x, 2.0f / 3);
  EXPECT_FLOAT_EQ(r.w, 0.75f);
}

TEST(ColorBlend, AdditiveBlend) {
  Vec4 r = AdditiveBlend(Vec4(1, 0, 0, 0.5f), Vec4(0, 1, 0, 0.5f));
  EXPECT_FLOAT_EQ(r.w, 0.75f);
  // Both colours count with their full alpha, 0.5 over w = 0.75. Blend would cut the base's share
  // to 0.25 / 0.75.
  EXPECT_FLOAT_EQ(r.x, 0.5f / 0.75f);
  EXPECT_FLOAT_EQ(r.y, 0.5f / 0.75f);
  EXPECT_EQ(AdditiveBlend(Vec4(1, 1, 1, 0), Vec4(1, 1, 1, 0)), Vec4(0, 0, 0, 0));  // w 0: no division
}
