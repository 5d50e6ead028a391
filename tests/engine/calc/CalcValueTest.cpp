/*
 * Checks CalcValue on its own, without the parser: conversions to whole numbers, reals and
 * vectors, the text form, negation, and the helpers that write type errors into CalcError.
 * Conversions have no failure result: a value without a type gives zeros, an Int too wide for the
 * target loses its high bits, and a Real too large for it stops at the end of the range. The last
 * test uses threads because the error text is kept per thread.
 */
#include "calc/CalcValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "CalcTesting.h"

using namespace XN;

namespace {
// These helpers chain a setter onto a temporary and return the result by value, so nothing refers
// to the temporary once the expression ends.
CalcValue IntValue(Long i) { return CalcValue().setInt(i); }
CalcValue RealValue(Dbl r) { return CalcValue().setReal(r); }
// The type of v selects the overload of set, so VecD2, VecD and VecD4 give the three vector types.
template <typename V> CalcValue VecValue(const V &v) { return CalcValue().set(v); }
}  // namespace

TEST(CalcValue, IntegerConversions) {
  // This is 2^32 + 5, so the 32-bit conversions drop the high bit and leave 5, while asLong keeps
  // the whole number.
  CalcValue big = IntValue(0x100000005ll);
  EXPECT_EQ(big.asInt(), 5);  // the low 32 bits
  EXPECT_EQ(big.asUInt(), 5u);
  EXPECT_EQ(big.asLong(), 0x100000005ll);
  // All bits of -1 are set, which reads as 2^32 - 1 or 2^64 - 1 when unsigned.
  EXPECT_EQ(IntValue(-1).asUInt(), 4294967295u);
  EXPECT_EQ(IntValue(-1).asULong(), 18446744073709551615ull);

  EXPECT_EQ(RealValue(2.5).asInt(), 3);  // half away from zero
  EXPECT_EQ(RealValue(-2.5).asInt(), -3);
  EXPECT_EQ(RealValue(2.4999).asLong(), 2);
  EXPECT_EQ(RealValue(-2.5).asLong(), -3);
  EXPECT_EQ(RealValue(2.5).asUInt(), 3u);  // x + 0.5 truncated
  EXPECT_EQ(RealValue(2.4).asUInt(), 2u);
  // 1e19 is above the largest Long but fits a ULong, so this fails if the conversion goes through
  // Long.
  EXPECT_EQ(RealValue(1e19).asULong(), 10000000000000000000ull);
  EXPECT_EQ(VecValue(VecD2(1.5, 9)).asInt(), 2);  // a vector's x
  EXPECT_EQ(VecValue(VecD(-1.5, 9, 9)).asLong(), -2);
  EXPECT_EQ(VecValue(VecD4(7.5, 9, 9, 9)).asUInt(), 8u);
  EXPECT_EQ(CalcValue().asInt(), 0);
  EXPECT_EQ(CalcValue().asULong(), 0u);

  // Reals beyond the range give its nearest end, NaN gives 0.
  EXPECT_EQ(RealValue(1e300).asInt(), std::numeric_limits<XN::Int>::max());
  // A plain C++ cast of a real outside the target's range is undefined, so these ends depend on
  // the range being handled before any cast.
  EXPECT_EQ(RealValue(-1e300).asLong(), std::numeric_limits<Long>::min());
  EXPECT_EQ(RealValue(1e300).asULong(), std::numeric_limits<ULong>::max());
  EXPECT_EQ(RealValue(std::nan("")).asInt(), 0);
  // Adding the half gives -2.5 + 0.5 = -2, which wraps to 2^64 - 2; asLong rounds the same real to
  // -3.
  EXPECT_EQ(RealValue(-2.5).asULong(), ULong(-2));  // a negative real wraps as its Long would
}

TEST(CalcValue, RealAndVectorConversions) {
  EXPECT_EQ(IntValue(-3).asDbl(), -3.0);
  EXPECT_EQ(IntValue(3).asFlt(), 3.0f);
  EXPECT_EQ(RealValue(0.1).asFlt(), 0.1f);
  EXPECT_EQ(VecValue(VecD(4, 5, 6)).asDbl(), 4.0);
  EXPECT_EQ(CalcValue().asDbl(), 0.0);

  // A number fills all components. Going from one vector size to another, extra components are
  // dropped and new ones are 0, never a copy of x.
  EXPECT_EQ(IntValue(2).asVecD4(), VecD4(2, 2, 2, 2));
  EXPECT_EQ(RealValue(0.5).asVecD(), VecD(0.5, 0.5, 0.5));
  EXPECT_EQ(VecValue(VecD2(1, 2)).asVecD(), VecD(1, 2, 0));
  EXPECT_EQ(VecValue(VecD2(1, 2)).asVecD4(), VecD4(1, 2, 0, 0));
  EXPECT_EQ(VecValue(VecD(1, 2, 3)).asVecD2(), VecD2(1, 2));
  EXPECT_EQ(VecValue(VecD(1, 2, 3)).asVecD4(), VecD4(1, 2, 3, 0));
  EXPECT_EQ(VecValue(VecD4(1, 2, 3, 4)).asVecD(), VecD(1, 2, 3));
  EXPECT_EQ(CalcValue().asVecD2(), VecD2(0, 0));
  EXPECT_EQ(VecValue(VecD(1, 2, 3)).asVec(), Vec(1, 2, 3));
  EXPECT_EQ(RealValue(0.1).asVec2(), Vec2(0.1f, 0.1f));
  EXPECT_EQ(VecValue(VecD4(1, 2, 3, 4)).asVec4(), Vec4(1, 2, 3, 4));

  VecI4 i4 = IntValue(0x100000007ll).asVecI4();  // the low 32 bits, four times
  EXPECT_TRUE(i4.x == 7 && i4.y == 7 && i4.z == 7 && i4.w == 7);
  // Each component is rounded by itself, half away from zero, so 1.5 and -1.5 give 2 and -2.
  VecI2 i2 = VecValue(VecD2(1.5, -1.5)).asVecI2();
  EXPECT_TRUE(i2.x == 2 && i2.y == -2);
  VecI i3 = VecValue(VecD2(1.5, -1.5)).asVecI();
  EXPECT_TRUE(i3.x == 2 && i3.y == -2 && i3.z == 0);
  VecI4 r4 = RealValue(2.5).asVecI4();
  EXPECT_TRUE(r4.x == 3 && r4.w == 3);
  VecI none = CalcValue().asVecI();
  EXPECT_TRUE(none.x == 0 && none.y == 0 && none.z == 0);
}

TEST(CalcValue, TextAndTypeNames) {
  EXPECT_EQ(Narrow(IntValue(-5).asText()), "-5");
  EXPECT_EQ(Narrow(IntValue(std::numeric_limits<Long>::min()).asText()), "-9223372036854775808");
  // A positive count keeps trailing zeros, unlike the -9 that Describe passes to drop them.
  EXPECT_EQ(Narrow(RealValue(1.5).asText()), "1.500000000");  // 9 decimals by default
  EXPECT_EQ(Narrow(RealValue(1.5).asText(2)), "1.50");
  EXPECT_EQ(Narrow(VecValue(VecD2(1, 2)).asText()), "1.000000000, 2.000000000");
  EXPECT_EQ(Narrow(VecValue(VecD(1, 2, 3)).asText(1)), "1.0, 2.0, 3.0");
  EXPECT_EQ(Narrow(VecValue(VecD4(1, 2, 3, 4)).asText(0)), "1, 2, 3, 4");
  EXPECT_EQ(Narrow(CalcValue().asText()), "");

  EXPECT_STREQ(IntValue(1).typeName(), "Int");
  EXPECT_STREQ(RealValue(1).typeName(), "Real");
  EXPECT_STREQ(VecValue(VecD2(0, 0)).typeName(), "Vec2");
  EXPECT_STREQ(VecValue(VecD(0, 0, 0)).typeName(), "Vec");
  EXPECT_STREQ(VecValue(VecD4(0, 0, 0, 0)).typeName(), "Vec4");
  // The name is a null pointer here and not an empty text, so code that builds a string from it
  // has to check the type first, as Describe does.
  EXPECT_EQ(CalcValue().typeName(), nullptr);
}

TEST(CalcValue, Negate) {
  // The positive counterpart, 2^63, does not fit a Long.
  CalcValue v = IntValue(std::numeric_limits<Long>::min());
  EXPECT_TRUE(v.negate());
  EXPECT_EQ(v.i, std::numeric_limits<Long>::min());  // wraps onto itself
  v = RealValue(0);
  EXPECT_TRUE(v.negate());
  // -0.0 == 0.0 holds in C++, so the sign bit is the way to see that zero was negated.
  EXPECT_TRUE(std::signbit(v.r));
  v = VecValue(VecD(1, -2, 0));
  EXPECT_TRUE(v.negate());
  EXPECT_EQ(v.vec, VecD(-1, 2, -0.0));
  v = CalcValue();
  EXPECT_FALSE(v.negate());
}

TEST(CalcValue, TypeErrorTexts) {
  // Cleared first so that text left by an earlier test cannot satisfy the checks.
  CalcError[0] = 0;
  // The helpers return false, which lets a handler return their result as its own failure.
  EXPECT_FALSE(CalcTypeError1(Str("Sqrt"), VecValue(VecD2(0, 0))));
  EXPECT_EQ(Narrow(CalcError), "Sqrt(Vec2)");
  EXPECT_FALSE(CalcTypeError2(Str("%"), RealValue(1), IntValue(1)));
  EXPECT_EQ(Narrow(CalcError), "%(Real, Int)");
  EXPECT_FALSE(CalcTypeError3(Str("Lerp"), VecValue(VecD(0, 0, 0)), VecValue(VecD2(0, 0)), RealValue(1)));
  EXPECT_EQ(Narrow(CalcError), "Lerp(Vec, Vec2, Real)");
  EXPECT_FALSE(CalcTypeError4(Str("F"), IntValue(1), CalcValue(), VecValue(VecD4(0, 0, 0, 0)), RealValue(0)));
  EXPECT_EQ(Narrow(CalcError), "F(Int, , Vec4, Real)");  // no value has no name

  // The name alone exceeds the limit, so the "(Int)" after it is cut off entirely.
  std::string name(200, 'n');
  EXPECT_FALSE(CalcTypeError1(Str(name.c_str()), IntValue(1)));
  EXPECT_EQ(Narrow(CalcError), name.substr(0, 127));  // cut to 127 characters
}

// Each thread keeps its own message.
TEST(CalcValueThreaded, ErrorTextPerThread) {
  SetCalcError("main");
  // Each worker writes its own element and the main thread reads them after join, so no lock is
  // needed.
  std::string seen[2];
  std::thread workers[2];
  for (int t = 0; t < 2; t++)
    workers[t] = std::thread([t, &seen] {
      EXPECT_EQ(CalcError[0], 0);  // a new thread starts with an empty text
      // Many rounds give the two workers a chance to overlap; with a shared buffer one could then
      // pick up the other's text.
      for (int k = 0; k < 1000; k++) CalcTypeError1(Str(t ? "One" : "Two"), CalcValue().setInt(k));
      // The text has to be copied inside the worker, since its CalcError ends with the thread.
      seen[t] = Narrow(CalcError);
    });
  for (std::thread &w : workers) w.join();
  EXPECT_EQ(seen[0], "Two(Int)");
  EXPECT_EQ(seen[1], "One(Int)");
  // The main thread's message must have survived all the writes of the workers.
  EXPECT_EQ(Narrow(CalcError), "main");
}
