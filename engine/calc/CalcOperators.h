#pragma once
// The arithmetic of the calculator's operators. Each handler follows the contract of
// CalcValue.h: the result goes into its first argument; operand types it does not accept give
// the type-error text with the operator as the name ('+(Vec2, Vec)', '~(Real)') and false.
// No arithmetic result is a failure: integers wrap, real division by zero gives infinities or
// NaN, and an integer remainder by 0 is 0.
//
// Terms: a scalar is an Int or a Real (an Int taking part in a real operation is converted);
// a vector holds doubles; vectors combine only with vectors of the same size.
#include "calc/CalcValue.h"

namespace XN {
// "+", "-", "*": Int with Int wraps; scalars with a Real give a Real; a scalar with a vector
// gives the vector of each component combined with the scalar in the written order; vectors
// combine componentwise.
Bool CalcAdd(CalcValue &a, const CalcValue &b);
Bool CalcSub(CalcValue &a, const CalcValue &b);
Bool CalcMul(CalcValue &a, const CalcValue &b);
// "/": scalars give a Real (also two Ints: '7 / 2' is 3.5); scalar / vector divides the scalar by
// each component; a Vec2 or Vec divided by a scalar is multiplied by its reciprocal, a Vec4
// divided by it; vectors componentwise.
Bool CalcDiv(CalcValue &a, const CalcValue &b);
// "%": Ints only; the remainder of the truncating division, with the sign of a; 0 for b = 0.
Bool CalcMod(CalcValue &a, const CalcValue &b);
// "**" and the function "Pow": scalars only; the Real a to the power b.
Bool CalcPow(CalcValue &a, const CalcValue &b);
// "&", "|", "^": Ints only, bitwise on 64 bits.
Bool CalcBitAnd(CalcValue &a, const CalcValue &b);
Bool CalcBitOr(CalcValue &a, const CalcValue &b);
Bool CalcBitXor(CalcValue &a, const CalcValue &b);
// "<<", ">>": Ints only; the count is the low 8 bits of b; from 64 up "<<" gives 0 and ">>"
// all sign bits; ">>" copies the sign in.
Bool CalcShl(CalcValue &a, const CalcValue &b);
Bool CalcShr(CalcValue &a, const CalcValue &b);
// Comparisons give the Int 1 or 0: Ints as 64-bit signed, other scalars as doubles; "==" and
// "!=" also take two vectors of the same size (equal when every component is).
Bool CalcEqual(CalcValue &a, const CalcValue &b);
Bool CalcNotEqual(CalcValue &a, const CalcValue &b);
Bool CalcGreater(CalcValue &a, const CalcValue &b);
Bool CalcLess(CalcValue &a, const CalcValue &b);
Bool CalcGreaterEq(CalcValue &a, const CalcValue &b);
Bool CalcLessEq(CalcValue &a, const CalcValue &b);
// "&&", "||", "^^": scalars only, by their truth (not 0); the Int 1 or 0.
Bool CalcAnd(CalcValue &a, const CalcValue &b);
Bool CalcOr(CalcValue &a, const CalcValue &b);
Bool CalcXor(CalcValue &a, const CalcValue &b);
// "!": an Int becomes 1 for 0, else 0; a Real 1.0 for 0.0, else 0.0 (NaN too); a vector is
// normalised (a zero vector stays).
Bool CalcNot(CalcValue &x);
// "~": Ints only, every bit inverted.
Bool CalcBitNot(CalcValue &x);
}  // namespace XN
