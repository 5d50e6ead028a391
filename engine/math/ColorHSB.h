#pragma once
// The hue, saturation and brightness model. Hue is in turns (0 red, 1/3 green, 2/3 blue); any
// real hue is accepted and only its fraction counts. Saturation and brightness are in 0..1.
#include "base/Types.h"
#include "math/Color.h"
#include "math/Vec.h"

namespace XN {
// The colour of (hue, saturation, brightness), alpha 255; each channel rounded by RoundByte.
Color ColorHSB(Flt hue, Flt saturation, Flt brightness);
// The float form of ColorHSB for (hue, saturation, brightness): r, g, b not rounded.
Vec HsbToRgb(const Vec &hsb);
// (hue in [0, 1), saturation, brightness) of an r, g, b colour; black reports saturation 1 and
// grey hue 0.
Vec RgbToHsb(const Vec &rgb);
// The fully saturated, full-brightness colour of the hue, alpha 255.
Color ColorHue(Flt hue);
// c with its hue moved by shift turns; saturation, brightness and alpha kept.
Color ColorHue(const Color &c, Flt shift);
}  // namespace XN
