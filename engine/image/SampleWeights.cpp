#include "image/SampleWeights.h"

#include <algorithm>
#include <cmath>

namespace XN {
namespace {
// The windowed sinc of t = pi |x|, in the precision of T. From 1.5 pi on, the first positive
// outer lobe, positive values are cut.
template <typename T> T SincWindow(T t) {
  if (t * t == 0) return T(1.25);
  T value = 3 * std::sin(t) * std::sin(T(0.41666666) * t) / (t * t);
  return t >= T(4.712389) && value > 0 ? T(0) : value;
}

Flt SincWindowedSqDirect(Flt d2) {
  Dbl distance = std::sqrt(Dbl(d2));
  return distance >= 3 ? 0 : Flt(SincWindow(distance * 3.1415927));
}

// SincWindowedSq of every squared distance k / SincSqGridScale below 9: two sines fewer per
// tap for the samples that fall on the grid.
struct SincGridTable {
  Flt weight[SincSqGridCount];
  SincGridTable() {
    for (Int k = 0; k < SincSqGridCount; k++) weight[k] = SincWindowedSqDirect(Flt(k) / SincSqGridScale);
  }
};
}  // namespace

Flt CatmullRomSq(Flt d2) {
  Flt x = std::sqrt(d2), x2 = x * x, x3 = x2 * x;
  return x <= 1 ? 1.5f * x3 - 2.5f * x2 + 1 : 2.5f * x2 - 0.5f * x3 - 4 * x + 2;
}

Flt MitchellSq(Flt d2) {
  Flt x = std::sqrt(d2), x2 = x * x, x3 = x2 * x;
  return x <= 1 ? 1.1666666f * x3 - 2 * x2 + 0.8888889f : 2 * x2 - 0.3888889f * x3 - 3.3333335f * x + 1.7777778f;
}

Flt SincWindowed(Flt x) {
  Flt distance = std::fabs(x);
  return distance >= 3 ? 0 : SincWindow(3.1415927f * distance);
}

const Flt *SincWindowedSqGrid() {
  static const SincGridTable table;
  return table.weight;
}

Flt SincWindowedSq(Flt d2) {
  // Scaling by a power of two is exact: k is whole exactly when d2 lies on the grid.
  const Flt k = d2 * SincSqGridScale;
  if (k >= 0 && k < SincSqGridCount && k == Flt(Int(k))) return SincWindowedSqGrid()[Int(k)];
  return SincWindowedSqDirect(d2);
}

Vec4 ColorNormalizeWeighted(const Vec4 &sum, const Vec &plain, Flt w, Bool alpha_weight, Flt min_alpha) {
  if (!alpha_weight) return w == 1 ? sum : sum / w;  // a division by 1 changes nothing
  if (sum.w > 0) {
    Flt divisor = std::max(sum.w, w * min_alpha);
    return Vec4(sum.x / divisor, sum.y / divisor, sum.z / divisor, sum.w / w);
  }
  return Vec4(plain / w, 0);
}
}  // namespace XN
