/*
 * Checks Calculate from text to result: number and name reading, priorities, variables, failures
 * and the front ends that return plain types. Two outcomes are kept apart throughout. Text that
 * cannot be read, or operands that are refused, make Calculate fail, usually with a message in
 * CalcError, while text that reads but does not reduce to one value succeeds with no type. The
 * front ends hide this difference and return zero in both cases.
 */
#include "calc/Calculator.h"

#include <gtest/gtest.h>

#include <string>

#include "CalcTesting.h"
#include "base/Variant.h"
#include "memory/Memc.h"

using namespace XN;

TEST(Calculator, ReadingAndPriorities) {
  // The priorities differ from those of C++. In 1 << 2 & 3 the "&" goes first, 2 & 3 = 2 and 1 <<
  // 2 = 4, where C++ would get 0. Equal priorities group to the left, so 2 ** 3 ** 2 is 8 ** 2 =
  // 64 and not 512. A sign belongs to its operand, so -2 ** 2 is 4 and not -4.
  const CalcCase cases[] = {
      {"", "none"},
      {"   ", "none"},
      {"1+2*3", "Int 7"},
      {"(1+2)*3", "Int 9"},
      {"1 << 2 & 3", "Int 4"},  // "&" binds tighter than "<<"
      {"1 & 3 == 1", "Int 1"},
      {"1 + 2 << 1", "Int 6"},
      {"2 ** 0.5", "Real 1.414213562"},
      {"2 ** 3 ** 2", "Real 64"},  // to the left
      {"8 / 4 / 2", "Real 1"},
      {"10 - 2 - 3", "Int 5"},
      {"PI", "Real 3.141592654"},
      {"pi", "Real 3.141592654"},
      {"E * 1", "Real 2.718281828"},
      {"sqrt(4)", "Real 2"},
      {"SQRT(4)", "Real 2"},
      {"2 + 3 =", "Int 5"},  // a single "=" is ignored
      {"1 <<= 2", "Int 4"},
      {"1 === 1", "Int 1"},
      {"-2 ** 2", "Real 4"},
      {"2 * -3", "Int -6"},
      {"2 - -3", "Int 5"},
      {"-(1)", "Int -1"},
      {"+(2)", "Int 2"},
      {"((((7))))", "Int 7"},
      {"~1 + 2", "Int 0"},
      {"!0 + 1", "Int 2"},
      {"Min(1 + 2, -3)", "Int -3"},
      {"Max(Min(4, 9), 2) * 2", "Int 8"},
      {"1.0e5", "Real 100000"},
      {".5 + .25", "Real 0.75"},
      {"0x10 + 0b11", "Int 19"},
      // Expressions that read but leave more than one node.
      {"1 2", "none"},
      {"Sin 1", "none"},
      {"(1, 2)", "none"},
      {"3 +", "none"},
      {"1.5.2", "none"},  // the numbers 1.5 and .2 side by side
      {"Vec(1, 2)", "none"},  // too few arguments: the call never applies
      {"Sin", "none"},
      {",", "none"},
      {")(", "none"},
  };
  for (const CalcCase &c : cases) EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

TEST(Calculator, ExactResults) {
  CalcValue v;
  // Describe rounds to 9 decimals, so the doubles are compared directly here. ASSERT_TRUE stops
  // the test before a failed result is read.
  ASSERT_TRUE(Calculate(v, Str("2 ** 0.5")));
  EXPECT_EQ(v.type, CVAL_REAL);
  EXPECT_EQ(v.r, 1.4142135623730951);
  ASSERT_TRUE(Calculate(v, Str("Pi")));
  EXPECT_EQ(v.r, 3.141592653589793);
  ASSERT_TRUE(Calculate(v, Str("e")));
  EXPECT_EQ(v.r, 2.718281828459045);
  // Both numbers round to the same double, 2^63, so a comparison of doubles would give 0.
  ASSERT_TRUE(Calculate(v, Str("9223372036854775807 > 9223372036854775806")));  // as Longs, not doubles
  EXPECT_EQ(v.i, 1);
}

TEST(Calculator, Failures) {
  // Long messages are cut to 127 characters.
  std::string name200(200, 'q'), rest199 = "#" + std::string(199, '1');
  // The "error: " comes from Evaluate and does not count towards the 127 characters. The table
  // below stores bare pointers into these strings, so they have to outlive its loop.
  std::string name_cut = "error: " + name200.substr(0, 127), rest_cut = "error: " + rest199.substr(0, 127);
  // An unknown name reports that name alone, while a character that cannot be read reports the
  // whole rest of the text from there on, as in "? 2 : 3".
  const CalcCase cases[] = {
      {"2 # 3", "error: # 3"},
      {"foo + 1", "error: foo"},
      {"1 + $", "error: $"},
      {"1 ? 2 : 3", "error: ? 2 : 3"},
      {"1\t+ 2", "error: \t+ 2"},  // only the space is white space
      {"1\n", "error: \n"},
      {"[1]", "error: [1]"},
      {"\"1\"", "error: \"1\""},
      {"a;b", "error: a"},   // the name fails first
      {"0x", "error: "},      // a number TextValue cannot read: no message
      {"0b2", "error: "},
      {"1 + 0x", "error: "},
      {"Len(5)", "error: Length(Int)"},
      {"!Vec2(1, 2) + Vec(1, 2, 3)", "error: +(Vec2, Vec)"},
      {name200.c_str(), name_cut.c_str()},
      {rest199.c_str(), rest_cut.c_str()},
  };
  for (const CalcCase &c : cases) EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
}

TEST(Calculator, NameLength) {
  Memc<CalcVar> vars;
  // 255 characters is the longest name that can be read; one more fails even before the name is
  // looked up.
  std::string name255(255, 'v');
  CalcVar &var = vars.New();
  var.name = name255.c_str();
  var.value.setInt(3);
  EXPECT_EQ(Evaluate((name255 + " * 2").c_str(), vars), "Int 6");  // read whole
  std::string name256(256, 'v');
  // The old text shows that the message really was emptied. It also tells the two failures apart,
  // since an unknown name would have left its first 127 characters.
  SetCalcError("stale");
  EXPECT_EQ(Evaluate(name256.c_str(), vars), "error: ");  // empty message
}

TEST(Calculator, Variables) {
  Memc<CalcVar> vars;
  auto add = [&](const char *name, const CalcValue &value) {
    CalcVar &v = vars.New();
    v.name = name;
    v.value = value;
  };
  // The order of these calls matters: "x" and "X" are one name to the lookup, and the later value
  // 2 must be found.
  add("x", CalcValue().setInt(1));
  add("X", CalcValue().setInt(2));  // the last of one name wins, names match in any case
  add("pos.y", CalcValue().set(VecD(1, 2, 3)));
  add("Sqrt", CalcValue().setInt(9));  // hidden by the function
  add("pi", CalcValue().setInt(9));    // hidden by the constant
  add("nothing", CalcValue());
  add("hälfte", CalcValue().setReal(0.5));
  EXPECT_EQ(Evaluate("x", vars), "Int 2");
  // The dot is part of the variable's name and does not pick a component, so the whole vector is
  // doubled.
  EXPECT_EQ(Evaluate("pos.y * x", vars), "Vec 2, 4, 6");
  EXPECT_EQ(Evaluate("Sqrt", vars), "none");
  EXPECT_EQ(Evaluate("pi", vars), "Real 3.141592654");
  EXPECT_EQ(Evaluate("hälfte + 1", vars), "Real 1.5");
  EXPECT_EQ(Evaluate("nothing", vars), "none");
  // A value without a type may be the final result, as in the line above, but operators refuse it.
  EXPECT_EQ(Evaluate("!nothing", vars), "error: !()");
  EXPECT_EQ(Evaluate("nothing + 1", vars), "error: +(, Int)");
  // A sign on no value writes the message of "-" and goes on.
  EXPECT_EQ(Evaluate("-nothing", vars), "none");
  // Calculate succeeded, yet the text is there. It has to be read before the next Evaluate, which
  // starts by clearing it.
  EXPECT_EQ(Narrow(CalcError), "-()");
  EXPECT_EQ(Evaluate("y", vars), "error: y");
}

TEST(Calculator, FrontEnds) {
  EXPECT_EQ(CalculateI(Str("2.5")), 3);
  EXPECT_EQ(CalculateI(Str("-2.5")), -3);
  // The parentheses give 2^32 + 5, whose low 32 bits are 5. In the next line the shift is by 32 |
  // 5 = 37, which leaves those bits 0.
  EXPECT_EQ(CalculateI(Str("(1 << 32) | 5")), 5);  // the low 32 bits
  EXPECT_EQ(CalculateI(Str("1 << 32 | 5")), 0);    // "|" first: 1 << 37
  EXPECT_EQ(CalculateI(Str("Vec2(1.5, 9)")), 2);
  EXPECT_EQ(CalculateL(Str("1 << 40")), 1099511627776);
  EXPECT_EQ(CalculateL(Str("Vec(-1.5, 0, 0)")), -2);
  EXPECT_EQ(CalculateF(Str("0.1")), 0.1f);
  EXPECT_EQ(CalculateF(Str("Vec4(4, 3, 2, 1)")), 4.0f);
  EXPECT_EQ(CalculateD(Str("7 / 2")), 3.5);
  // Empty text and an unknown name both give 0.0, so a caller who must tell them apart has to use
  // Calculate.
  EXPECT_EQ(CalculateD(Str("")), 0.0);
  EXPECT_EQ(CalculateD(Str("foo")), 0.0);
  EXPECT_EQ(CalculateVD2(Str("3")), VecD2(3, 3));
  EXPECT_EQ(CalculateVD2(Str("Vec(1, 2, 3)")), VecD2(1, 2));
  EXPECT_EQ(CalculateVD(Str("Vec2(1, 2)")), VecD(1, 2, 0));
  EXPECT_EQ(CalculateVD(Str("Vec4(1, 2, 3, 4)")), VecD(1, 2, 3));
  EXPECT_EQ(CalculateVD(Str("0.5")), VecD(0.5, 0.5, 0.5));
  EXPECT_EQ(CalculateVD4(Str("Vec(1, 2, 3)")), VecD4(1, 2, 3, 0));
  EXPECT_EQ(CalculateVD4(Str("Vec2(1, 2)")), VecD4(1, 2, 0, 0));
  EXPECT_EQ(CalculateVD4(Str("1 +")), VecD4(0, 0, 0, 0));
}

TEST(Calculator, StartsWithEmptyError) {
  SetCalcError("old");
  CalcValue v;
  EXPECT_TRUE(Calculate(v, Str("1")));
  EXPECT_EQ(CalcError[0], 0);
  // v still holds the Int from the call before, so the type check below shows that empty text
  // resets it.
  EXPECT_TRUE(Calculate(v, Str()));  // a text without storage reads as empty
  EXPECT_EQ(v.type, CVAL_NONE);
}

// Without a decimal point the exponent is read as part of the number just in editor builds.
// Elsewhere reading stops after the 1 in "1e5", and e5 is then an unknown name. With a point, as
// in 1.0e5, both builds agree. In hexadecimal the exponent is a power of two: 0x1.8 is 1.5, and p1
// doubles it to 3.
TEST(CalculatorVariants, ExponentLiterals) {
  EXPECT_EQ(Evaluate("1e5"), EditorBuild() ? "Real 100000" : "error: e5");
  EXPECT_EQ(Evaluate("2e3 + 1"), EditorBuild() ? "Real 2001" : "error: e3");
  EXPECT_EQ(Evaluate("0x1.8p1"), EditorBuild() ? "Real 3" : "error: p1");
  EXPECT_EQ(Evaluate("1.0e5"), "Real 100000");
  EXPECT_EQ(Evaluate("2 * 1.5e-1"), "Real 0.3");
}
