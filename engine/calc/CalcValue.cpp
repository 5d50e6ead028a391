/*
 * Converts a tagged number to the plain types a caller asks for and builds the calculator's error
 * messages. Each real-to-integer conversion ends in one clamping template, with the rounding forms
 * moving the value by a half first. Scalar accessors take a vector's x through one helper, while
 * the double vector accessors widen to four components and cut the result down. The type-error
 * functions share one builder, whose text stays in a per-thread buffer until the next message on
 * that thread.
 */
#include "calc/CalcValue.h"

#include <limits>

#include "string/NumberText.h"
#include "string/TextCopy.h"

namespace XN {
thread_local Char CalcError[128];

// x truncated toward zero, clamped to the range of I; a NaN gives 0. The lowest value of I is an
// exact double, and Dbl(highest) + 1 is the power of two just above the range.
template <typename I> static I TruncClamped(Dbl x) {
  constexpr I lo = std::numeric_limits<I>::min(), hi = std::numeric_limits<I>::max();
  // Only a NaN differs from itself. It has to leave here, since it would fail both range tests
  // below and reach a cast that is undefined for it.
  if (!(x == x)) return 0;
  if (x <= Dbl(lo)) return lo;
  if (x >= Dbl(hi) + 1) return hi;
  return I(x);
}
Int CalcTruncInt(Dbl x) { return TruncClamped<Int>(x); }
Long CalcTruncLong(Dbl x) { return TruncClamped<Long>(x); }
// A negative value goes through Long so that it wraps: -1.0 becomes -1 and then
// 18446744073709551615, where the unsigned clamp would give 0.
ULong CalcTruncULong(Dbl x) { return x < 0 ? ULong(CalcTruncLong(x)) : TruncClamped<ULong>(x); }
Int CalcRoundInt(Dbl x) { return CalcTruncInt(x >= 0 ? x + 0.5 : x - 0.5); }
Long CalcRoundLong(Dbl x) { return CalcTruncLong(x >= 0 ? x + 0.5 : x - 0.5); }

// The real that the integer conversions round: the real itself or a vector's x.
static Dbl FirstReal(const CalcValue &v) {
  switch (v.type) {
    case CVAL_REAL: return v.r;
    case CVAL_VEC2: return v.vec2.x;
    case CVAL_VEC: return v.vec.x;
    case CVAL_VEC4: return v.vec4.x;
  }
  // Reached for an Int or no value; the accessors settle those two types before they call.
  return 0;
}

Int CalcValue::asInt() const { return type == CVAL_NONE ? 0 : type == CVAL_INT ? Int(UInt(ULong(i))) : CalcRoundInt(FirstReal(*this)); }
UInt CalcValue::asUInt() const {
  // The real is cut to 64 bits and then to its low 32, so 4294967297.0 gives 1, while asInt clamps
  // it to 2147483647.
  return type == CVAL_NONE ? 0 : type == CVAL_INT ? UInt(ULong(i)) : UInt(CalcTruncULong(FirstReal(*this) + 0.5));
}
Long CalcValue::asLong() const { return type == CVAL_NONE ? 0 : type == CVAL_INT ? i : CalcRoundLong(FirstReal(*this)); }
ULong CalcValue::asULong() const {
  return type == CVAL_NONE ? 0 : type == CVAL_INT ? ULong(i) : CalcTruncULong(FirstReal(*this) + 0.5);
}
Dbl CalcValue::asDbl() const { return type == CVAL_NONE ? 0 : type == CVAL_INT ? Dbl(i) : FirstReal(*this); }

VecD2 CalcValue::asVecD2() const {
  VecD4 v = asVecD4();
  return VecD2(v.x, v.y);
}
VecD CalcValue::asVecD() const {
  VecD4 v = asVecD4();
  return VecD(v.x, v.y, v.z);
}
VecD4 CalcValue::asVecD4() const {
  switch (type) {
    case CVAL_INT:
    case CVAL_REAL: {
      Dbl s = asDbl();
      return VecD4(s, s, s, s);
    }
    case CVAL_VEC2: return VecD4(vec2.x, vec2.y, 0, 0);
    case CVAL_VEC: return VecD4(vec.x, vec.y, vec.z, 0);
    case CVAL_VEC4: return vec4;
  }
  return VecD4(0, 0, 0, 0);
}

VecI2 CalcValue::asVecI2() const {
  VecI4 v = asVecI4();
  return VecI2(v.x, v.y);
}
VecI CalcValue::asVecI() const {
  VecI4 v = asVecI4();
  return VecI(v.x, v.y, v.z);
}
VecI4 CalcValue::asVecI4() const {
  if (type == CVAL_INT) {
    // An Int must not go through the doubles below: 4294967297 gives its low 32 bits here, 1, but
    // would be clamped to 2147483647 there.
    Int s = asInt();
    return VecI4(s, s, s, s);
  }
  VecD4 v = asVecD4();
  return VecI4(CalcRoundInt(v.x), CalcRoundInt(v.y), CalcRoundInt(v.z), CalcRoundInt(v.w));
}

Str CalcValue::asText(Int precision) const {
  switch (type) {
    case CVAL_INT: return TextInt(i);
    case CVAL_REAL: return TextDbl(r, precision == 2147483647 ? 9 : precision);
    case CVAL_VEC2: return vec2.asText(precision);
    case CVAL_VEC: return vec.asText(precision);
    case CVAL_VEC4: return vec4.asText(precision);
  }
  return Str();
}

CChar8 *CalcValue::typeName() const {
  switch (type) {
    case CVAL_INT: return "Int";
    case CVAL_REAL: return "Real";
    case CVAL_VEC2: return "Vec2";
    case CVAL_VEC: return "Vec";
    case CVAL_VEC4: return "Vec4";
  }
  return nullptr;
}

Bool CalcValue::negate() {
  switch (type) {
    case CVAL_NONE: return false;
    // Subtracting as unsigned keeps the smallest Long defined: it wraps to itself, where a signed
    // minus would overflow.
    case CVAL_INT: i = Long(0 - ULong(i)); break;
    case CVAL_REAL: r = -r; break;
    default: CalcEachComponent(*this, [](Dbl c) { return -c; }); break;
  }
  return true;
}

void SetCalcError(CChar *text) { Set(CalcError, text, Elms(CalcError)); }
void SetCalcError(CChar8 *text) { Set(CalcError, text, Elms(CalcError)); }

// Returns false so that a handler can report and fail in one statement. The types are read from
// the values themselves, so a handler has to call it before it overwrites its first argument.
static Bool CalcTypeError(const Str &name, std::initializer_list<const CalcValue *> values) {
  Str text = name + "(";
  Bool first = true;
  for (const CalcValue *v : values) {
    if (!first) text += ", ";
    text += v->typeName();
    first = false;
  }
  text += ")";
  SetCalcError(text);
  return false;
}
Bool CalcTypeError1(const Str &name, const CalcValue &a) { return CalcTypeError(name, {&a}); }
Bool CalcTypeError2(const Str &name, const CalcValue &a, const CalcValue &b) { return CalcTypeError(name, {&a, &b}); }
Bool CalcTypeError3(const Str &name, const CalcValue &a, const CalcValue &b, const CalcValue &c) {
  return CalcTypeError(name, {&a, &b, &c});
}
Bool CalcTypeError4(const Str &name, const CalcValue &a, const CalcValue &b, const CalcValue &c, const CalcValue &d) {
  return CalcTypeError(name, {&a, &b, &c, &d});
}
}  // namespace XN
