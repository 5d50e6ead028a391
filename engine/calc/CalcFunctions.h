#pragma once
// The calculator's built-in functions: the table that names are resolved against and the
// handler of every row. Each handler takes as many values as its row has parameters, writes the
// result into the first and returns true, or writes the type-error text (the row's name and the
// types of all the arguments, as in 'Sqrt(Vec2)' or 'Dot(Vec2, Vec)') and returns false. Domain
// errors are not failures: logarithms and powers give the IEEE results, Sqrt of a negative
// gives 0, Acos and Asin clamp.
//
// Terms: a scalar is an Int or a Real, converted to a double where a function computes in
// doubles; a vector holds doubles; componentwise functions keep the vector's type. Functions
// marked "in Flt" convert their arguments to Flt, compute in Flt and give the result as a Real.
#include "calc/CalcValue.h"

namespace XN {
struct CalcFunc {
  Byte params;  // 1 to 4
  CChar8 *name;
  union {
    Bool (*func1)(CalcValue &a);
    Bool (*func2)(CalcValue &a, const CalcValue &b);
    Bool (*func3)(CalcValue &a, const CalcValue &b, const CalcValue &c);
    Bool (*func4)(CalcValue &a, const CalcValue &b, const CalcValue &c, const CalcValue &d);
  };
};
// The 63 rows; names match without regard to case and are searched from the last row to the
// first. "Len" and "Length" share CalcLength, "Len2" and "Length2" CalcLength2, and "Pow" is the
// handler of the operator "**".
extern const CalcFunc CalcFuncs[63];

// Int: negated when negative (wrapping); Real and vectors: every sign bit cleared.
Bool CalcAbs(CalcValue &x);
// Scalars: the Int -1, 0 or 1 (NaN gives 0); vectors: componentwise -1.0, 0.0 or 1.0.
Bool CalcSign(CalcValue &x);
// Int: 1 above 0, else 0; Real and vectors: each value clamped to [0, 1].
Bool CalcSat(CalcValue &x);
// Two Ints give an Int, other scalars a Real; two vectors of one size componentwise in Flt.
Bool CalcMin(CalcValue &a, const CalcValue &b);
Bool CalcMax(CalcValue &a, const CalcValue &b);
// (a + b) * 0.5: a Real for scalars (also two Ints), componentwise for vectors of one size.
Bool CalcAvg(CalcValue &a, const CalcValue &b);
// An Int stays; a Real becomes a Long toward zero, half away from zero, down or up; a vector
// gets each component made whole the same way through a 32-bit Int.
Bool CalcTrunc(CalcValue &x);
Bool CalcRound(CalcValue &x);
Bool CalcFloor(CalcValue &x);
Bool CalcCeil(CalcValue &x);
// Int: 0; Real: x - floor(x); vectors: the same componentwise in Flt.
Bool CalcFrac(CalcValue &x);
// (x, step) scalars: the Real step times x / step made whole as a 32-bit Int by the rule named.
Bool CalcAlignTrunc(CalcValue &x, const CalcValue &step);
Bool CalcAlignRound(CalcValue &x, const CalcValue &step);
Bool CalcAlignFloor(CalcValue &x, const CalcValue &step);
Bool CalcAlignCeil(CalcValue &x, const CalcValue &step);
// Scalars to Reals: logarithms (Log of (x, base)), trigonometry in radians, Acos and Asin
// clamped, Ctg 0 where the tangent is 0, Angle the direction of the point (x, y).
Bool CalcLn(CalcValue &x);
Bool CalcLog2(CalcValue &x);
Bool CalcLog(CalcValue &x, const CalcValue &base);
Bool CalcSin(CalcValue &x);
Bool CalcCos(CalcValue &x);
Bool CalcTan(CalcValue &x);
Bool CalcCtg(CalcValue &x);
Bool CalcAcos(CalcValue &x);
Bool CalcAsin(CalcValue &x);
Bool CalcAtan(CalcValue &x);
Bool CalcDegToRad(CalcValue &x);
Bool CalcRadToDeg(CalcValue &x);
Bool CalcAngle(CalcValue &x, const CalcValue &y);
// Int: x*x and x*x*x with wrapping; Real and vectors: x*x and x*(x*x) componentwise.
Bool CalcSqr(CalcValue &x);
Bool CalcCube(CalcValue &x);
// A scalar gives a Real, a vector is taken componentwise: 0 for x <= 0, the cube root keeps the
// sign.
Bool CalcSqrt(CalcValue &x);
Bool CalcCbrt(CalcValue &x);
// Scalars to Reals in Flt: the pinch curve and the easing curves (each clamps x to [0, 1]).
Bool CalcPinch(CalcValue &x, const CalcValue &pinch);
Bool CalcSmoothSqr(CalcValue &x);
Bool CalcSmoothCube(CalcValue &x);
Bool CalcSmoothCube2(CalcValue &x);
Bool CalcSmoothSextic(CalcValue &x);
Bool CalcSmoothSin(CalcValue &x);
Bool CalcSmoothPow(CalcValue &x, const CalcValue &pow);
Bool CalcSmoothPinch(CalcValue &x, const CalcValue &pinch);
// Scalars to the vector of those components.
Bool CalcVec2(CalcValue &x, const CalcValue &y);
Bool CalcVec(CalcValue &x, const CalcValue &y, const CalcValue &z);
Bool CalcVec4(CalcValue &x, const CalcValue &y, const CalcValue &z, const CalcValue &w);
// Vectors to Reals: the length and the squared length (reported as "Length" and "Length2"),
// the dot product of two vectors of one size.
Bool CalcLength(CalcValue &v);
Bool CalcLength2(CalcValue &v);
Bool CalcDot(CalcValue &a, const CalcValue &b);
// Vec and Vec: the cross product.
Bool CalcCross(CalcValue &a, const CalcValue &b);
// Vec2: (y, -x); Vec: (0, z, -y) when y*y + z*z > x*x, else (-y, x, 0).
Bool CalcPerp(CalcValue &v);
// (to - from) * s + from for scalars (a Real) or vectors of one size (componentwise), s a
// scalar.
Bool CalcLerp(CalcValue &from, const CalcValue &to, const CalcValue &s);
// Scalars: the Real (value - from) / (to - from); LerpRS clamps it to [0, 1].
Bool CalcLerpR(CalcValue &from, const CalcValue &to, const CalcValue &value);
Bool CalcLerpRS(CalcValue &from, const CalcValue &to, const CalcValue &value);
// Scalars, in Flt: from + (to - from) * t with t the easing curve of the same name of s.
Bool CalcLerpSmoothSqr(CalcValue &from, const CalcValue &to, const CalcValue &s);
Bool CalcLerpSmoothCube(CalcValue &from, const CalcValue &to, const CalcValue &s);
Bool CalcLerpSmoothCube2(CalcValue &from, const CalcValue &to, const CalcValue &s);
Bool CalcLerpSmoothSextic(CalcValue &from, const CalcValue &to, const CalcValue &s);
Bool CalcLerpSmoothSin(CalcValue &from, const CalcValue &to, const CalcValue &s);
Bool CalcLerpSmoothPow(CalcValue &from, const CalcValue &to, const CalcValue &s, const CalcValue &pow);
Bool CalcLerpSmoothPinch(CalcValue &from, const CalcValue &to, const CalcValue &s, const CalcValue &pinch);
// Scalars, in Flt: 1 + x for x >= 0, else 1 / (1 - x); and its inverse.
Bool CalcScaleFactor(CalcValue &x);
Bool CalcScaleFactorR(CalcValue &x);
}  // namespace XN
