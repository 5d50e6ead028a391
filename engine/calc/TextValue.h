#pragma once
// Text to numbers, truth values and vectors. Every reader goes through the one number grammar
// of TextValue (except the 64-bit TextLong); only characters below 128 matter to it, so each
// reader has an 8-bit and a 16-bit form with the same behaviour. A null text is the empty text.
// No reader reports an error: text that is not a number reads as no value, which every
// conversion turns into 0, and readers stop silently at the first character they do not accept
// ('12abc' gives 12).
//
// The grammar (TextValue): spaces (' ' only) are skipped; one '-' makes the number negative;
// "0b"/"0B" selects base 2, "0x"/"0X" base 16, else base 10; then digits of the base. Integers
// of up to 19 decimal digits (16 hexadecimal, 64 binary) stay integers while they fit a Long
// (4294967295 and -9223372036854775808 included); longer ones, and those above 2^63 - 1,
// become reals. With allow_real, one '.' starts a fraction in the same base, and after it an
// 'e' or 'E' in base 10 starts a decimal exponent ('1.5e3' is 1500, while '1e3' reads as 1 and
// stops at the 'e').
// The editor's grammar reads exponents without a '.' before them: 'e'/'E' a power of ten and
// 'p'/'P' a power of two, wherever the letter is no digit of the base and a digit or '.' came
// before it ('1e3' is the real 1000, '0x1.8p3' is 12).
//
// The names TextInt, TextDbl and TextBool are also those of the number formatters
// (NumberText.h), told apart by the argument type: pass texts as typed pointers, never a
// literal 0.
#include "base/Types.h"
#include "calc/CalcValue.h"
#include "math/Color.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "string/Str.h"

namespace XN {
// Reads one number from the front of text into value (an Int or a Real; no value when there is
// no digit and no '.') and returns the position right after it: after the spaces, sign and
// prefix when nothing more was read; null for a null text.
CChar8 *TextValue(CChar8 *text, CalcValue &value, Bool allow_real);
CChar *TextValue(CChar *text, CalcValue &value, Bool allow_real);

// TextValue with reals allowed, then CalcValue's conversion: TextInt takes an Int's low 32
// bits and rounds reals half away from zero; TextUInt adds 0.5 to a real and truncates (a
// negative real wraps as its Long would).
Int TextInt(CChar8 *text);
Int TextInt(CChar *text);
UInt TextUInt(CChar8 *text);
UInt TextUInt(CChar *text);
Flt TextFlt(CChar8 *text);
Flt TextFlt(CChar *text);
Dbl TextDbl(CChar8 *text);
Dbl TextDbl(CChar *text);
// True when the number read converts to a non-zero Int, or when the whole text is "true" in
// any case.
Bool TextBool(CChar8 *text);
Bool TextBool(CChar *text);

// The 64-bit reader: spaces, one '-', the base prefix, then digits of the base accumulated
// with wrapping; a '.' starts a fraction whose value of at least one half rounds the result up
// ('2.5' gives 3, '-2.5' -3, '0x1.8' 2). TextULong takes the same bits as unsigned.
Long TextLong(CChar8 *text);
Long TextLong(CChar *text);
ULong TextULong(CChar8 *text);
ULong TextULong(CChar *text);

// Vectors: one TextValue per component, each after a single separator character of any kind
// (',' ' ' ';' ...); a component without a number is 0 ('1,,3' gives (1, 0, 3), '5' gives
// (5, 0, 0)). Float vectors convert as TextFlt, integer ones as TextInt; byte vectors and
// colours keep the low 8 bits of TextInt's value ('300' is 44).
Vec2 TextVec2(CChar8 *text);
Vec2 TextVec2(CChar *text);
Vec TextVec(CChar8 *text);
Vec TextVec(CChar *text);
Vec4 TextVec4(CChar8 *text);
Vec4 TextVec4(CChar *text);
VecI2 TextVecI2(CChar8 *text);
VecI2 TextVecI2(CChar *text);
VecI TextVecI(CChar8 *text);
VecI TextVecI(CChar *text);
VecI4 TextVecI4(CChar8 *text);
VecI4 TextVecI4(CChar *text);
VecB TextVecB(CChar8 *text);
VecB TextVecB(CChar *text);
VecB4 TextVecB4(CChar8 *text);
VecB4 TextVecB4(CChar *text);
Color TextColor(CChar8 *text);  // red, green, blue, alpha
Color TextColor(CChar *text);
}  // namespace XN
