#pragma once
// The weights of the resampling kernels and the weighted colour sums that the samplers and
// area samplers of Image build. Pure functions; the Flt forms compute in single precision,
// SincWindowedSq in double.
#include <cstring>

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
// Squared distances on the grid of 1/4096 (distances in 64ths of a pixel, as sampling at
// positions in 64ths gives: the terrain areas' 65 heights over 64 cells) read a table of the
// same values, made on the first call.
Flt SincWindowedSq(Flt d2);
// That grid: SincWindowedSq(k / SincSqGridScale) is SincWindowedSqGrid()[k] for the whole k
// below SincSqGridCount (the squared distances below 9).
constexpr Int SincSqGridScale = 4096, SincSqGridCount = 9 * SincSqGridScale;
const Flt *SincWindowedSqGrid();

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
// ColorAddWeighted of many colours into one sum, the four channels of each step at once in a
// vector of four lanes (the compiler's vector extension): the same single-precision products
// and sums, channel by channel, in the same order, so the same bits. (With alpha weighting the
// alpha channel adds 1 x weight, which is weight.)
struct ColorWeightedSum {
  using Lanes = Flt __attribute__((vector_size(16)));
  Lanes sum = {}, plain = {};

  void add(const Vec4 &c, Flt w, Bool alpha_weight) {
    Lanes v;
    std::memcpy(&v, &c.x, sizeof(v));
    if (!alpha_weight) {
      sum += v * w;
      return;
    }
    plain += v * w;
    const Lanes rgb_one = {c.x, c.y, c.z, 1};
    sum += rgb_one * (c.w * w);
  }
  // The sum and the plain sum, as ColorAddWeighted leaves them from zero.
  void get(Vec4 &out_sum, Vec &out_plain) const {
    std::memcpy(&out_sum.x, &sum, sizeof(sum));
    out_plain = Vec(plain[0], plain[1], plain[2]);
  }
};
// The colour of a sum with weight sum w. Without alpha weighting sum / w. With it, when sum.a
// is above 0: alpha sum.a / w and colour sum.rgb / max(sum.a, w x min_alpha), so that a tiny
// alpha sum cannot amplify the colour without bound; otherwise plain / w with alpha 0.
Vec4 ColorNormalizeWeighted(const Vec4 &sum, const Vec &plain, Flt w, Bool alpha_weight, Flt min_alpha);
}  // namespace XN
