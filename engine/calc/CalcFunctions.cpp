/*
 * Implements the calculator's named functions and the table that pairs each name with an argument
 * count and a handler. A handler overwrites its first argument with the result and gives true;
 * when the types don't fit, it leaves that argument alone and returns what the type-error call
 * gives. Many handlers only pass a lambda or a named rule to a shared helper that checks the
 * types: Reals for scalars only, RealOrEach for a scalar or each vector component, EachPair for
 * two vectors of one type. Some treat Ints in a branch of their own to keep the result whole.
 */
#include "calc/CalcFunctions.h"

#include <cmath>

#include "math/Angles.h"
#include "calc/CalcOperators.h"
#include "math/Easing.h"
#include "math/Rounding.h"
#include "math/ScalarMath.h"
#include "math/VecGeometry.h"

namespace XN {
// The type-error text of name with the types of all the arguments.
template <typename... B> static Bool TypeError(CChar8 *name, const CalcValue &a, const B &...b) {
  // The number of extra arguments picks the branch at compile time, so only the call that fits it
  // is compiled.
  if constexpr (sizeof...(B) == 0) return CalcTypeError1(name, a);
  else if constexpr (sizeof...(B) == 1) return CalcTypeError2(name, a, b...);
  else if constexpr (sizeof...(B) == 2) return CalcTypeError3(name, a, b...);
  else return CalcTypeError4(name, a, b...);
}

// Scalars only: a becomes the Real f of all the arguments as doubles.
template <typename F, typename... B> static Bool Reals(CChar8 *name, F f, CalcValue &a, const B &...b) {
  // With no further arguments the fold over the empty pack is true, so one-argument functions
  // share this check. Ints are accepted, yet the result is a Real.
  if (!a.scalar() || !(b.scalar() && ...)) return TypeError(name, a, b...);
  a.setReal(f(a.asDbl(), b.asDbl()...));
  return true;
}
// f computed in Flt: the arguments rounded to Flt, the result widened.
template <typename F> static auto InFlt(F f) {
  return [f](auto... x) { return Dbl(f(Flt(x)...)); };
}
// A scalar gives the Real f(x), a vector f of every component.
template <typename F> static Bool RealOrEach(CChar8 *name, F f, CalcValue &x) {
  // Ints land here too and come out as Reals; a function that keeps them whole, such as CalcAbs or
  // CalcSqr, handles CVAL_INT before calling.
  if (x.scalar()) x.setReal(f(x.asDbl()));
  else if (x.vector()) CalcEachComponent(x, f);
  else return TypeError(name, x);
  return true;
}
// Two vectors of the same type: a's components become f of each pair.
template <typename F> static Bool EachPair(CalcValue &a, const CalcValue &b, F f) {
  // Reports nothing itself: the caller turns false into an error under its own name. A Vec2 paired
  // with a Vec is a mismatch, and so is a scalar paired with a vector.
  if (!a.vector() || a.type != b.type) return false;
  CalcEachComponent(a, b, f);
  return true;
}
// f of the active vector of v (VecD2, VecD or VecD4) as a Real.
template <typename F> static Bool VectorReal(CChar8 *name, F f, CalcValue &v) {
  if (!v.vector()) return TypeError(name, v);
  Dbl result = 0;
  // The vector is passed twice, so one helper serves both a function of one vector and a product
  // such as Dot(p, q), which then gives the squared length.
  CalcVector(v, [&](const auto &vec) { result = f(vec, vec); });
  v.setReal(result);
  return true;
}

Bool CalcAbs(CalcValue &x) {
  if (x.type == CVAL_INT) {
    // Negated as unsigned, because negating the smallest Long as signed would overflow; that value
    // comes back unchanged.
    if (x.i < 0) x.i = Long(0 - ULong(x.i));
    return true;
  }
  return RealOrEach("Abs", [](Dbl c) { return std::fabs(c); }, x);
}
Bool CalcSign(CalcValue &x) {
  // NaN fails both tests and gives 0. An Int and a Real both end as an Int, while a vector keeps
  // its type with components -1, 0 or 1.
  auto sign = [](auto c) { return c > 0 ? 1 : c < 0 ? -1 : 0; };
  if (x.type == CVAL_INT) x.setInt(sign(x.i));
  else if (x.type == CVAL_REAL) x.setInt(sign(x.r));
  else if (x.vector()) CalcEachComponent(x, [&](Dbl c) { return Dbl(sign(c)); });
  else return TypeError("Sign", x);
  return true;
}
Bool CalcSat(CalcValue &x) {
  if (x.type == CVAL_INT) {
    x.i = x.i > 0;
    return true;
  }
  // NaN fails both comparisons and passes through as it is.
  return RealOrEach("Sat", [](Dbl c) { return c >= 1 ? 1 : c <= 0 ? 0 : c; }, x);
}

// Two Ints by their Long order, other scalars as doubles, vectors of one size in Flt.
template <typename F> static Bool Extreme(CChar8 *name, F pick, CalcValue &a, const CalcValue &b) {
  // Min(3, 4) stays the Int 3, but Min(3, 2.5) compares doubles and gives the Real 2.5; Max(3,
  // 2.5) likewise gives 3 as a Real.
  if (a.type == CVAL_INT && b.type == CVAL_INT) a.i = pick(a.i, b.i);
  else if (a.scalar() && b.scalar()) a.setReal(pick(a.asDbl(), b.asDbl()));
  else if (!EachPair(a, b, [&](Dbl c, Dbl d) { return Dbl(pick(Flt(c), Flt(d))); })) return TypeError(name, a, b);
  return true;
}
Bool CalcMin(CalcValue &a, const CalcValue &b) {
  // When either value is NaN the test fails and q is taken, so Min(NaN, 1) gives 1 and Min(1, NaN)
  // gives NaN. CalcMax follows the same pattern.
  return Extreme("Min", [](auto p, auto q) { return p < q ? p : q; }, a, b);
}
Bool CalcMax(CalcValue &a, const CalcValue &b) {
  return Extreme("Max", [](auto p, auto q) { return p > q ? p : q; }, a, b);
}
Bool CalcAvg(CalcValue &a, const CalcValue &b) {
  auto avg = [](Dbl p, Dbl q) { return (p + q) * 0.5; };
  // Two Ints average to a Real as well: 1 and 2 give 1.5.
  if (a.scalar() && b.scalar()) a.setReal(avg(a.asDbl(), b.asDbl()));
  else if (!EachPair(a, b, avg)) return TypeError("Avg", a, b);
  return true;
}

// The rules that make a real whole: each gives a double whose truncation toward zero is the
// result (so rounding adds or subtracts the half and leaves the truncation to the conversion).
static Dbl TruncRule(Dbl x) { return x; }
// Halves go away from zero: 2.5 becomes 3.0 and truncates to 3, -2.5 becomes -3.0 and truncates to
// -3.
static Dbl RoundRule(Dbl x) { return x >= 0 ? x + 0.5 : x - 0.5; }
static Dbl FloorRule(Dbl x) { return std::floor(x); }
static Dbl CeilRule(Dbl x) { return std::ceil(x); }

// An Int stays, a Real becomes a Long, vector components pass through an Int.
static Bool Whole(CChar8 *name, Dbl (*rule)(Dbl), CalcValue &x) {
  if (x.type == CVAL_REAL) x.setInt(CalcTruncLong(rule(x.r)));
  else if (x.vector()) CalcEachComponent(x, [rule](Dbl c) { return Dbl(CalcTruncInt(rule(c))); });
  else if (x.type != CVAL_INT) return TypeError(name, x);
  return true;
}
Bool CalcTrunc(CalcValue &x) { return Whole("Trunc", TruncRule, x); }
Bool CalcRound(CalcValue &x) { return Whole("Round", RoundRule, x); }
Bool CalcFloor(CalcValue &x) { return Whole("Floor", FloorRule, x); }
Bool CalcCeil(CalcValue &x) { return Whole("Ceil", CeilRule, x); }

// A vector component has its floor subtracted, so -0.25 gives 0.75; a Real goes through Frac
// instead.
Bool CalcFrac(CalcValue &x) {
  if (x.type == CVAL_INT) x.i = 0;
  else if (x.type == CVAL_REAL) x.r = Frac(x.r);
  else if (x.vector()) CalcEachComponent(x, InFlt([](Flt c) { return c - std::floor(c); }));
  else return TypeError("Frac", x);
  return true;
}

// Counts the steps in x, makes the count whole and multiplies back. 7 with step 5 is 1.4 steps, so
// Trunc, Round and Floor give 5 and Ceil gives 10; for -7, Trunc gives -5 and Floor -10. The count
// passes through CalcTruncInt even for a Real, where Whole uses CalcTruncLong, and the result is a
// Real even for two Ints.
static Bool Align(CChar8 *name, Dbl (*rule)(Dbl), CalcValue &x, const CalcValue &step) {
  return Reals(name, [rule](Dbl v, Dbl s) { return CalcTruncInt(rule(v / s)) * s; }, x, step);
}
Bool CalcAlignTrunc(CalcValue &x, const CalcValue &step) { return Align("AlignTrunc", TruncRule, x, step); }
Bool CalcAlignRound(CalcValue &x, const CalcValue &step) { return Align("AlignRound", RoundRule, x, step); }
Bool CalcAlignFloor(CalcValue &x, const CalcValue &step) { return Align("AlignFloor", FloorRule, x, step); }
Bool CalcAlignCeil(CalcValue &x, const CalcValue &step) { return Align("AlignCeil", CeilRule, x, step); }

// From here to CalcAngle the handlers go through Reals, so a vector is a type error rather than
// being worked on component by component.
Bool CalcLn(CalcValue &x) {
  return Reals("Ln", [](Dbl v) { return Ln(v); }, x);
}
Bool CalcLog2(CalcValue &x) {
  return Reals("Log2", [](Dbl v) { return Log2(v); }, x);
}
Bool CalcLog(CalcValue &x, const CalcValue &base) {
  return Reals("Log", [](Dbl v, Dbl b) { return Log(v, b); }, x, base);
}
Bool CalcSin(CalcValue &x) {
  return Reals("Sin", [](Dbl v) { return Sin(v); }, x);
}
Bool CalcCos(CalcValue &x) {
  return Reals("Cos", [](Dbl v) { return Cos(v); }, x);
}
Bool CalcTan(CalcValue &x) {
  return Reals("Tan", [](Dbl v) { return Tan(v); }, x);
}
Bool CalcCtg(CalcValue &x) {
  return Reals("Ctg", [](Dbl v) { return Ctg(v); }, x);
}
Bool CalcAcos(CalcValue &x) {
  return Reals("Acos", [](Dbl v) { return Acos(v); }, x);
}
Bool CalcAsin(CalcValue &x) {
  return Reals("Asin", [](Dbl v) { return Asin(v); }, x);
}
Bool CalcAtan(CalcValue &x) {
  return Reals("Atan", [](Dbl v) { return Atan(v); }, x);
}
Bool CalcDegToRad(CalcValue &x) {
  // 180 gives about 3.14159, and CalcRadToDeg takes that back to 180.
  return Reals("DegToRad", [](Dbl v) { return v * 0.017453292519943295; }, x);
}
Bool CalcRadToDeg(CalcValue &x) {
  return Reals("RadToDeg", [](Dbl v) { return v * 57.29577951308232; }, x);
}
Bool CalcAngle(CalcValue &x, const CalcValue &y) {
  // x comes first and y second, the reverse of the argument order of std::atan2.
  return Reals("Angle", [](Dbl px, Dbl py) { return Angle(VecD2(px, py)); }, x, y);
}

Bool CalcSqr(CalcValue &x) {
  if (x.type == CVAL_INT) {
    // Multiplied as unsigned, so an overflow wraps instead of being undefined. Signs still come
    // out right: -3 gives 9, and in CalcCube -2 gives -8.
    x.i = Long(ULong(x.i) * ULong(x.i));
    return true;
  }
  return RealOrEach("Sqr", [](Dbl c) { return c * c; }, x);
}
Bool CalcCube(CalcValue &x) {
  if (x.type == CVAL_INT) {
    x.i = Long(ULong(x.i) * ULong(x.i) * ULong(x.i));
    return true;
  }
  return RealOrEach("Cube", [](Dbl c) { return c * (c * c); }, x);
}
Bool CalcSqrt(CalcValue &x) {
  // There is no Int branch here or in CalcCbrt, so an Int argument comes out as a Real.
  return RealOrEach("Sqrt", [](Dbl c) { return SqrtS(c); }, x);
}
Bool CalcCbrt(CalcValue &x) {
  return RealOrEach("Cbrt", [](Dbl c) { return Cbrt(c); }, x);
}

Bool CalcPinch(CalcValue &x, const CalcValue &pinch) { return Reals("Pinch", InFlt(Pinch), x, pinch); }
Bool CalcSmoothSqr(CalcValue &x) { return Reals("SmoothSqr", InFlt(SmoothSqr), x); }
Bool CalcSmoothCube(CalcValue &x) { return Reals("SmoothCube", InFlt(SmoothCube), x); }
Bool CalcSmoothCube2(CalcValue &x) { return Reals("SmoothCube2", InFlt(SmoothCube2), x); }
Bool CalcSmoothSextic(CalcValue &x) { return Reals("SmoothSextic", InFlt(SmoothSextic), x); }
Bool CalcSmoothSin(CalcValue &x) { return Reals("SmoothSin", InFlt(SmoothSin), x); }
Bool CalcSmoothPow(CalcValue &x, const CalcValue &pow) { return Reals("SmoothPow", InFlt(SmoothPow), x, pow); }
Bool CalcSmoothPinch(CalcValue &x, const CalcValue &pinch) { return Reals("SmoothPinch", InFlt(SmoothPinch), x, pinch); }

// Scalars only: a becomes the vector of all the arguments as doubles.
template <typename V, typename... B> static Bool MakeVector(CChar8 *name, CalcValue &a, const B &...b) {
  // Each component must be a scalar: Vec4 can't be built from two Vec2 values. All the arguments
  // are read before set replaces a.
  if (!a.scalar() || !(b.scalar() && ...)) return TypeError(name, a, b...);
  a.set(V(a.asDbl(), b.asDbl()...));
  return true;
}
Bool CalcVec2(CalcValue &x, const CalcValue &y) { return MakeVector<VecD2>("Vec2", x, y); }
Bool CalcVec(CalcValue &x, const CalcValue &y, const CalcValue &z) { return MakeVector<VecD>("Vec", x, y, z); }
Bool CalcVec4(CalcValue &x, const CalcValue &y, const CalcValue &z, const CalcValue &w) {
  return MakeVector<VecD4>("Vec4", x, y, z, w);
}

Bool CalcLength(CalcValue &v) {
  return VectorReal("Length", [](const auto &p, const auto &) { return p.length(); }, v);
}
Bool CalcLength2(CalcValue &v) {
  return VectorReal("Length2", [](const auto &p, const auto &q) { return Dot(p, q); }, v);
}
Bool CalcDot(CalcValue &a, const CalcValue &b) {
  // With the types known to be equal, the switch on a.type reads the same member of both values.
  if (!a.vector() || a.type != b.type) return TypeError("Dot", a, b);
  Dbl dot = 0;
  switch (a.type) {
    case CVAL_VEC2: dot = Dot(a.vec2, b.vec2); break;
    case CVAL_VEC: dot = Dot(a.vec, b.vec); break;
    case CVAL_VEC4: dot = Dot(a.vec4, b.vec4); break;
  }
  a.setReal(dot);
  return true;
}
Bool CalcCross(CalcValue &a, const CalcValue &b) {
  // Defined for the three-component type alone; two vectors of two or four components are a type
  // error.
  if (a.type != CVAL_VEC || b.type != CVAL_VEC) return TypeError("Cross", a, b);
  a.vec = Cross(a.vec, b.vec);
  return true;
}
Bool CalcPerp(CalcValue &v) {
  if (v.type == CVAL_VEC2) v.vec2 = Perp(v.vec2);
  else if (v.type == CVAL_VEC) v.vec = Perp(v.vec);
  else return TypeError("Perp", v);
  return true;
}

Bool CalcLerp(CalcValue &from, const CalcValue &to, const CalcValue &s) {
  auto lerp = [t = s.asDbl()](Dbl f, Dbl e) { return (e - f) * t + f; };
  if (!s.scalar()) return TypeError("Lerp", from, to, s);
  // From 10 to 20 with s 0.25 gives 2.5 + 10 = 12.5. s isn't limited to 0 to 1, so 1.5 goes on
  // past the end to 25. Vectors use the one scalar s for all components.
  if (from.scalar() && to.scalar()) from.setReal(lerp(from.asDbl(), to.asDbl()));
  else if (!EachPair(from, to, lerp)) return TypeError("Lerp", from, to, s);
  return true;
}
// The inverse of the lerp: 12.5 between 10 and 20 gives 0.25, and 25 gives 1.5. When from equals
// to, the division by zero yields an infinity or, if value is the same too, NaN.
static Dbl LerpR(Dbl from, Dbl to, Dbl value) { return (value - from) / (to - from); }
Bool CalcLerpR(CalcValue &from, const CalcValue &to, const CalcValue &value) { return Reals("LerpR", LerpR, from, to, value); }
Bool CalcLerpRS(CalcValue &from, const CalcValue &to, const CalcValue &value) {
  return Reals(
      "LerpRS",
      [](Dbl f, Dbl t, Dbl v) {
        Dbl r = LerpR(f, t, v);
        // Limits the result to 0 to 1, which also turns an infinity into 1 or 0; NaN fails both
        // tests and is returned.
        return r >= 1 ? 1 : r <= 0 ? 0 : r;
      },
      from, to, value);
}

// from + (to - from) * curve(s, parameters...), in Flt.
template <typename Curve> static auto LerpSmooth(Curve curve) {
  // Arguments after s go only to the curve. If the curve gives 0.5, going from 10 to 20 gives 15.
  // s reaches the curve without being limited here.
  return InFlt([curve](Flt from, Flt to, Flt s, auto... parameter) { return from + (to - from) * curve(s, parameter...); });
}
// Unlike CalcLerp, the smooth variants take no vectors, since Reals does their type check.
Bool CalcLerpSmoothSqr(CalcValue &from, const CalcValue &to, const CalcValue &s) {
  return Reals("LerpSmoothSqr", LerpSmooth(SmoothSqr), from, to, s);
}
Bool CalcLerpSmoothCube(CalcValue &from, const CalcValue &to, const CalcValue &s) {
  return Reals("LerpSmoothCube", LerpSmooth(SmoothCube), from, to, s);
}
Bool CalcLerpSmoothCube2(CalcValue &from, const CalcValue &to, const CalcValue &s) {
  return Reals("LerpSmoothCube2", LerpSmooth(SmoothCube2), from, to, s);
}
Bool CalcLerpSmoothSextic(CalcValue &from, const CalcValue &to, const CalcValue &s) {
  return Reals("LerpSmoothSextic", LerpSmooth(SmoothSextic), from, to, s);
}
Bool CalcLerpSmoothSin(CalcValue &from, const CalcValue &to, const CalcValue &s) {
  return Reals("LerpSmoothSin", LerpSmooth(SmoothSin), from, to, s);
}
Bool CalcLerpSmoothPow(CalcValue &from, const CalcValue &to, const CalcValue &s, const CalcValue &pow) {
  // pow, the fourth argument, reaches SmoothPow through the parameter pack of LerpSmooth, rounded
  // to Flt like the rest.
  return Reals("LerpSmoothPow", LerpSmooth(SmoothPow), from, to, s, pow);
}
Bool CalcLerpSmoothPinch(CalcValue &from, const CalcValue &to, const CalcValue &s, const CalcValue &pinch) {
  return Reals("LerpSmoothPinch", LerpSmooth(SmoothPinch), from, to, s, pinch);
}

Bool CalcScaleFactor(CalcValue &x) {
  return Reals("ScaleFactor", InFlt([](Flt v) { return ScaleFactor(v); }), x);
}
Bool CalcScaleFactorR(CalcValue &x) {
  return Reals("ScaleFactorR", InFlt([](Flt v) { return ScaleFactorR(v); }), x);
}

// The number in a row must agree with the member it fills, 3 with func3 for example, because the
// union doesn't record which handler type it holds. Len and Len2 share the handlers of Length and
// Length2, so their type errors carry the longer names. A new function needs its row here and the
// array size raised.
const CalcFunc CalcFuncs[63] = {
    {1, "Abs", {.func1 = CalcAbs}},
    {1, "Sign", {.func1 = CalcSign}},
    {1, "Sat", {.func1 = CalcSat}},
    {2, "Min", {.func2 = CalcMin}},
    {2, "Max", {.func2 = CalcMax}},
    {2, "Avg", {.func2 = CalcAvg}},
    {1, "Trunc", {.func1 = CalcTrunc}},
    {1, "Round", {.func1 = CalcRound}},
    {1, "Floor", {.func1 = CalcFloor}},
    {1, "Ceil", {.func1 = CalcCeil}},
    {1, "Frac", {.func1 = CalcFrac}},
    {2, "AlignTrunc", {.func2 = CalcAlignTrunc}},
    {2, "AlignRound", {.func2 = CalcAlignRound}},
    {2, "AlignFloor", {.func2 = CalcAlignFloor}},
    {2, "AlignCeil", {.func2 = CalcAlignCeil}},
    {1, "Ln", {.func1 = CalcLn}},
    {1, "Log2", {.func1 = CalcLog2}},
    {2, "Log", {.func2 = CalcLog}},
    {1, "Sin", {.func1 = CalcSin}},
    {1, "Cos", {.func1 = CalcCos}},
    {1, "Tan", {.func1 = CalcTan}},
    {1, "Ctg", {.func1 = CalcCtg}},
    {1, "Acos", {.func1 = CalcAcos}},
    {1, "Asin", {.func1 = CalcAsin}},
    {1, "Atan", {.func1 = CalcAtan}},
    {1, "DegToRad", {.func1 = CalcDegToRad}},
    {1, "RadToDeg", {.func1 = CalcRadToDeg}},
    {2, "Angle", {.func2 = CalcAngle}},
    {1, "Sqr", {.func1 = CalcSqr}},
    {1, "Cube", {.func1 = CalcCube}},
    {1, "Sqrt", {.func1 = CalcSqrt}},
    {1, "Cbrt", {.func1 = CalcCbrt}},
    {2, "Pow", {.func2 = CalcPow}},  // the operator's handler: its errors read "**(...)"
    {2, "Pinch", {.func2 = CalcPinch}},
    {1, "SmoothSqr", {.func1 = CalcSmoothSqr}},
    {1, "SmoothCube", {.func1 = CalcSmoothCube}},
    {1, "SmoothCube2", {.func1 = CalcSmoothCube2}},
    {1, "SmoothSextic", {.func1 = CalcSmoothSextic}},
    {1, "SmoothSin", {.func1 = CalcSmoothSin}},
    {2, "SmoothPow", {.func2 = CalcSmoothPow}},
    {2, "SmoothPinch", {.func2 = CalcSmoothPinch}},
    {2, "Vec2", {.func2 = CalcVec2}},
    {3, "Vec", {.func3 = CalcVec}},
    {4, "Vec4", {.func4 = CalcVec4}},
    {1, "Len", {.func1 = CalcLength}},
    {1, "Length", {.func1 = CalcLength}},
    {1, "Len2", {.func1 = CalcLength2}},
    {1, "Length2", {.func1 = CalcLength2}},
    {2, "Dot", {.func2 = CalcDot}},
    {2, "Cross", {.func2 = CalcCross}},
    {1, "Perp", {.func1 = CalcPerp}},
    {3, "Lerp", {.func3 = CalcLerp}},
    {3, "LerpR", {.func3 = CalcLerpR}},
    {3, "LerpRS", {.func3 = CalcLerpRS}},
    {3, "LerpSmoothSqr", {.func3 = CalcLerpSmoothSqr}},
    {3, "LerpSmoothCube", {.func3 = CalcLerpSmoothCube}},
    {3, "LerpSmoothCube2", {.func3 = CalcLerpSmoothCube2}},
    {3, "LerpSmoothSextic", {.func3 = CalcLerpSmoothSextic}},
    {3, "LerpSmoothSin", {.func3 = CalcLerpSmoothSin}},
    {4, "LerpSmoothPow", {.func4 = CalcLerpSmoothPow}},
    {4, "LerpSmoothPinch", {.func4 = CalcLerpSmoothPinch}},
    {1, "ScaleFactor", {.func1 = CalcScaleFactor}},
    {1, "ScaleFactorR", {.func1 = CalcScaleFactorR}},
};
}  // namespace XN
