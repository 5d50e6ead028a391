#include "string/NumberText.h"

#include <charconv>
#include <cmath>


namespace XN {
namespace {
constexpr Char8 Digits[] = "0123456789ABCDEF";
constexpr Int TempSize = Int(sizeof(NumberTemp));
constexpr Int Middle = 128;      // where a real number's integer digits end and its point goes
constexpr Int MaxIntegerChars = 126;  // integer digits and group spaces of a real number
constexpr Dbl Pow10[16] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Half a unit of the n-th decimal: the rounding added to the fraction before it is cut.
constexpr Dbl HalfUnit[16] = {5e-1, 5e-2, 5e-3, 5e-4, 5e-5, 5e-6, 5e-7, 5e-8,
                              5e-9, 5e-10, 5e-11, 5e-12, 5e-13, 5e-14, 5e-15, 5e-16};

// Writes digits right to left in front of p, with a space before every group-th digit.
struct GroupedWriter {
  Char8 *p;
  Int counter, group;
  GroupedWriter(Char8 *end, Int group_size)
      : p(end), counter(group_size > 0 ? (group_size < TempSize ? group_size : TempSize) + 1 : 0),
        group(counter - 1) {}
  void put(Char8 digit) {
    if (--counter == 0) {
      *--p = ' ';
      counter = group;
    }
    *--p = digit;
  }
};

// The digits of v in the base, written in front of end and never in front of limit.
template <UInt Base> Char8 *WriteDigits(Char8 *end, const Char8 *limit, ULong v, Int digits, Int group) {
  if (digits < 0 && group <= 0) {  // the common case: every digit the value has, ungrouped
    for (; v > 0xFFFFFFFF; v /= Base) *--end = Digits[v % Base];
    UInt small = UInt(v);  // 32-bit division is cheaper
    do {
      *--end = Digits[small % Base];
      small /= Base;
    } while (small);
    return end;
  }
  if (digits < 0 && !v) {
    *--end = '0';
    return end;
  }
  GroupedWriter w(end, group);
  for (Int i = 0; digits < 0 ? v != 0 : i < digits; i++) {
    if (w.p - limit < 2) break;  // room for a space and a digit
    w.put(Digits[v % Base]);
    v /= Base;
  }
  return w.p;
}

// An integer text ending at the last byte of the temporary: digits, then sign and prefix.
template <UInt Base> CChar8 *IntegerText(ULong magnitude, Bool negative, NumberTemp &temp, Int digits, Int group,
                                         CChar8 *prefix) {
  Char8 *p = temp + TempSize - 1;
  *p = 0;
  p = WriteDigits<Base>(p, temp + 2, magnitude, digits, group);  // 2: room for the sign or the prefix
  if (negative) *--p = '-';
  if (prefix) {
    *--p = prefix[1];
    *--p = prefix[0];
  }
  return p;
}

Dbl Frac(Dbl x) { return x - std::floor(x); }

// Exponent form, with a point in the mantissa so that the engine's number reader takes the
// exponent: for values whose integer digits would not fit the temporary.
CChar8 *ExponentText(Dbl x, NumberTemp &temp) {
  Char8 *end = std::to_chars(temp, temp + TempSize - 3, x, std::chars_format::scientific).ptr;
  Char8 *e = temp;
  while (*e != 'e') e++;
  Bool point = false;
  for (Char8 *c = temp; c < e; c++) point |= *c == '.';
  if (!point) {
    for (Char8 *c = end - 1; c >= e; c--) c[2] = c[0];
    e[0] = '.';
    e[1] = '0';
    end += 2;
  }
  *end = 0;
  return temp;
}

// The exact decimal digits of an integer-valued double, in front of end; null when they do
// not fit in MaxIntegerChars.
Char8 *WriteHugeInteger(Char8 *end, Dbl integer, Int group) {
  Char8 exact[320];
  Char8 *last = std::to_chars(exact, exact + sizeof(exact), integer, std::chars_format::fixed, 0).ptr;
  Int count = Int(last - exact), spaces = group > 0 ? (count - 1) / group : 0;
  if (count + spaces > MaxIntegerChars) return nullptr;
  GroupedWriter w(end, group);
  while (last > exact) w.put(*--last);
  return w.p;
}
}  // namespace

CChar8 *TextInt(Long value, NumberTemp &temp, Int digits, Int group) {
  ULong magnitude = value < 0 ? 0 - ULong(value) : ULong(value);
  return IntegerText<10>(magnitude, value < 0, temp, digits, group, nullptr);
}
CChar8 *TextInt(ULong value, NumberTemp &temp, Int digits, Int group) {
  return IntegerText<10>(value, false, temp, digits, group, nullptr);
}
CChar8 *TextHex(ULong value, NumberTemp &temp, Int digits, Int group, Bool prefix) {
  return IntegerText<16>(value, false, temp, digits, group, prefix ? "0x" : nullptr);
}
CChar8 *TextBin(ULong value, NumberTemp &temp, Int digits, Int group, Bool prefix) {
  return IntegerText<2>(value, false, temp, digits, group, prefix ? "0b" : nullptr);
}

CChar8 *TextDbl(Dbl x, NumberTemp &temp, Int precision, Int group) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  if (precision < -9) precision = -9;
  if (precision > 15) precision = 15;
  Int n = precision < 0 ? -precision : precision;
  Dbl a = std::fabs(x), r = HalfUnit[n];

  // Decimals, from the middle rightwards.
  // Rounding: half a unit of the last decimal added to the fraction, whose carry goes into the
  // integer part. (Adding it to the whole value would round again in the sum, which changes
  // the integer digits of values from 2^52 up.)
  Dbl whole = std::floor(a), rounded = (a - whole) + r;
  Dbl integer = rounded >= 1 ? whole + 1 : whole;

  Char8 *mid = temp + Middle, *end = mid;
  if (n > 0) {
    Byte decimals[15];
    Dbl f = Frac(rounded);
    if (n <= 9) {
      ULong d = ULong(f * Pow10[n]);
      for (Int i = n - 1; i >= 0; i--, d /= 10) decimals[i] = Byte(d % 10);
    } else {
      for (Int i = 0; i < n; i++) {
        f = Frac(f) * 10;
        decimals[i] = Byte(Int(f) % 10);
      }
    }
    Int count = n, g = group > 0 ? group : 0;
    if (precision < 0) {  // trailing zeros left out, no grouping
      while (count > 0 && !decimals[count - 1]) count--;
      g = 0;
    }
    if (count > 0) {
      *end++ = '.';
      for (Int i = 0; i < count; i++) {
        if (g && i && i % g == 0) *end++ = ' ';
        *end++ = Char8('0' + decimals[i]);
      }
    }
  }
  *end = 0;
  Bool point = end != mid;

  // Integer part, from the middle leftwards.
  Char8 *start;
  if (integer < 18446744073709551616.0) {
    ULong i = ULong(integer);
    if (!i && !point) return "0";  // rounds to zero with nothing after it: no sign
    start = WriteDigits<10>(mid, temp, i, -1, group);
  } else {
    start = WriteHugeInteger(mid, integer, group);
    if (!start) return ExponentText(x, temp);
  }
  if (x < 0) *--start = '-';
  return start;
}

Str TextInt(Int value, Int digits, Int group) { return TextInt(Long(value), digits, group); }
Str TextInt(UInt value, Int digits, Int group) { return TextInt(ULong(value), digits, group); }
Str TextInt(Long value, Int digits, Int group) {
  NumberTemp temp;
  return Str(TextInt(value, temp, digits, group));
}
Str TextInt(ULong value, Int digits, Int group) {
  NumberTemp temp;
  return Str(TextInt(value, temp, digits, group));
}
Str TextHex(UInt value, Int digits, Int group, Bool prefix) { return TextHex(ULong(value), digits, group, prefix); }
Str TextHex(ULong value, Int digits, Int group, Bool prefix) {
  NumberTemp temp;
  return Str(TextHex(value, temp, digits, group, prefix));
}
Str TextBin(UInt value, Int digits, Int group, Bool prefix) { return TextBin(ULong(value), digits, group, prefix); }
Str TextBin(ULong value, Int digits, Int group, Bool prefix) {
  NumberTemp temp;
  return Str(TextBin(value, temp, digits, group, prefix));
}
Str TextDbl(Dbl value, Int precision, Int group) {
  NumberTemp temp;
  return Str(TextDbl(value, temp, precision, group));
}

Char *PutHexDigits(Char *out, Byte b) {
  out[0] = Digits[b >> 4];
  out[1] = Digits[b & 15];
  return out + 2;
}
Char *PutHexPrefix(Char *out, Bool prefix) {
  if (prefix) {
    *out++ = '0';
    *out++ = 'x';
  }
  return out;
}

Str TextHex(CPtr data, Int size, Bool prefix) {
  Long bytes = size > 0 ? size : 0;
  Str s;
  Char *out = s.setExactLength((prefix ? 2 : 0) + 2 * bytes);
  if (!out) return s;
  out = PutHexPrefix(out, prefix);
  const Byte *src = static_cast<const Byte *>(data);
  for (Long i = 0; i < bytes; i++) out = PutHexDigits(out, src ? src[i] : 0);
  return s;
}
}  // namespace XN
