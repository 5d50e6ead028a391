#pragma once
// The weights of the resampling kernels and the weighted colour sums that the samplers and
// area samplers of Image build. Pure functions; the Flt forms compute in single precision,
// SincWindowedSq in double.
#include "base/Types.h"
#include "math/Vec.h"
#include "math/Vec4.h"

namespace XN {
// Catmull-Rom of the distance x = sqrt(d2): 1.5x^3 - 2.5x^2 + 1 up to 1, then
// 2.5x^2 - 0.5x^3 - 4x + 2 (0 at 2). Callers pass d2 < 4.
Flt CatmullRomSq(Flt d2);
// Mitchell-Netravali (B = C = 1/3) of x = sqrt(d2): 1.1666666x^3 - 2x^2 + 0.8888889 up to 1,
// then 2x^2 - 0.3888889x^3 - 3.3333335x + 1.7777778. Callers pass d2 < 4.
Flt MitchellSq(Flt d2);
// The windowed sinc of a distance: 0 from |x| = 3 on; with t = pi |x|, 1.25 at t = 0, else
// 3 sin(t) sin(0.41666666 t) / t^2, except that from t = 1.5 pi on a positive value becomes 0
// (the positive outer lobes are cut, the negative ones kept). Its weights do not sum to 1:
// samplers divide by their weight sum.
Flt SincWindowed(Flt x);
// The same of the distance sqrt(d2), computed in double precision. Callers pass d2 < 9.
Flt SincWindowedSq(Flt d2);

// Adds colour c with weight w to a sum. Without alpha weighting sum += c x w. With it the
// colour counts by its alpha: plain += c.rgb x w (the unweighted colour, for a footprint that
// is all transparent), sum.rgb += c.rgb x c.a x w and sum.a += c.a x w.
inline void ColorAddWeighted(Vec4 &sum, Vec &plain, const Vec4 &c, Flt w, Bool alpha_weight) {
  if (!alpha_weight) {
    sum += c * w;
    return;
  }
  plain += Vec(c.x, c.y, c.z) * w;
  Flt weight = c.w * w;
  sum.x += c.x * weight;
  sum.y += c.y * weight;
  sum.z += c.z * weight;
  sum.w += weight;
}
// The colour of a sum with weight sum w. Without alpha weighting sum / w. With it, when sum.a
// is above 0: alpha sum.a / w and colour sum.rgb / max(sum.a, w x min_alpha), so that a tiny
// alpha sum cannot amplify the colour without bound; otherwise plain / w with alpha 0.
Vec4 ColorNormalizeWeighted(const Vec4 &sum, const Vec &plain, Flt w, Bool alpha_weight, Flt min_alpha);
}  // namespace XN
