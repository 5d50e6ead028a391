/*
 * Checks the operators by evaluating expressions and comparing the printed type and value, or the
 * error, with a table. The tables cover arithmetic, bits and shifts, comparisons and logic, and
 * "!", each mixing accepted operand types with refused ones or with edge values. The last test
 * calls some handlers without the parser and shows their contract: the result replaces the first
 * operand, the return value says whether the types fit, and a refusal leaves its message in
 * CalcError.
 */
#include "calc/CalcOperators.h"

#include <gtest/gtest.h>

#include "CalcTesting.h"

using namespace XN;

TEST(CalcOperators, Arithmetic) {
  // Two Ints stay Int under "+", "-" and "*", and one Real makes the result Real, whereas "/" and
  // "**" give a Real even for 6 / 2. A scalar is applied to each component of a vector, but two
  // vectors must have the same size. The remainder takes the sign of the left operand, so -7 % 2
  // is -1. A zero divisor and the lowest value % -1 are undefined for the C++ operator, so their
  // result of 0 has to come from the handler.
  const CalcCase cases[] = {
      {"3 + 4", "Int 7"},
      {"3 + 4.5", "Real 7.5"},
      {"3 - 4", "Int -1"},
      {"3 * 4", "Int 12"},
      {"3 * 4.0", "Real 12"},
      {"(1 << 62) * 2", "Int -9223372036854775808"},  // wraps
      {"(1 << 63) - 1", "Int 9223372036854775807"},
      {"-(1 << 63)", "Int -9223372036854775808"},
      {"Vec2(1, 2) + 1", "Vec2 2, 3"},
      {"10 - Vec2(1, 2)", "Vec2 9, 8"},
      {"1 - Vec2(2, 3)", "Vec2 -1, -2"},  // the scalar on the left stays on the left
      {"Vec(1, 2, 3) - 1", "Vec 0, 1, 2"},
      {"2 * Vec4(1, 2, 3, 4)", "Vec4 2, 4, 6, 8"},
      {"Vec2(1, 2) * Vec2(3, 4)", "Vec2 3, 8"},
      {"Vec(1, 2, 3) + Vec(1, 1, 1)", "Vec 2, 3, 4"},
      {"Vec2(1, 2) + Vec(1, 2, 3)", "error: +(Vec2, Vec)"},
      {"Vec4(1, 2, 3, 4) - Vec(1, 2, 3)", "error: -(Vec4, Vec)"},
      {"Vec(1, 2, 3) * Vec2(1, 2)", "error: *(Vec, Vec2)"},
      {"7 / 2", "Real 3.5"},
      {"6 / 2", "Real 3"},
      {"1 / 0", "Real Inf"},
      {"-1 / 0", "Real -Inf"},
      {"0 / 0.0", "Real NaN"},
      {"12 / Vec(1, 2, 3)", "Vec 12, 6, 4"},
      {"Vec2(1, 2) / 4", "Vec2 0.25, 0.5"},
      {"Vec(3, 6, 9) / 3", "Vec 1, 2, 3"},
      {"Vec4(2, 4, 6, 8) / 2", "Vec4 1, 2, 3, 4"},
      {"Vec(2, 4, 6) / Vec(1, 2, 3)", "Vec 2, 2, 2"},
      {"Vec2(1, 2) / Vec4(1, 2, 3, 4)", "error: /(Vec2, Vec4)"},
      {"7 % 2", "Int 1"},
      {"-7 % 2", "Int -1"},
      {"7 % -2", "Int 1"},
      {"5 % 0", "Int 0"},
      {"(1 << 63) % -1", "Int 0"},
      {"2.5 % 2", "error: %(Real, Int)"},
      {"2 % Vec2(1, 1)", "error: %(Int, Vec2)"},
      {"2 ** 3", "Real 8"},
      {"2 ** -1", "Real 0.5"},
      {"2 ** Vec2(1, 1)", "error: **(Int, Vec2)"},
  };
  for (const CalcCase &c : cases) EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

TEST(CalcOperators, BitsAndShifts) {
  // A C++ shift of a 64-bit value by 64 or more is undefined, so these rows fix what such counts
  // give: a left shift leaves 0, and a right shift leaves copies of the sign bit, -1 for -1 and 0
  // for 8. Reals are refused even when whole, as in 3 & 1.0.
  const CalcCase cases[] = {
      {"6 & 3", "Int 2"},
      {"6 | 3", "Int 7"},
      {"6 ^ 3", "Int 5"},
      {"~0", "Int -1"},
      {"~1", "Int -2"},
      {"3 & 1.0", "error: &(Int, Real)"},
      {"1.0 | 3", "error: |(Real, Int)"},
      {"Vec2(1, 1) ^ 1", "error: ^(Vec2, Int)"},
      {"~1.0", "error: ~(Real)"},
      {"~Vec2(1, 2)", "error: ~(Vec2)"},
      {"1 << 3", "Int 8"},
      {"1 << 64", "Int 0"},
      {"1 << 63", "Int -9223372036854775808"},
      {"-8 >> 1", "Int -4"},
      {"-1 >> 64", "Int -1"},
      {"8 >> 64", "Int 0"},
      {"1 << 256", "Int 1"},  // only the count's low 8 bits
      {"1 << -1", "Int 0"},   // the low 8 bits of -1 are 255
      {"1 << 1.0", "error: <<(Int, Real)"},
      {"1.0 >> 1", "error: >>(Real, Int)"},
  };
  for (const CalcCase &c : cases) EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

TEST(CalcOperators, ComparisonsAndLogic) {
  // Results are Int 0 or 1 whatever the operand types. Vectors of one size can be tested for
  // equality but have no order. For the logical operators a number other than zero counts as true,
  // so 1 ^^ 2 is 0: both sides are true although the numbers differ.
  const CalcCase cases[] = {
      {"2 > 1.5", "Int 1"},
      {"2 < 1.5", "Int 0"},
      {"3 == 3.0", "Int 1"},
      {"3 != 4", "Int 1"},
      {"3 >= 3", "Int 1"},
      {"2 <= 1", "Int 0"},
      {"-1 < 0", "Int 1"},
      {"0 / 0.0 == 0 / 0.0", "Int 0"},  // NaN equals nothing
      {"Vec(1, 2, 3) == Vec(1, 2, 3)", "Int 1"},
      {"Vec(1, 2, 3) != Vec(1, 2, 3)", "Int 0"},
      {"Vec2(1, 2) != Vec2(1, 3)", "Int 1"},
      {"Vec4(1, 2, 3, 4) == Vec4(1, 2, 3, 5)", "Int 0"},
      {"Vec(1, 2, 3) < Vec(2, 3, 4)", "error: <(Vec, Vec)"},
      {"Vec(1, 2, 3) == Vec2(1, 2)", "error: ==(Vec, Vec2)"},
      {"Vec2(1, 2) == 1", "error: ==(Vec2, Int)"},
      {"1 >= Vec2(1, 2)", "error: >=(Int, Vec2)"},
      {"0.5 && 2", "Int 1"},
      {"0 && 1", "Int 0"},
      {"0 || 0.5", "Int 1"},
      {"0 || 0", "Int 0"},
      {"0 ^^ 0.0", "Int 0"},
      {"1 ^^ 0", "Int 1"},
      {"1 ^^ 2", "Int 0"},
      {"1 && Vec2(1, 1)", "error: &&(Int, Vec2)"},
      {"Vec(1, 1, 1) || 0", "error: ||(Vec, Int)"},
      {"Vec4(1, 1, 1, 1) ^^ 0", "error: ^^(Vec4, Int)"},
  };
  for (const CalcCase &c : cases) EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

TEST(CalcOperators, Not) {
  // The operand keeps its type. On numbers "!" is the logical not, and NaN gives 0 because it does
  // not equal zero. On vectors it scales to length 1: Vec2(3, 4) has length 5 and becomes 0.6,
  // 0.8. The zero vector stays zero, where a plain division by its length would give NaN.
  const CalcCase cases[] = {
      {"!0", "Int 1"},
      {"!5", "Int 0"},
      {"!0.0", "Real 1"},
      {"!2.5", "Real 0"},
      {"!(0 / 0.0)", "Real 0"},
      {"!Vec(0, 2, 0)", "Vec 0, 1, 0"},
      {"!Vec(0, 0, 0)", "Vec 0, 0, 0"},
      {"!Vec2(3, 4)", "Vec2 0.6, 0.8"},
      {"!Vec4(0, 0, 0, 2)", "Vec4 0, 0, 0, 1"},
  };
  for (const CalcCase &c : cases) EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

TEST(CalcOperators, HandlersDirectly) {
  // The first operand doubles as the result, so it has to be set again before each further call.
  CalcValue a, b;
  a.setInt(7);
  b.setInt(2);
  EXPECT_TRUE(CalcSub(a, b));
  EXPECT_EQ(Describe(a), "Int 5");
  a.setNone();
  EXPECT_FALSE(CalcAdd(a, b));
  EXPECT_EQ(Narrow(CalcError), "+(, Int)");
  // The refused operand must still be without a type, not half converted.
  EXPECT_EQ(a.type, CVAL_NONE);
  a.setReal(1);
  EXPECT_FALSE(CalcBitNot(a));
  EXPECT_EQ(Narrow(CalcError), "~(Real)");
  a.setNone();
  EXPECT_FALSE(CalcNot(a));
  EXPECT_EQ(Narrow(CalcError), "!()");
}
