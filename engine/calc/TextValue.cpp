/*
 * Turns the front of a text into numbers, truth values, vectors and colours, with templates shared
 * by the 8-bit and 16-bit forms. ReadStart takes spaces, sign and base prefix for both number
 * loops, ReadValue and ReadLong. ReadValue carries its sum from 32 bits to 64 bits to a double as
 * digits arrive, and the position it returns lets ReadComponents read one component after another.
 * The scalar readers convert the resulting CalcValue, while ReadLong bypasses it to keep all 64
 * bits. No state outlives a call.
 */
#include "calc/TextValue.h"

#include <cmath>

#include "base/Variant.h"
#include "string/CharHelpers.h"
#include "string/TextCompare.h"

namespace XN {
// The value of c as a digit of base, or -1.
template <typename C> static Int DigitOf(C c, Int base) {
  Int d = CharInt(Char(c));  // a negative Char8 widens to no digit
  return d < base ? d : -1;
}

// Spaces, one '-' and the base prefix, as both readers take them.
template <typename C> static const C *ReadStart(const C *text, Bool &negative, Int &base) {
  while (*text == ' ') text++;
  // The sign must touch the number: in '- 5' the space after it is no digit, so nothing is read.
  negative = *text == '-';
  if (negative) text++;
  base = 10;
  if (text[0] == '0') {
    if (text[1] == 'b' || text[1] == 'B') base = 2;
    else if (text[1] == 'x' || text[1] == 'X') base = 16;
    // Only a prefix is skipped. A plain leading zero remains as a decimal digit, so '010' is 10,
    // and '0x' alone leaves no digit and thus no value.
    if (base != 10) text += 2;
  }
  return text;
}

// The exponent after its letter: an optional sign and decimal digits; value is divided or
// multiplied by power raised to it. Returns the position after the digits.
template <typename C> static const C *ReadExponent(const C *text, Dbl &value, Dbl power) {
  Bool negative = *text == '-';
  if (*text == '-' || *text == '+') text++;
  Int exponent = 0;
  // Digits past the cap are still consumed, so the returned position lies after the whole exponent
  // while the Int cannot overflow.
  for (; *text >= '0' && *text <= '9'; text++)
    if (exponent < 100000) exponent = exponent * 10 + (*text - '0');  // far beyond any double
  if (exponent) {
    Dbl scale = std::pow(power, Dbl(exponent));
    // Dividing by a positive power keeps small scales exact: '1.5e-3' is 1.5 / 1000, whereas 0.001
    // itself has no exact double.
    value = negative ? value / scale : value * scale;
  }
  return text;
}

// The power an exponent letter raises to at this point, or 0 when c starts no exponent.
static Dbl ExponentPower(Int c, Int base, Bool allow_real, Bool fraction, Bool mantissa) {
  // A letter that is a digit of the base never starts an exponent: '0x1e3' is 483.
  if (!allow_real || !mantissa || DigitOf(c, base) >= 0) return 0;
  Bool ten = c == 'e' || c == 'E';
  if (EditorBuild()) return ten ? 10 : c == 'p' || c == 'P' ? 2 : 0;
  return ten && fraction && base == 10 ? 10 : 0;
}

// One pass in which each digit joins the fraction, the double, u64 or u32, whichever stage has
// been reached. The first '.' or an exponent letter forces the real stage; any other character, a
// second '.' included, ends the number.
template <typename C> static const C *ReadValue(const C *text, CalcValue &value, Bool allow_real) {
  value.setNone();
  if (!text) return nullptr;
  Bool negative;
  Int base;
  text = ReadStart(text, negative, base);
  // Integer digits accumulate 32 bits at a time while they surely fit, then as a double.
  const Int digits32 = base == 10 ? 9 : base == 16 ? 8 : 32, digits64 = base == 10 ? 10 : base == 16 ? 8 : 32;
  UInt u32 = 0;
  ULong u64 = 0;
  Dbl real = 0, scale = 1;
  Int digits = 0;               // integer digits read
  Bool fraction = false, real_stage = false, any = false;
  for (;; text++) {
    Int c = *text, d = DigitOf(*text, base);
    if (d >= 0) {
      any = true;
      if (fraction) {
        // Each fraction digit weighs 1/base of the one before: '.25' adds 2 * 0.1, then 5 * 0.01.
        scale /= base;
        real += d * scale;
      } else if (real_stage) {
        real = real * base + d;
      } else if (digits < digits32) {
        u32 = u32 * base + d;
      } else if (digits < digits32 + digits64) {
        // The first digit beyond u32's share moves the sum over: for '4294967296', u32 holds
        // 429496729 and the tenth digit completes the value in u64. Until then u64 is 0, so later
        // code takes it only when digits > digits32.
        if (digits == digits32) u64 = u32;
        u64 = u64 * base + d;
      } else {
        // A twentieth decimal digit could pass 2^64, so the sum goes on as a double, which may
        // round but does not wrap.
        real = Dbl(u64) * base + d;
        real_stage = true;
      }
      digits++;
    } else if (c == '.' && allow_real && !fraction) {
      if (!real_stage) real = digits > digits32 ? Dbl(u64) : Dbl(u32);
      // Setting any makes a lone '.' the real 0 rather than no value.
      fraction = real_stage = any = true;
    } else if (Dbl power = ExponentPower(c, base, allow_real, fraction, any)) {
      if (!real_stage) real = digits > digits32 ? Dbl(u64) : Dbl(u32);
      real_stage = true;
      text = ReadExponent(text + 1, real, power);
      break;
    } else {
      break;
    }
  }
  if (!any) return text;
  if (real_stage) {
    value.setReal(negative ? -real : real);
  } else {
    ULong u = digits > digits32 ? u64 : u32;
    // A negative number may reach 2^63, one more than a positive one, so the lowest Long stays an
    // integer. Negating in unsigned arithmetic avoids signed overflow there.
    if (u > ULong(0x7FFFFFFFFFFFFFFF) + negative) value.setReal(negative ? -Dbl(u) : Dbl(u));
    else value.setInt(Long(negative ? 0 - u : u));
  }
  return text;
}

CChar8 *TextValue(CChar8 *text, CalcValue &value, Bool allow_real) { return ReadValue(text, value, allow_real); }
CChar *TextValue(CChar *text, CalcValue &value, Bool allow_real) { return ReadValue(text, value, allow_real); }

template <typename C> static CalcValue ValueOf(const C *text) {
  CalcValue v;
  ReadValue(text, v, true);
  return v;
}
Int TextInt(CChar8 *text) { return ValueOf(text).asInt(); }
Int TextInt(CChar *text) { return ValueOf(text).asInt(); }
UInt TextUInt(CChar8 *text) { return ValueOf(text).asUInt(); }
UInt TextUInt(CChar *text) { return ValueOf(text).asUInt(); }
Flt TextFlt(CChar8 *text) { return ValueOf(text).asFlt(); }
Flt TextFlt(CChar *text) { return ValueOf(text).asFlt(); }
Dbl TextDbl(CChar8 *text) { return ValueOf(text).asDbl(); }
Dbl TextDbl(CChar *text) { return ValueOf(text).asDbl(); }
// The number is rounded before the test, so '0.4' is false and '0.5' true.
Bool TextBool(CChar8 *text) { return TextInt(text) || !Compare(text, "true"); }
Bool TextBool(CChar *text) { return TextInt(text) || !Compare(text, "true"); }

// Has no digit limit and no real stage: the sum wraps modulo 2^64, so an unsigned value above 2^63
// - 1 keeps its exact bits. Exponents are not read, so '1.5e3' gives 2.
template <typename C> static ULong ReadLong(const C *text) {
  if (!text) return 0;
  Bool negative;
  Int base;
  text = ReadStart(text, negative, base);
  ULong value = 0;
  for (Int d; (d = DigitOf(*text, base)) >= 0; text++) value = value * base + d;
  if (*text == '.') {
    Dbl fraction = 0, scale = 1;
    for (Int d; (d = DigitOf(*++text, base)) >= 0;) fraction += d * (scale /= base);
    // Rounds the magnitude before the sign is applied, which sends halves away from zero.
    if (fraction >= 0.5) value++;
  }
  return negative ? 0 - value : value;
}
Long TextLong(CChar8 *text) { return Long(ReadLong(text)); }
Long TextLong(CChar *text) { return Long(ReadLong(text)); }
ULong TextULong(CChar8 *text) { return ReadLong(text); }
ULong TextULong(CChar *text) { return ReadLong(text); }

// The components in order, each read after one separator character; a text that ended gives
// no value for the rest.
template <Int N, typename C> static void ReadComponents(const C *text, CalcValue (&v)[N]) {
  for (CalcValue &component : v) {
    text = ReadValue(text, component, true);
    // Steps over exactly one separator, or turns to null at the end so that the remaining
    // components get no value. A space before a comma is itself a separator: '1 , 2' reads as 1,
    // nothing, 2.
    text = text && *text ? text + 1 : nullptr;
  }
}
template <typename V, typename C, typename F> static V ReadVector(const C *text, F convert) {
  CalcValue v[VecCount<V>];
  ReadComponents(text, v);
  // The branches must be constexpr: a two-element V has neither v[2] nor a constructor for more
  // components.
  if constexpr (VecCount<V> == 2) return V(convert(v[0]), convert(v[1]));
  else if constexpr (VecCount<V> == 3) return V(convert(v[0]), convert(v[1]), convert(v[2]));
  else return V(convert(v[0]), convert(v[1]), convert(v[2]), convert(v[3]));
}
static Flt AsFlt(const CalcValue &v) { return v.asFlt(); }
static Int AsInt(const CalcValue &v) { return v.asInt(); }
static Byte AsByte(const CalcValue &v) { return Byte(v.asInt()); }

Vec2 TextVec2(CChar8 *text) { return ReadVector<Vec2>(text, AsFlt); }
Vec2 TextVec2(CChar *text) { return ReadVector<Vec2>(text, AsFlt); }
Vec TextVec(CChar8 *text) { return ReadVector<Vec>(text, AsFlt); }
Vec TextVec(CChar *text) { return ReadVector<Vec>(text, AsFlt); }
Vec4 TextVec4(CChar8 *text) { return ReadVector<Vec4>(text, AsFlt); }
Vec4 TextVec4(CChar *text) { return ReadVector<Vec4>(text, AsFlt); }
VecI2 TextVecI2(CChar8 *text) { return ReadVector<VecI2>(text, AsInt); }
VecI2 TextVecI2(CChar *text) { return ReadVector<VecI2>(text, AsInt); }
VecI TextVecI(CChar8 *text) { return ReadVector<VecI>(text, AsInt); }
VecI TextVecI(CChar *text) { return ReadVector<VecI>(text, AsInt); }
VecI4 TextVecI4(CChar8 *text) { return ReadVector<VecI4>(text, AsInt); }
VecI4 TextVecI4(CChar *text) { return ReadVector<VecI4>(text, AsInt); }
VecB TextVecB(CChar8 *text) { return ReadVector<VecB>(text, AsByte); }
VecB TextVecB(CChar *text) { return ReadVector<VecB>(text, AsByte); }
VecB4 TextVecB4(CChar8 *text) { return ReadVector<VecB4>(text, AsByte); }
VecB4 TextVecB4(CChar *text) { return ReadVector<VecB4>(text, AsByte); }
template <typename C> static Color ReadColor(const C *text) {
  // A missing alpha reads as 0, so '255,0,0' gives a colour with alpha 0.
  VecB4 v = ReadVector<VecB4>(text, AsByte);
  return Color(v.x, v.y, v.z, v.w);
}
Color TextColor(CChar8 *text) { return ReadColor(text); }
Color TextColor(CChar *text) { return ReadColor(text); }
}  // namespace XN
