/*
 * Converts float or byte samples to 8-bit colours by plain arithmetic, sharing no state. Lab goes
 * through XYZ, and the float paths all end in UnitByte, which clamps before it rounds.
 */
#include "image/PSDColor.h"

#include "math/Rounding.h"
#include "math/Saturate.h"
#include "math/ScalarMath.h"

namespace XN {
namespace {
// 0..1 to 0..255, rounded; NaN gives 0.
Byte UnitByte(Flt v) { return v > 0 ? Byte(RoundInt(Saturate(v) * 255)) : 0; }

// The inverse of the Lab companding function.
Flt LabInverse(Flt t) {
  const Flt cube = t * t * t;
  // The choice tests the cube, not t, so the straight line takes over below t of about 0.207; t =
  // 16/116 gives exactly 0 there.
  return cube > 0.008856f ? cube : (t - 16.0f / 116) / 7.787f;
}

// Linear to sRGB-encoded, clamped to 0..1.
Flt SRGBEncode(Flt v) { return Saturate(v > 0.0031308f ? 1.055f * Pow(v, 1 / 2.4f) - 0.055f : 12.92f * v); }
}  // namespace

Byte PSDGammaByte(Flt f, Flt exponent) { return UnitByte(Pow(f, exponent)); }

Color PSDCMYKToRGB(Flt c, Flt m, Flt y, Flt k) {
  return Color(UnitByte((1 - c) * (1 - k)), UnitByte((1 - m) * (1 - k)), UnitByte((1 - y) * (1 - k)), 255);
}

Color PSDLabToRGB(Flt l, Flt a, Flt b) {
  const Flt fy = l / 116 + 16.0f / 116, fx = fy + a * 0.002f, fz = fy - b * 0.005f;
  return PSDXYZToRGB(95.047f * LabInverse(fx), 100 * LabInverse(fy), 108.883f * LabInverse(fz));
}

Color PSDXYZToRGB(Flt x, Flt y, Flt z) {
  x /= 100, y /= 100, z /= 100;
  const Flt r = 3.2406f * x - 1.5372f * y - 0.4986f * z;
  const Flt g = -0.9689f * x + 1.8758f * y + 0.0415f * z;
  const Flt b = 0.0557f * x - 0.2040f * y + 1.0570f * z;
  return Color(UnitByte(SRGBEncode(r)), UnitByte(SRGBEncode(g)), UnitByte(SRGBEncode(b)), 255);
}

Color PSDUnmatteWhite(const Color &c) {
  if (!c.a) return c;
  const Int a = c.a;
  auto unmatte = [a](Byte v) {
    // Adding a / 2 rounds the division: v = 200 with a = 128 gives (73 * 255 + 64) / 128 = 145. A
    // v below 255 - a turns negative and becomes 0.
    const Int u = ((Int(v) - (255 - a)) * 255 + a / 2) / a;
    return Byte(u < 0 ? 0 : u > 255 ? 255 : u);
  };
  return Color(unmatte(c.r), unmatte(c.g), unmatte(c.b), c.a);
}

UInt ReadBigEndian(const Byte *bytes, Int count) {
  UInt v = 0;
  for (Int i = 0; i < count; i++) v = v << 8 | bytes[i];
  return v;
}
}  // namespace XN
