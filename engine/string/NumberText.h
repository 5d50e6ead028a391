#pragma once
// Numbers written as text: decimal, hexadecimal and binary integers with a digit count and
// digit grouping, real numbers with a precision, truth values, and bytes as hexadecimal.
// The texts do not depend on the C locale (the decimal point is always '.').
//
// Each formatter writes 8-bit text into a 256-byte temporary of the caller and returns a
// pointer into it (or to a constant text); its Str form builds a Str of exactly that text.
//
// Integers: digits < 0 writes as many digits as the value needs ('0' for 0); digits >= 0
// writes exactly that many, padded with '0' on the left, higher digits dropped (so 0 digits
// give '' and -5 gives '-'); the digits are cut where the temporary ends. group > 0 puts a
// space between groups of that many digits counted from the right. prefix puts "0x" or "0b"
// in front. Hexadecimal digits are upper case.
//
// Reals (TextDbl): "NaN", "Inf", "-Inf"; precision is clamped to -9..15; a positive precision
// n writes exactly n decimals, a negative one at most -n with trailing zeros (and a bare point)
// left out. The value is rounded half up at the last decimal; group spaces the integer digits
// from the right and (positive precision) the decimals from the point. A value that rounds to
// zero with no decimals shown is '0' without a sign; -0.001 at precision 2 is '-0.00'. Integer
// parts are written exactly (1e20 is '1' and twenty '0'); one too long for the temporary's
// 126 characters (from about 1e126 up) is written in the exponent form "1.0e+200" instead.
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
using NumberTemp = Char8[256];

CChar8 *TextInt(Long value, NumberTemp &temp, Int digits = -1, Int group = 0);
CChar8 *TextInt(ULong value, NumberTemp &temp, Int digits = -1, Int group = 0);
inline CChar8 *TextInt(Int value, NumberTemp &temp, Int digits = -1, Int group = 0) {
  return TextInt(Long(value), temp, digits, group);
}
inline CChar8 *TextInt(UInt value, NumberTemp &temp, Int digits = -1, Int group = 0) {
  return TextInt(ULong(value), temp, digits, group);
}
CChar8 *TextHex(ULong value, NumberTemp &temp, Int digits = -1, Int group = 0, Bool prefix = false);
inline CChar8 *TextHex(UInt value, NumberTemp &temp, Int digits = -1, Int group = 0, Bool prefix = false) {
  return TextHex(ULong(value), temp, digits, group, prefix);
}
CChar8 *TextBin(ULong value, NumberTemp &temp, Int digits = -1, Int group = 0, Bool prefix = false);
inline CChar8 *TextBin(UInt value, NumberTemp &temp, Int digits = -1, Int group = 0, Bool prefix = false) {
  return TextBin(ULong(value), temp, digits, group, prefix);
}
CChar8 *TextDbl(Dbl value, NumberTemp &temp, Int precision, Int group = 0);
constexpr CChar8 *TextBool(Bool value) { return value ? "true" : "false"; }

Str TextInt(Int value, Int digits = -1, Int group = 0);
Str TextInt(Long value, Int digits = -1, Int group = 0);
Str TextInt(UInt value, Int digits = -1, Int group = 0);
Str TextInt(ULong value, Int digits = -1, Int group = 0);
Str TextHex(UInt value, Int digits = -1, Int group = 0, Bool prefix = false);
Str TextHex(ULong value, Int digits = -1, Int group = 0, Bool prefix = false);
Str TextBin(UInt value, Int digits = -1, Int group = 0, Bool prefix = false);
Str TextBin(ULong value, Int digits = -1, Int group = 0, Bool prefix = false);
Str TextDbl(Dbl value, Int precision, Int group = 0);

// Two upper-case digits per byte in memory order, after "0x" when prefix is set; a null data
// pointer reads as zero bytes.
Str TextHex(CPtr data, Int size, Bool prefix = false);
// TextHex's writers, for the hex text of other sources (FileHex.h): two upper-case digits of b,
// and "0x" when prefix is set; each returns the position after what it wrote.
Char *PutHexDigits(Char *out, Byte b);
Char *PutHexPrefix(Char *out, Bool prefix);
}  // namespace XN
