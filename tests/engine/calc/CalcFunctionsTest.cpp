/*
 * Calls the functions of the table CalcFuncs through whole expressions and compares type and
 * value, printed as one text, with the expected text. One test uses accepted arguments, one
 * refused arguments, and one inspects the table itself. The first two also loop over CalcFuncs, so
 * a new row fails the first test until an expression calls it by name, while the second tries it
 * with a typeless argument without further work. Since Evaluate goes through Calculate, the
 * reading of numbers, signs, operators and the constant pi takes part in the results too.
 */
#include "calc/CalcFunctions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CalcTesting.h"
#include "memory/Memc.h"
#include "string/TextCompare.h"

using namespace XN;

// Every row of the table at least once, with its result type.
TEST(CalcFunctions, EveryRow) {
  // The result type is checked along with the value: Min(1, 2) stays Int, while in Min(1, 2.5) the
  // Real makes the answer "Real 1". Reals print with at most 9 decimals, so rows such as Tan(pi /
  // 4) are compared after rounding and not bit for bit. The Lerp rows follow from the Smooth rows
  // above them: SmoothSqr(0.25) is 0.125, hence LerpSmoothSqr(0, 8, 0.25) is 8 * 0.125 = 1.
  // Arguments outside the domain give the nearest end, as in Acos(2) or LerpRS(0, 10, 20).
  const CalcCase cases[] = {
      {"Abs(-5)", "Int 5"},
      {"Abs(-2.5)", "Real 2.5"},
      {"Abs(Vec(-1, 2, -3))", "Vec 1, 2, 3"},
      {"Abs(1 << 63)", "Int -9223372036854775808"},  // wraps onto itself
      {"Sign(-0.5)", "Int -1"},
      {"Sign(7)", "Int 1"},
      {"Sign(0 / 0.0)", "Int 0"},
      {"Sign(Vec(-2, 0, 3))", "Vec -1, 0, 1"},
      {"Sat(-3)", "Int 0"},
      {"Sat(7)", "Int 1"},
      {"Sat(1.5)", "Real 1"},
      {"Sat(Vec2(-1, 0.25))", "Vec2 0, 0.25"},
      {"Min(1, 2)", "Int 1"},
      {"Min(1, 2.5)", "Real 1"},
      {"Max(Vec2(1, 5), Vec2(3, 2))", "Vec2 3, 5"},
      {"Max(-9223372036854775807, 3)", "Int 3"},
      {"Min(Vec2(0.1, 0), Vec2(1, 1))", "Vec2 0.100000001, 0"},  // componentwise in Flt
      {"Avg(1, 2)", "Real 1.5"},
      {"Avg(Vec(0, 2, 4), Vec(2, 2, 2))", "Vec 1, 2, 3"},
      {"Trunc(-1.7)", "Int -1"},
      {"Trunc(5)", "Int 5"},
      {"Trunc(Vec2(1.7, -1.7))", "Vec2 1, -1"},
      {"Round(2.5)", "Int 3"},
      {"Round(-2.5)", "Int -3"},
      {"Round(Vec2(1.5, -1.5))", "Vec2 2, -2"},
      {"Round(10000000000.4)", "Int 10000000000"},  // a Long
      {"Floor(-0.5)", "Int -1"},
      {"Floor(Vec(0.5, -0.5, 2))", "Vec 0, -1, 2"},
      {"Ceil(0.2)", "Int 1"},
      {"Ceil(Vec4(0.2, -0.2, 1, 1.5))", "Vec4 1, 0, 1, 2"},
      {"Frac(-0.25)", "Real 0.75"},
      {"Frac(7)", "Int 0"},
      {"Frac(Vec2(1.25, -0.25))", "Vec2 0.25, 0.75"},
      {"AlignTrunc(-1, 4)", "Real 0"},
      {"AlignRound(7, 4)", "Real 8"},
      {"AlignFloor(-1, 4)", "Real -4"},
      {"AlignCeil(5, 4)", "Real 8"},
      {"Ln(1)", "Real 0"},
      {"Log2(8)", "Real 3"},
      {"Log(100, 10)", "Real 2"},
      {"Sin(0)", "Real 0"},
      {"Cos(0)", "Real 1"},
      {"Tan(pi / 4)", "Real 1"},
      {"Ctg(0)", "Real 0"},
      {"Ctg(pi / 4)", "Real 1"},
      {"Acos(2)", "Real 0"},
      {"Acos(-2)", "Real 3.141592654"},
      {"Asin(-3)", "Real -1.570796327"},
      {"Asin(1)", "Real 1.570796327"},
      {"Atan(1)", "Real 0.785398163"},
      {"DegToRad(180)", "Real 3.141592654"},
      {"RadToDeg(pi)", "Real 180"},
      {"Angle(0, 1)", "Real 1.570796327"},
      {"Angle(-1, 0)", "Real 3.141592654"},
      {"Sqr(-3)", "Int 9"},
      {"Sqr(1.5)", "Real 2.25"},
      {"Sqr(Vec2(2, -3))", "Vec2 4, 9"},
      {"Sqr(1 << 32)", "Int 0"},  // wraps
      {"Cube(-2)", "Int -8"},
      {"Cube(Vec(1, 2, 3))", "Vec 1, 8, 27"},
      {"Cube(0.5)", "Real 0.125"},
      {"Sqrt(-4)", "Real 0"},
      {"Sqrt(Vec2(4, 9))", "Vec2 2, 3"},
      {"Sqrt(2.25)", "Real 1.5"},
      {"Cbrt(-8)", "Real -2"},
      {"Cbrt(Vec(27, 0, -1))", "Vec 3, 0, -1"},
      {"Pow(2, 10)", "Real 1024"},
      {"Pinch(0.5, 3)", "Real 0.75"},
      {"SmoothSqr(0.25)", "Real 0.125"},
      {"SmoothCube(0.5)", "Real 0.5"},
      {"SmoothCube(2)", "Real 1"},
      {"SmoothCube2(0.25)", "Real 0.0625"},
      {"SmoothSextic(2)", "Real 1"},
      {"SmoothSin(0.5)", "Real 0.5"},
      {"SmoothPow(0.25, 2)", "Real 0.125"},
      {"SmoothPinch(0.5, 3)", "Real 0.5"},
      {"Vec2(1, 2.5)", "Vec2 1, 2.5"},
      {"Vec(1, 2, 3)", "Vec 1, 2, 3"},
      {"Vec4(1, 2, 3, 4)", "Vec4 1, 2, 3, 4"},
      {"Len(Vec(3, 4, 0))", "Real 5"},
      {"Length(Vec2(6, 8))", "Real 10"},
      {"Len2(Vec(1, 2, 3))", "Real 14"},
      {"Length2(Vec4(1, 1, 1, 1))", "Real 4"},
      {"Dot(Vec2(1, 2), Vec2(3, 4))", "Real 11"},
      {"Dot(Vec4(1, 2, 3, 4), Vec4(1, 1, 1, 1))", "Real 10"},
      {"Cross(Vec(1, 0, 0), Vec(0, 1, 0))", "Vec 0, 0, 1"},
      {"Perp(Vec2(1, 2))", "Vec2 2, -1"},
      {"Perp(Vec(1, 0, 0))", "Vec 0, 1, 0"},
      {"Perp(Vec(0, 1, 0))", "Vec 0, 0, -1"},
      {"Lerp(Vec2(0, 0), Vec2(2, 4), 0.5)", "Vec2 1, 2"},
      {"Lerp(0, 10, 0.25)", "Real 2.5"},
      {"LerpR(0, 10, 20)", "Real 2"},
      {"LerpRS(0, 10, 20)", "Real 1"},
      {"LerpRS(0, 10, 5)", "Real 0.5"},
      {"LerpSmoothSqr(0, 8, 0.25)", "Real 1"},
      {"LerpSmoothCube(10, 20, 0.5)", "Real 15"},
      {"LerpSmoothCube2(0, 16, 0.25)", "Real 1"},
      {"LerpSmoothSextic(2, 4, 2)", "Real 4"},
      {"LerpSmoothSin(0, 10, 0.5)", "Real 5"},
      {"LerpSmoothPow(0, 8, 0.25, 2)", "Real 1"},
      {"LerpSmoothPinch(0, 10, 0.5, 3)", "Real 5"},
      {"ScaleFactor(-1)", "Real 0.5"},
      {"ScaleFactor(1)", "Real 2"},
      {"ScaleFactorR(0.5)", "Real -1"},
      {"ScaleFactorR(2)", "Real 1"},
      {"min(2, 3)", "Int 2"},
      {"MIN(2, 3)", "Int 2"},
  };
  // The set tells upper from lower case, so a row is ticked off by the spelling the table uses;
  // "min" and "MIN" become entries of their own and do not stand in for "Min".
  std::set<std::string> called;
  for (const CalcCase &c : cases) {
    EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;
    // Keeps the text before the first "(", which is the outermost function. Abs(Vec(-1, 2, -3))
    // therefore counts for Abs and not for Vec, and each function needs a case that begins with
    // its name.
    called.insert(std::string(c.expression).substr(0, std::string(c.expression).find('(')));
  }
  // EXPECT_TRUE lets the loop go on after a failure, so one run lists all rows that lack a case.
  for (const CalcFunc &f : CalcFuncs) EXPECT_TRUE(called.count(f.name)) << f.name << " is not exercised";
}

// Refused argument types name the row (or "Length"/"Length2") and all the argument types.
TEST(CalcFunctions, TypeErrors) {
  // The message comes from the first call that refuses its arguments, which need not be the
  // outermost one. In the sum of three Sqrt calls the roots themselves succeed, and the left "+"
  // then meets Vec2 and Vec and fails before the Vec4 is added.
  const CalcCase cases[] = {
      {"Len(5)", "error: Length(Int)"},
      {"Len(3)", "error: Length(Int)"},
      {"Length2(1.5)", "error: Length2(Real)"},
      {"Len2(2)", "error: Length2(Int)"},
      {"Dot(1, 2)", "error: Dot(Int, Int)"},
      {"Dot(Vec2(1, 2), Vec(1, 2, 3))", "error: Dot(Vec2, Vec)"},
      {"Sqrt(Vec2(1, 1)) + Sqrt(Vec(1, 1, 1)) + Sqrt(Vec4(1, 1, 1, 1))", "error: +(Vec2, Vec)"},
      {"Lerp(0, 10, Vec2(1, 1))", "error: Lerp(Int, Int, Vec2)"},
      {"Lerp(Vec(0, 0, 0), Vec2(1, 1), 0.5)", "error: Lerp(Vec, Vec2, Real)"},
      {"Lerp(0, Vec2(1, 1), 0.5)", "error: Lerp(Int, Vec2, Real)"},
      {"Min(1, Vec2(1, 1))", "error: Min(Int, Vec2)"},
      {"Max(Vec(1, 1, 1), Vec2(1, 1))", "error: Max(Vec, Vec2)"},
      {"Avg(Vec2(1, 1), 1)", "error: Avg(Vec2, Int)"},
      {"Sin(Vec2(1, 1))", "error: Sin(Vec2)"},
      {"Log(1, Vec(1, 1, 1))", "error: Log(Int, Vec)"},
      {"Pow(Vec2(1, 1), 2)", "error: **(Vec2, Int)"},  // the operator's handler
      {"Vec(1, 2, Vec2(1, 1))", "error: Vec(Int, Int, Vec2)"},
      {"Vec4(1, 2, 3, Vec4(1, 1, 1, 1))", "error: Vec4(Int, Int, Int, Vec4)"},
      {"Cross(Vec2(1, 0), Vec2(0, 1))", "error: Cross(Vec2, Vec2)"},
      {"Perp(Vec4(1, 0, 0, 0))", "error: Perp(Vec4)"},
      {"Perp(1)", "error: Perp(Int)"},
      {"AlignRound(Vec2(1, 1), 1)", "error: AlignRound(Vec2, Int)"},
      {"LerpSmoothPow(0, 1, 0.5, Vec2(1, 1))", "error: LerpSmoothPow(Int, Int, Real, Vec2)"},
      {"LerpSmoothPinch(Vec4(0, 0, 0, 0), 1, 0.5, 3)", "error: LerpSmoothPinch(Vec4, Int, Real, Int)"},
      {"ScaleFactor(Vec(1, 1, 1))", "error: ScaleFactor(Vec)"},
      {"Abs(Vec(1, 1, 1)) + Trunc(Vec2(1, 1))", "error: +(Vec, Vec2)"},
  };
  // Evaluate starts from an Int, so these rows also require a failed Calculate to reset the value
  // to no type.
  for (const CalcCase &c : cases) EXPECT_EQ(Evaluate(c.expression), c.expected) << c.expression;

  // A value of no type (a variable without one) is never accepted.
  Memc<CalcVar> vars;
  // Just the name is set. The value keeps the type it is created with, which adds no text to a
  // message.
  vars.New().name = "none";
  for (const CalcFunc &f : CalcFuncs) {
    // Puts the typeless variable first and fills the remaining parameters with the Int 1, so a row
    // with two parameters becomes "Min(none, 1)".
    std::string call = std::string(f.name) + "(none";
    for (int k = 1; k < f.params; k++) call += ", 1";
    call += ")";
    std::string name = f.name;
    // Rows that share a handler share its message: "Len" reports as "Length" and "Len2" as
    // "Length2", while "Pow" is refused under the operator's name. Another row with a shared
    // handler needs a line here as well.
    if (name == "Len") name = "Length";
    if (name == "Len2") name = "Length2";
    if (name == "Pow") name = "**";
    // The first argument has no type name, so nothing stands before the first comma: "Min(none,
    // 1)" must give "error: Min(, Int)".
    std::string expected = "error: " + name + "(";
    for (int k = 1; k < f.params; k++) expected += ", Int";
    expected += ")";
    EXPECT_EQ(Evaluate(call.c_str(), vars), expected) << call;
  }
}

// Names are looked up without regard to case, so two rows differing in case alone would leave it
// open which one a call means. The pair loop starts j at i + 1, which compares each pair once and
// no row with itself: 63 rows make 63 * 62 / 2 = 1953 comparisons.
TEST(CalcFunctions, Table) {
  // The count and the fixed indexes below must be changed together with the table; a row inserted
  // before index 44 shifts the "Len" rows and breaks the comparisons of their handlers.
  EXPECT_EQ(Elms(CalcFuncs), 63);
  EXPECT_EQ(CalcFuncs[0].func1, CalcAbs);
  EXPECT_EQ(CalcFuncs[44].func1, CalcFuncs[45].func1);  // "Len" and "Length"
  EXPECT_EQ(CalcFuncs[46].func1, CalcFuncs[47].func1);  // "Len2" and "Length2"
  // TypeErrors builds its calls from params, and func1 has to be set for rows of two to four
  // parameters too.
  for (const CalcFunc &f : CalcFuncs) EXPECT_TRUE(f.params >= 1 && f.params <= 4 && f.func1) << f.name;
  // No two rows share a name without regard to case.
  for (Int i = 0; i < Elms(CalcFuncs); i++)
    for (Int j = i + 1; j < Elms(CalcFuncs); j++) EXPECT_NE(Compare(CalcFuncs[i].name, CalcFuncs[j].name), 0);
}
