#include "math/ColorHSB.h"

#include <cmath>

#include "math/ColorArithmetic.h"

namespace XN {
namespace {
// The hue's fraction times 6, in [0, 6). A tiny negative hue whose fraction rounds up to 1
// counts as 0, so it stays red rather than taking the last sextant's magenta.
Flt HueSextant(Flt hue) {
  Flt f = hue - std::floor(hue);
  return f < 1 ? f * 6 : 0;
}

// The channels (r, g, b) of value v at sextant h6 with saturation s.
Vec HsbChannels(Flt h6, Flt s, Flt v) {
  Flt f = h6 - std::floor(h6);
  Flt c = v, p = (1 - s) * v, q = (1 - f * s) * v, t = (1 - (1 - f) * s) * v;
  if (h6 < 1) return Vec(c, t, p);
  if (h6 < 2) return Vec(q, c, p);
  if (h6 < 3) return Vec(p, c, t);
  if (h6 < 4) return Vec(p, q, c);
  if (h6 < 5) return Vec(t, p, c);
  return Vec(c, p, q);
}
}  // namespace

Color ColorHSB(Flt hue, Flt saturation, Flt brightness) {
  // Channels outside 0..255 (saturation or brightness beyond 0..1) are clamped: stored as bytes
  // they would wrap, so a brightness of 2 would come out dark.
  Vec rgb = HsbChannels(HueSextant(hue), saturation, brightness * 255);
  return Color(RoundByte(rgb.x), RoundByte(rgb.y), RoundByte(rgb.z), 255);
}

Vec HsbToRgb(const Vec &hsb) { return HsbChannels(HueSextant(hsb.x), hsb.y, hsb.z); }

Vec RgbToHsb(const Vec &rgb) {
  Flt r = rgb.x, g = rgb.y, b = rgb.z;
  Flt mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b)), d = mx - mn;
  Flt hue = 0;
  if (d > 0) {
    if (r >= mx)
      hue = (g - b) / d + (g < b ? 6 : 0);
    else if (g >= mx)
      hue = (b - r) / d + 2;
    else
      hue = (r - g) / d + 4;
  }
  return Vec(hue * 0.16666667f, mx == 0 ? 1 : 1 - mn / mx, mx);
}

Color ColorHue(Flt hue) {
  Flt h6 = HueSextant(hue);
  Byte c = RoundByte((h6 - std::floor(h6)) * 255);
  if (h6 < 1) return Color(255, c, 0, 255);
  if (h6 < 2) return Color(255 - c, 255, 0, 255);
  if (h6 < 3) return Color(0, 255, c, 255);
  if (h6 < 4) return Color(0, 255 - c, 255, 255);
  if (h6 < 5) return Color(c, 0, 255, 255);
  return Color(255, 0, 255 - c, 255);
}

Color ColorHue(const Color &c, Flt shift) {
  Vec hsb = RgbToHsb(c.asVec());
  Color result = ColorHSB(hsb.x + shift, hsb.y, hsb.z);
  result.a = c.a;
  return result;
}
}  // namespace XN
