#include <algorithm>

#include "image/Image.h"
#include "image/SampleAxis.h"
#include "image/SampleWeights.h"
#include "math/Interpolation.h"

namespace XN {
namespace {
// The footprints: k = 0..1, -1..2 and -2..3 around floor(p).
using Axis2 = SampleAxis<0, 2>;
using Axis4 = SampleAxis<-1, 4>;
using Axis6 = SampleAxis<-2, 6>;

// The weights of an axis's footprint; each returns their sum.
template <typename Axis> Flt LinearWeights(Flt w[2], const Axis &axis) {
  w[0] = 1 - axis.frac;
  w[1] = axis.frac;
  return w[0] + w[1];
}
template <typename Axis> Flt CatmullRomWeights(Flt w[4], const Axis &axis) {
  Vec4 v;
  Lerp4Weights(v, axis.frac);
  w[0] = v.x;
  w[1] = v.y;
  w[2] = v.z;
  w[3] = v.w;
  return w[0] + w[1] + w[2] + w[3];
}
template <typename Axis> Flt SincWeights(Flt w[6], const Axis &axis) {
  Flt sum = 0;
  for (Int k = 0; k < 6; k++) sum += w[k] = SincWindowed(axis.distance(k));
  return sum;
}

// The N x N colours around (x, y) summed with the products of the x and y weights (weights
// fills an axis's weights and returns their sum); returns the product of the two weight sums.
template <typename Axis, Int N, typename Weights>
Flt SeparableColorSum(const Image &image, Flt x, Flt y, Bool clamp, Bool alpha_weight, Weights weights, Vec4 &sum, Vec &plain) {
  Axis ax(x, image.lockedSize().x, clamp), ay(y, image.lockedSize().y, clamp);
  Vec4 c[N * N];
  Flt wx[N], wy[N];
  image.gatherColorF(c, ax.index, N, ay.index, N);
  Flt total = weights(wx, ax) * weights(wy, ay);
  sum = Vec4(0, 0, 0, 0);
  plain = Vec(0, 0, 0);
  for (Int j = 0; j < N; j++)
    for (Int i = 0; i < N; i++) ColorAddWeighted(sum, plain, c[j * N + i], wx[i] * wy[j], alpha_weight);
  return total;
}
// The separable colour samplers whose weights sum to 1: alpha-weighted colours normalised with
// min_alpha.
template <typename Axis, Int N, typename Weights>
Vec4 SeparableColor(const Image &image, Flt x, Flt y, Bool clamp, Bool alpha_weight, Weights weights, Flt min_alpha) {
  Vec4 sum;
  Vec plain;
  SeparableColorSum<Axis, N>(image, x, y, clamp, alpha_weight, weights, sum, plain);
  return ColorNormalizeWeighted(sum, plain, 1, alpha_weight, min_alpha);
}
// The same for the first channel: the weighted sum, and the product of the weight sums.
template <typename Axis, Int N, typename Weights> Flt SeparablePixelSum(const Image &image, Flt x, Flt y, Bool clamp, Weights weights, Flt &total) {
  Axis ax(x, image.lockedSize().x, clamp), ay(y, image.lockedSize().y, clamp);
  Flt v[N * N], wx[N], wy[N], sum = 0;
  image.gatherF(v, ax.index, N, ay.index, N);
  total = weights(wx, ax) * weights(wy, ay);
  for (Int j = 0; j < N; j++)
    for (Int i = 0; i < N; i++) sum += v[j * N + i] * (wx[i] * wy[j]);
  return sum;
}

// Weighs every pixel of the footprint closer than the limit (squared distance below limit2)
// with weight(squared distance); returns the weight sum.
template <typename Axis, Int N, typename Add, typename Weight>
Flt RadialSum(const Axis &ax, const Axis &ay, Flt limit2, Weight weight, Add add) {
  Flt total = 0;
  for (Int j = 0; j < N; j++) {
    Flt dy = ay.distance(j), dy2 = dy * dy;
    for (Int i = 0; i < N; i++) {
      Flt dx = ax.distance(i), d2 = dx * dx + dy2;
      if (d2 >= limit2) continue;
      Flt w = weight(d2);
      add(j * N + i, w);
      total += w;
    }
  }
  return total;
}

// A radial colour sampler over the N x N footprint around (x, y).
template <typename Axis, Int N, typename Weight>
Vec4 RadialColor(const Image &image, Flt x, Flt y, Bool clamp, Bool alpha_weight, Flt limit2, Flt min_alpha, Weight weight) {
  Axis ax(x, image.lockedSize().x, clamp), ay(y, image.lockedSize().y, clamp);
  Vec4 c[N * N], sum(0, 0, 0, 0);
  Vec plain(0, 0, 0);
  image.gatherColorF(c, ax.index, N, ay.index, N);
  Flt total = RadialSum<Axis, N>(ax, ay, limit2, weight, [&](Int i, Flt w) { ColorAddWeighted(sum, plain, c[i], w, alpha_weight); });
  return ColorNormalizeWeighted(sum, plain, total, alpha_weight, min_alpha);
}
// A radial one-channel sampler: the weighted sum divided by the weight sum.
template <typename Axis, Int N, typename Weight> Flt RadialPixel(const Image &image, Flt x, Flt y, Bool clamp, Flt limit2, Weight weight) {
  Axis ax(x, image.lockedSize().x, clamp), ay(y, image.lockedSize().y, clamp);
  Flt v[N * N], sum = 0;
  image.gatherF(v, ax.index, N, ay.index, N);
  Flt total = RadialSum<Axis, N>(ax, ay, limit2, weight, [&](Int i, Flt w) { sum += v[i] * w; });
  return sum / total;
}

Bool NoPixels(const Image &image) { return image.lockedSize().x <= 0 || image.lockedSize().y <= 0; }
}  // namespace

Vec4 Image::colorFLinear(Flt x, Flt y, Bool clamp, Bool alpha_weight) const {
  if (NoPixels(*this)) return Vec4(0, 0, 0, 0);
  return SeparableColor<Axis2, 2>(*this, x, y, clamp, alpha_weight, LinearWeights<Axis2>, 0);
}

Vec4 Image::colorFCatmullRom(Flt x, Flt y, Bool clamp, Bool alpha_weight) const {
  if (NoPixels(*this)) return Vec4(0, 0, 0, 0);
  return SeparableColor<Axis4, 4>(*this, x, y, clamp, alpha_weight, CatmullRomWeights<Axis4>, 0.015f);
}

Vec4 Image::colorFMitchell(Flt x, Flt y, Bool clamp, Bool alpha_weight) const {
  if (NoPixels(*this)) return Vec4(0, 0, 0, 0);
  return RadialColor<Axis4, 4>(*this, x, y, clamp, alpha_weight, 4, 0.015f, MitchellSq);
}

Vec4 Image::colorFCatmullRomRadial(Flt x, Flt y, Bool clamp, Bool alpha_weight) const {
  if (NoPixels(*this)) return Vec4(0, 0, 0, 0);
  return RadialColor<Axis4, 4>(*this, x, y, clamp, alpha_weight, 4, 0.08f, CatmullRomSq);
}

Vec4 Image::colorFSinc(Flt x, Flt y, Bool clamp, Bool alpha_weight) const {
  if (NoPixels(*this)) return Vec4(0, 0, 0, 0);
  Vec4 sum;
  Vec plain;
  Flt total = SeparableColorSum<Axis6, 6>(*this, x, y, clamp, alpha_weight, SincWeights<Axis6>, sum, plain);
  if (!alpha_weight) return sum / total;
  if (sum.w > 0) {
    Flt divisor = std::max(sum.w, 0.04f);
    return Vec4(sum.x / divisor, sum.y / divisor, sum.z / divisor, sum.w / total);
  }
  return Vec4(plain / total, 0);
}

Vec4 Image::colorFSincRadial(Flt x, Flt y, Bool clamp, Bool alpha_weight) const {
  if (NoPixels(*this)) return Vec4(0, 0, 0, 0);
  return RadialColor<Axis6, 6>(*this, x, y, clamp, alpha_weight, 9, 0.04f, SincWindowedSq);
}

Flt Image::pixelFLinear(Flt x, Flt y, Bool clamp) const {
  if (NoPixels(*this)) return 0;
  Flt total;
  return SeparablePixelSum<Axis2, 2>(*this, x, y, clamp, LinearWeights<Axis2>, total);
}

Flt Image::pixelFCatmullRom(Flt x, Flt y, Bool clamp) const {
  if (NoPixels(*this)) return 0;
  Axis4 ax(x, locked_size_.x, clamp), ay(y, locked_size_.y, clamp);
  Flt v[16], wx[4], wy[4];
  gatherF(v, ax.index, 4, ay.index, 4);
  CatmullRomWeights(wx, ax);
  CatmullRomWeights(wy, ay);
  // Each row with the x weights, then the rows with the y weights.
  Flt sum = 0;
  for (Int j = 0; j < 4; j++) sum += (v[j * 4] * wx[0] + v[j * 4 + 1] * wx[1] + v[j * 4 + 2] * wx[2] + v[j * 4 + 3] * wx[3]) * wy[j];
  return sum;
}

Flt Image::pixelFMitchell(Flt x, Flt y, Bool clamp) const {
  if (NoPixels(*this)) return 0;
  return RadialPixel<Axis4, 4>(*this, x, y, clamp, 4, MitchellSq);
}

Flt Image::pixelFCatmullRomRadial(Flt x, Flt y, Bool clamp) const {
  if (NoPixels(*this)) return 0;
  return RadialPixel<Axis4, 4>(*this, x, y, clamp, 4, CatmullRomSq);
}

Flt Image::pixelFSinc(Flt x, Flt y, Bool clamp) const {
  if (NoPixels(*this)) return 0;
  Flt total, sum = SeparablePixelSum<Axis6, 6>(*this, x, y, clamp, SincWeights<Axis6>, total);
  return sum / total;
}

Flt Image::pixelFSincRadial(Flt x, Flt y, Bool clamp) const {
  if (NoPixels(*this)) return 0;
  return RadialPixel<Axis6, 6>(*this, x, y, clamp, 9, SincWindowedSq);
}
}  // namespace XN
