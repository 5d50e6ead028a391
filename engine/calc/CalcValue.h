#pragma once
// CalcValue: the engine's tagged number, a 64-bit integer, a double or a 2-, 3- or 4-component
// double vector, or no value at all. The number reader (TextValue.h) reads into it and
// the expression calculator (calc/Calculator.h) computes with it.
//
// The calculator's operator and function handlers share one contract: they read their
// arguments, write the result (type and value) into the first one and return true; an argument
// type they do not accept makes them write the type-error text into CalcError and return false.
#include <type_traits>

#include "base/Types.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "string/Str.h"

namespace XN {
enum CVAL_TYPE : Int {
  CVAL_NONE = 0,
  CVAL_INT = 1,
  CVAL_REAL = 2,
  CVAL_VEC2 = 3,
  CVAL_VEC = 4,
  CVAL_VEC4 = 5,
};

// Conversions of reals to integers toward zero that are defined for every double: a NaN gives
// 0 and a value beyond the type's range its nearest end.
Int CalcTruncInt(Dbl x);
Long CalcTruncLong(Dbl x);
ULong CalcTruncULong(Dbl x);  // a negative value wraps as its Long would
// Half away from zero: x + 0.5 for x >= 0, x - 0.5 below, then toward zero.
Int CalcRoundInt(Dbl x);
Long CalcRoundLong(Dbl x);

struct CalcValue {
  Int type = CVAL_NONE;
  union {
    Long i;  // CVAL_INT
    Dbl r;   // CVAL_REAL
    VecD2 vec2;
    VecD vec;
    VecD4 vec4;
  };

  CalcValue() : i(0) {}

  CalcValue &setNone() {
    type = CVAL_NONE;
    return *this;
  }
  CalcValue &setInt(Long value) {
    type = CVAL_INT;
    i = value;
    return *this;
  }
  CalcValue &setReal(Dbl value) {
    type = CVAL_REAL;
    r = value;
    return *this;
  }
  CalcValue &set(const VecD2 &v) {
    type = CVAL_VEC2;
    vec2 = v;
    return *this;
  }
  CalcValue &set(const VecD &v) {
    type = CVAL_VEC;
    vec = v;
    return *this;
  }
  CalcValue &set(const VecD4 &v) {
    type = CVAL_VEC4;
    vec4 = v;
    return *this;
  }

  Bool scalar() const { return type == CVAL_INT || type == CVAL_REAL; }
  Bool vector() const { return type >= CVAL_VEC2 && type <= CVAL_VEC4; }

  // Integers: an Int takes the low 32 bits, a real is rounded half away from zero, a vector
  // gives its x. The unsigned forms add 0.5 to a real and truncate. No value gives 0.
  Int asInt() const;
  UInt asUInt() const;
  Long asLong() const;
  ULong asULong() const;
  // The integer converted, the real itself, a vector's x; 0 for no value.
  Flt asFlt() const { return Flt(asDbl()); }
  Dbl asDbl() const;
  // A scalar v gives (v, v, ...); a vector is cut or padded with zeros; no value gives zero.
  VecD2 asVecD2() const;
  VecD asVecD() const;
  VecD4 asVecD4() const;
  Vec2 asVec2() const { return Vec2(asVecD2()); }
  Vec asVec() const { return Vec(asVecD()); }
  Vec4 asVec4() const {
    VecD4 v = asVecD4();
    return Vec4(Flt(v.x), Flt(v.y), Flt(v.z), Flt(v.w));
  }
  // Each component as asInt converts it: an Int's low 32 bits, reals rounded.
  VecI2 asVecI2() const;
  VecI asVecI() const;
  VecI4 asVecI4() const;

  // An Int in decimal, a real by TextDbl and a vector by its asText, with the precision (the
  // largest Int means 9 decimals); no value gives the empty text.
  Str asText(Int precision = 2147483647) const;
  // "Int", "Real", "Vec2", "Vec" or "Vec4"; null for no value.
  CChar8 *typeName() const;

  // The unary minus: an Int negated with wrapping, every real component's sign flipped; false
  // (without a message) for no value.
  Bool negate();
};

// The message of the calculator's last failure on this thread, at most 127 characters and a
// terminating 0 (longer messages are cut); empty when the failure had no message.
extern thread_local Char CalcError[128];

// CalcError becomes text, cut to 127 characters.
void SetCalcError(CChar *text);
void SetCalcError(CChar8 *text);

// CalcError becomes name, "(", the type names of the values joined by ", ", and ")" (an empty
// piece for a value of no type), cut to 127 characters. Return false.
Bool CalcTypeError1(const Str &name, const CalcValue &a);
Bool CalcTypeError2(const Str &name, const CalcValue &a, const CalcValue &b);
Bool CalcTypeError3(const Str &name, const CalcValue &a, const CalcValue &b, const CalcValue &c);
Bool CalcTypeError4(const Str &name, const CalcValue &a, const CalcValue &b, const CalcValue &c, const CalcValue &d);

// Applies f to the active vector of v (VecD2, VecD or VecD4); nothing for a scalar.
template <typename F> void CalcVector(CalcValue &v, F &&f) {
  switch (v.type) {
    case CVAL_VEC2: f(v.vec2); break;
    case CVAL_VEC: f(v.vec); break;
    case CVAL_VEC4: f(v.vec4); break;
  }
}
// Every component c of v's vector becomes f(c).
template <typename F> void CalcEachComponent(CalcValue &v, F &&f) {
  CalcVector(v, [&f](auto &vec) { vec = VecTraits<std::remove_cvref_t<decltype(vec)>>::map(f, vec); });
}
// Every component c of a's vector becomes f(c, d) with d the same component of b, which must
// hold a vector of the same type.
template <typename F> void CalcEachComponent(CalcValue &a, const CalcValue &b, F &&f) {
  switch (a.type) {
    case CVAL_VEC2: a.vec2 = VecTraits<VecD2>::map(f, a.vec2, b.vec2); break;
    case CVAL_VEC: a.vec = VecTraits<VecD>::map(f, a.vec, b.vec); break;
    case CVAL_VEC4: a.vec4 = VecTraits<VecD4>::map(f, a.vec4, b.vec4); break;
  }
}
}  // namespace XN
