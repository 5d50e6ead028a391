/*
 * Computes colour results and differences channel by channel. The integer functions that return a
 * colour pass a small formula to Channels, which runs it on r, g, b and a alike; where alpha must
 * follow another rule, WithAlpha overwrites it afterwards. The float functions round with
 * RoundByte, so results outside 0..255 saturate instead of wrapping.
 */
#include "math/ColorArithmetic.h"

#include <algorithm>

namespace XN {
namespace {
// The colour of f's results over the channels of the arguments, in field order.
template <typename F, typename... C> Color Channels(F f, const Color &a, const C &...c) {
  // The channels are widened to UInt first, so sums and products do not wrap at 256. The cast back
  // to Byte does not clamp, so f itself must return 0..255.
  return Color(Byte(f(UInt(a.r), UInt(c.r)...)), Byte(f(UInt(a.g), UInt(c.g)...)), Byte(f(UInt(a.b), UInt(c.b)...)),
               Byte(f(UInt(a.a), UInt(c.a)...)));
}
Color WithAlpha(Color c, Byte alpha) {
  c.a = alpha;
  return c;
}
Int AbsDiff(Byte a, Byte b) { return a > b ? a - b : b - a; }
}  // namespace

Color Avg(const Color &a, const Color &b) {
  return Channels([](UInt p, UInt q) { return (p + q + 1) >> 1; }, a, b);
}
Color Avg(const Color &a, const Color &b, const Color &c) {
  // Adding 1 before dividing by 3 rounds to the nearest: a sum of 4 gives 5 / 3 = 1, a sum of 5
  // gives 6 / 3 = 2.
  return Channels([](UInt p, UInt q, UInt r) { return (p + q + r + 1) / 3; }, a, b, c);
}
Color Avg(const Color &a, const Color &b, const Color &c, const Color &d) {
  return Channels([](UInt p, UInt q, UInt r, UInt s) { return (p + q + r + s + 2) >> 2; }, a, b, c, d);
}

Color ColorAdd(const Color &a, const Color &b) {
  return Channels([](UInt p, UInt q) { return std::min(p + q, 255u); }, a, b);
}
Color ColorAdd(const Color &a, const Color &b, const Color &c) {
  return Channels([](UInt p, UInt q, UInt r) { return std::min(p + q + r, 255u); }, a, b, c);
}

Color ColorMul(const Color &a, const Color &b) {
  // 128 and 128 give (16384 + 128) / 255 = 64; 255 and 200 give 200 again.
  return Channels([](UInt p, UInt q) { return (p * q + 128) / 255; }, a, b);
}
Color ColorMul(const Color &a, const Color &b, const Color &c) {
  // The largest product, 255 * 255 * 255 = 16581375, fits in 32 bits with the rounding term, so
  // one division at the end is enough and rounding happens once.
  return Channels([](UInt p, UInt q, UInt r) { return (p * q * r + 32512) / 65025; }, a, b, c);
}
Color ColorMulZeroAlpha(const Color &a, const Color &b) { return WithAlpha(ColorMul(a, b), 0); }
Color ColorMulRGB(const Color &c, Byte f) {
  return WithAlpha(Channels([f](UInt p) { return (p * f + 128) / 255; }, c), c.a);
}
Color ColorInverse(const Color &c) {
  // Channels inverts alpha as well, so the original value is put back.
  return WithAlpha(Channels([](UInt p) { return 255 - p; }, c), c.a);
}

Int ColorDiffSum(const Color &a, const Color &b) {
  return AbsDiff(a.r, b.r) + AbsDiff(a.g, b.g) + AbsDiff(a.b, b.b) + AbsDiff(a.a, b.a);
}
Int ColorDiffMax(const Color &a, const Color &b) {
  return std::max({AbsDiff(a.r, b.r), AbsDiff(a.g, b.g), AbsDiff(a.b, b.b), AbsDiff(a.a, b.a)});
}

Color Max(const Color &a, const Color &b) {
  return Channels([](UInt p, UInt q) { return std::max(p, q); }, a, b);
}
Color Max(const Color &a, const Color &b, const Color &c) { return Max(Max(a, b), c); }
Color Max(const Color &a, const Color &b, const Color &c, const Color &d) { return Max(Max(a, b), Max(c, d)); }
Color Min(const Color &a, const Color &b) {
  return Channels([](UInt p, UInt q) { return std::min(p, q); }, a, b);
}
Color Min(const Color &a, const Color &b, const Color &c) { return Min(Min(a, b), c); }
Color Min(const Color &a, const Color &b, const Color &c, const Color &d) { return Min(Min(a, b), Min(c, d)); }

Color ColorMul(const Color &c, Flt f) { return ColorBA(c, f, f); }
Color ColorBrightness(const Color &c, Flt f) { return WithAlpha(ColorMul(c, f), c.a); }
Color ColorBrightnessZeroAlpha(const Color &c, Flt f) { return WithAlpha(ColorMul(c, f), 0); }
Color ColorBA(const Color &c, Flt brightness, Flt alpha) {
  return Color(RoundByte(c.r * brightness), RoundByte(c.g * brightness), RoundByte(c.b * brightness), RoundByte(c.a * alpha));
}
Color ColorAlpha(const Color &c, Flt alpha) { return WithAlpha(c, RoundByte(c.a * alpha)); }
Color ColorAlpha(Flt alpha) { return Color(255, 255, 255, RoundByte(alpha * 255)); }
Color ColorL(Flt lum) { return ColorLA(lum, 1); }
Color ColorLA(Flt lum, Flt alpha) {
  Byte l = RoundByte(lum * 255);
  return Color(l, l, l, RoundByte(alpha * 255));
}
Color ColorAll(Flt v) { return ColorLA(v, v); }

Color Lerp(const Color &a, const Color &b, Flt t) {
  // t is not clamped: going from 100 to 200 at t = 2 gives 100 * -1 + 200 * 2 = 300, stored as
  // 255.
  Flt s = 1 - t;
  auto lerp = [s, t](Byte p, Byte q) { return RoundByte(p * s + q * t); };
  return Color(lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a));
}
Color ColorBarycentric(const Color &a, const Color &b, const Color &c, const Vec &w) {
  // The weights are used as given: with a sum of 0.5 three equal channels of 200 come out as 100.
  auto mix = [&w](Byte p, Byte q, Byte r) { return RoundByte(p * w.x + q * w.y + r * w.z); };
  return Color(mix(a.r, b.r, c.r), mix(a.g, b.g, c.g), mix(a.b, b.b, c.b), mix(a.a, b.a, c.a));
}
}  // namespace XN
