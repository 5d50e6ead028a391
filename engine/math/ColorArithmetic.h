#pragma once
// Channel arithmetic of 8-bit colours, written for exact, repeatable results per pixel and per
// vertex. Each result channel comes from the same channel of the arguments. The integer forms
// use unsigned integer arithmetic only; the float forms round each result by RoundByte.
#include "base/Types.h"
#include "math/Color.h"
#include "math/Vec.h"

namespace XN {
// The clamped rounding of colour channels: half away from zero, then into 0..255 (a NaN gives
// 0). Values beyond the Int range saturate too.
inline Byte RoundByte(Flt v) {
  if (!(v > 0)) return 0;  // negatives round to 0 or below; a NaN fails the test
  if (v >= 254.5f) return 255;
  return Byte(v + 0.5f);
}

// Rounded averages: (a + b + 1) >> 1, (a + b + c + 1) / 3, (a + b + c + d + 2) >> 2.
Color Avg(const Color &a, const Color &b);
Color Avg(const Color &a, const Color &b, const Color &c);
Color Avg(const Color &a, const Color &b, const Color &c, const Color &d);
// Saturated sums: min(a + b (+ c), 255).
Color ColorAdd(const Color &a, const Color &b);
Color ColorAdd(const Color &a, const Color &b, const Color &c);
// Products of channels as fractions of 255: (a*b + 128) / 255 and (a*b*c + 32512) / 65025
// (32512 is half of 65025, rounded down), so white is neutral. These are not the nearest
// values: a*b 127 above a multiple of 255 rounds up (127 * 1 gives 1).
Color ColorMul(const Color &a, const Color &b);
Color ColorMul(const Color &a, const Color &b, const Color &c);
// r, g, b as ColorMul(a, b); alpha 0.
Color ColorMulZeroAlpha(const Color &a, const Color &b);
// r, g, b = (channel*f + 128) / 255; alpha kept.
Color ColorMulRGB(const Color &c, Byte f);
// r, g, b = 255 - channel; alpha kept.
Color ColorInverse(const Color &c);
// The sum and the largest of the absolute differences of the four channels.
Int ColorDiffSum(const Color &a, const Color &b);
Int ColorDiffMax(const Color &a, const Color &b);
// Per-channel maximum and minimum.
Color Max(const Color &a, const Color &b);
Color Max(const Color &a, const Color &b, const Color &c);
Color Max(const Color &a, const Color &b, const Color &c, const Color &d);
Color Min(const Color &a, const Color &b);
Color Min(const Color &a, const Color &b, const Color &c);
Color Min(const Color &a, const Color &b, const Color &c, const Color &d);

// Float scaling, every channel by RoundByte.
Color ColorMul(const Color &c, Flt f);                             // all four channels times f
Color ColorBrightness(const Color &c, Flt f);                      // r, g, b times f; alpha kept
Color ColorBrightnessZeroAlpha(const Color &c, Flt f);             // r, g, b times f; alpha 0
Color ColorBA(const Color &c, Flt brightness, Flt alpha);          // r, g, b times brightness, a times alpha
Color ColorAlpha(const Color &c, Flt alpha);                       // r, g, b kept; a times alpha
Color ColorAlpha(Flt alpha);                                       // (255, 255, 255, alpha*255)
Color ColorL(Flt lum);                                             // (lum*255, lum*255, lum*255, 255)
Color ColorLA(Flt lum, Flt alpha);                                 // (lum*255, lum*255, lum*255, alpha*255)
Color ColorAll(Flt v);                                             // all four channels v*255
Color Lerp(const Color &a, const Color &b, Flt t);                 // a*(1 - t) + b*t
Color ColorBarycentric(const Color &a, const Color &b, const Color &c, const Vec &w);  // a*w.x + b*w.y + c*w.z
}  // namespace XN
