#pragma once
// The colour conversions of the Photoshop reader (ImagePSD.cpp): CMYK and CIE Lab (through
// XYZ under the D65 white) to 8-bit sRGB, white matting taken back out of colours that were
// blended over white, and big-endian samples. Pure functions.
#include "base/Types.h"
#include "math/Color.h"

namespace XN {
// C, M, Y, K in 0..1 (1: full ink): each channel RoundInt(clamp((1 - ink) x (1 - K)) x 255);
// alpha 255.
Color PSDCMYKToRGB(Flt c, Flt m, Flt y, Flt k);
// L in 0..100, a and b in -128..128: the CIE Lab inverse to XYZ (white 95.047, 100, 108.883),
// then PSDXYZToRGB.
Color PSDLabToRGB(Flt l, Flt a, Flt b);
// X, Y, Z in 0..100 through the sRGB matrix and transfer curve, clamped to 0..1 and rounded
// half away from zero to 0..255; alpha 255.
Color PSDXYZToRGB(Flt x, Flt y, Flt z);
// A colour blended over white with its alpha a, blended back: each of red, green and blue
// ((c - (255 - a)) x 255 + a / 2) / a in integers, clamped to 0..255; alpha 0 unchanged.
Color PSDUnmatteWhite(const Color &c);
// A float sample f raised to exponent (a display gamma), clamped to 0..1 and rounded to
// 0..255; NaN gives 0.
Byte PSDGammaByte(Flt f, Flt exponent);
// count (1 to 4) bytes as one big-endian unsigned number.
UInt ReadBigEndian(const Byte *bytes, Int count);
}  // namespace XN
