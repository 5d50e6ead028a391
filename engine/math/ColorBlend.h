#pragma once
// Alpha compositing of colours: a top colour laid over a base, in 8-bit and in float form, and
// the additive mix of two float colours.
#include "base/Types.h"
#include "math/Color.h"
#include "math/Vec4.h"

namespace XN {
// top laid over base in 16-bit fixed point. With d = top.a*255 + (255 - top.a)*base.a, base
// weighs w = ((255 - top.a)*base.a*65535 + d/2) / d in units of 1/65535 and top the rest; each
// of r, g, b = (base*w + top*(65535 - w) + 32768) >> 16, or 0 when d is 0 (both transparent).
// Alpha = base.a + ((255 - base.a)*top.a + 128) / 255.
Color Blend(const Color &base, const Color &top);
// The float form: with c = (1 - top.w)*base.w, r, g, b = base*c' + top*(1 - c') where
// c' = c / (top.w + c) (0 when top.w + c is 0), and w = (1 - base.w)*top.w + base.w.
Vec4 Blend(const Vec4 &base, const Vec4 &top);
// rgb = (a.rgb*a.w + b.rgb*b.w) / w with w = a.w + (1 - a.w)*b.w; the division is skipped when
// w is 0.
Vec4 AdditiveBlend(const Vec4 &a, const Vec4 &b);
}  // namespace XN
