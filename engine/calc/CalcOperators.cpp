#include "calc/CalcOperators.h"

#include "math/ScalarMath.h"

namespace XN {
// Scalars and vectors combined by f in the written order: two scalars give a Real, a scalar
// and a vector the vector of the scalar with each component, two vectors of one size their
// components pairwise. False, with a unchanged, for any other pair.
template <typename F> static Bool Mixed(CalcValue &a, const CalcValue &b, F f) {
  if (a.scalar() && b.scalar()) {
    a.setReal(f(a.asDbl(), b.asDbl()));
  } else if (a.scalar() && b.vector()) {
    Dbl s = a.asDbl();
    a = b;
    CalcEachComponent(a, [&](Dbl c) { return f(s, c); });
  } else if (a.vector() && b.scalar()) {
    Dbl s = b.asDbl();
    CalcEachComponent(a, [&](Dbl c) { return f(c, s); });
  } else if (a.vector() && a.type == b.type) {
    CalcEachComponent(a, b, f);
  } else {
    return false;
  }
  return true;
}

// Int with Int by whole (on the bits as unsigned, so it wraps), everything else by Mixed.
template <typename W, typename F> static Bool Arith(CalcValue &a, const CalcValue &b, CChar8 *name, W whole, F f) {
  if (a.type == CVAL_INT && b.type == CVAL_INT) {
    a.i = Long(whole(ULong(a.i), ULong(b.i)));
    return true;
  }
  return Mixed(a, b, f) || CalcTypeError2(name, a, b);
}

Bool CalcAdd(CalcValue &a, const CalcValue &b) {
  return Arith(a, b, "+", [](ULong p, ULong q) { return p + q; }, [](Dbl p, Dbl q) { return p + q; });
}
Bool CalcSub(CalcValue &a, const CalcValue &b) {
  return Arith(a, b, "-", [](ULong p, ULong q) { return p - q; }, [](Dbl p, Dbl q) { return p - q; });
}
Bool CalcMul(CalcValue &a, const CalcValue &b) {
  return Arith(a, b, "*", [](ULong p, ULong q) { return p * q; }, [](Dbl p, Dbl q) { return p * q; });
}

Bool CalcDiv(CalcValue &a, const CalcValue &b) {
  if ((a.type == CVAL_VEC2 || a.type == CVAL_VEC) && b.scalar()) {
    Dbl inverse = 1 / b.asDbl();
    CalcEachComponent(a, [inverse](Dbl c) { return c * inverse; });
    return true;
  }
  return Mixed(a, b, [](Dbl p, Dbl q) { return p / q; }) || CalcTypeError2("/", a, b);
}

// Ints only, combined by f.
template <typename F> static Bool Ints(CalcValue &a, const CalcValue &b, CChar8 *name, F f) {
  if (a.type != CVAL_INT || b.type != CVAL_INT) return CalcTypeError2(name, a, b);
  a.i = f(a.i, b.i);
  return true;
}

// The divisor -1 gives 0 directly: the remainder is 0 for every value, and the smallest Long
// divided by -1 would overflow.
Bool CalcMod(CalcValue &a, const CalcValue &b) {
  return Ints(a, b, "%", [](Long p, Long q) { return q == 0 || q == -1 ? Long(0) : p % q; });
}
Bool CalcBitAnd(CalcValue &a, const CalcValue &b) {
  return Ints(a, b, "&", [](Long p, Long q) { return p & q; });
}
Bool CalcBitOr(CalcValue &a, const CalcValue &b) {
  return Ints(a, b, "|", [](Long p, Long q) { return p | q; });
}
Bool CalcBitXor(CalcValue &a, const CalcValue &b) {
  return Ints(a, b, "^", [](Long p, Long q) { return p ^ q; });
}
Bool CalcShl(CalcValue &a, const CalcValue &b) {
  return Ints(a, b, "<<", [](Long p, Long q) {
    Int count = Int(q & 0xFF);
    return count >= 64 ? Long(0) : Long(ULong(p) << count);
  });
}
Bool CalcShr(CalcValue &a, const CalcValue &b) {
  return Ints(a, b, ">>", [](Long p, Long q) {
    Int count = Int(q & 0xFF);
    return count >= 64 ? (p < 0 ? Long(-1) : Long(0)) : p >> count;
  });
}

Bool CalcPow(CalcValue &a, const CalcValue &b) {
  if (!a.scalar() || !b.scalar()) return CalcTypeError2("**", a, b);
  a.setReal(Pow(a.asDbl(), b.asDbl()));
  return true;
}

// The Int 1 or 0 of f: on the Longs for two Ints, on doubles for other scalars.
template <typename F> static Bool Comparison(CalcValue &a, const CalcValue &b, CChar8 *name, F f) {
  if (a.type == CVAL_INT && b.type == CVAL_INT) a.setInt(f(a.i, b.i));
  else if (a.scalar() && b.scalar()) a.setInt(f(a.asDbl(), b.asDbl()));
  else return CalcTypeError2(name, a, b);
  return true;
}
// Two vectors of the same type with every component equal (a NaN is never equal).
static Bool VectorsEqual(const CalcValue &a, const CalcValue &b) {
  switch (a.type) {
    case CVAL_VEC2: return a.vec2 == b.vec2;
    case CVAL_VEC: return a.vec == b.vec;
    case CVAL_VEC4: return a.vec4 == b.vec4;
  }
  return false;
}
Bool CalcEqual(CalcValue &a, const CalcValue &b) {
  if (a.vector() && a.type == b.type) {
    a.setInt(VectorsEqual(a, b));
    return true;
  }
  return Comparison(a, b, "==", [](auto p, auto q) { return p == q; });
}
Bool CalcNotEqual(CalcValue &a, const CalcValue &b) {
  if (a.vector() && a.type == b.type) {
    a.setInt(!VectorsEqual(a, b));
    return true;
  }
  return Comparison(a, b, "!=", [](auto p, auto q) { return p != q; });
}
Bool CalcGreater(CalcValue &a, const CalcValue &b) {
  return Comparison(a, b, ">", [](auto p, auto q) { return p > q; });
}
Bool CalcLess(CalcValue &a, const CalcValue &b) {
  return Comparison(a, b, "<", [](auto p, auto q) { return p < q; });
}
Bool CalcGreaterEq(CalcValue &a, const CalcValue &b) {
  return Comparison(a, b, ">=", [](auto p, auto q) { return p >= q; });
}
Bool CalcLessEq(CalcValue &a, const CalcValue &b) {
  return Comparison(a, b, "<=", [](auto p, auto q) { return p <= q; });
}

// The Int 1 or 0 of f on the truths of two scalars.
template <typename F> static Bool Logical(CalcValue &a, const CalcValue &b, CChar8 *name, F f) {
  if (!a.scalar() || !b.scalar()) return CalcTypeError2(name, a, b);
  auto truth = [](const CalcValue &v) { return v.type == CVAL_INT ? v.i != 0 : v.r != 0; };
  a.setInt(f(truth(a), truth(b)));
  return true;
}
Bool CalcAnd(CalcValue &a, const CalcValue &b) {
  return Logical(a, b, "&&", [](Bool p, Bool q) { return p && q; });
}
Bool CalcOr(CalcValue &a, const CalcValue &b) {
  return Logical(a, b, "||", [](Bool p, Bool q) { return p || q; });
}
Bool CalcXor(CalcValue &a, const CalcValue &b) {
  return Logical(a, b, "^^", [](Bool p, Bool q) { return p != q; });
}

Bool CalcNot(CalcValue &x) {
  switch (x.type) {
    case CVAL_NONE: return CalcTypeError1("!", x);
    case CVAL_INT: x.i = x.i == 0; break;
    case CVAL_REAL: x.r = x.r == 0 ? 1 : 0; break;
    default: CalcVector(x, [](auto &v) { v.normalize(); }); break;
  }
  return true;
}
Bool CalcBitNot(CalcValue &x) {
  if (x.type != CVAL_INT) return CalcTypeError1("~", x);
  x.i = ~x.i;
  return true;
}
}  // namespace XN
