#include <algorithm>

#include "image/ColorGrid.h"
#include "image/ColorRows.h"
#include "image/Image.h"
#include "image/PixelGrid.h"
#include "image/SampleAxis.h"
#include "image/SampleWeights.h"
#include "math/Interpolation.h"
#include "memory/Memc.h"

namespace XN {
namespace {
// The footprints: k = 0..1, -1..2 and -2..3 around floor(p).
using Axis2 = SampleAxis<0, 2>;
using Axis4 = SampleAxis<-1, 4>;
using Axis6 = SampleAxis<-2, 6>;

// The weights of an axis's footprint; each returns their sum.
template <typename Axis> Flt LinearWeights(Flt *w, const Axis &axis) {
  w[0] = 1 - axis.frac;
  w[1] = axis.frac;
  return w[0] + w[1];
}
template <typename Axis> Flt CatmullRomWeights(Flt *w, const Axis &axis) {
  Vec4 v;
  Lerp4Weights(v, axis.frac);
  w[0] = v.x;
  w[1] = v.y;
  w[2] = v.z;
  w[3] = v.w;
  return w[0] + w[1] + w[2] + w[3];
}
template <typename Axis> Flt SincWeights(Flt *w, const Axis &axis) {
  Flt sum = 0;
  for (Int k = 0; k < 6; k++) sum += w[k] = SincWindowed(axis.distance(k));
  return sum;
}

// One axis of a footprint: the N indices in the level and each pixel's part of its weight:
// the pixel's weight for separable kernels (sum: their sum), its squared distance from the
// position for radial ones.
template <Int N> struct Taps {
  Int index[N];
  Flt part[N];
  Flt sum;
};
template <typename Axis, Int N> Taps<N> WeightTaps(Flt p, Int n, Bool clamp, Flt (*weights)(Flt *, const Axis &)) {
  Axis axis(p, n, clamp);
  Taps<N> taps;
  for (Int k = 0; k < N; k++) taps.index[k] = axis.index[k];
  taps.sum = weights(taps.part, axis);
  return taps;
}
template <typename Axis, Int N> Taps<N> DistanceTaps(Flt p, Int n, Bool clamp) {
  Axis axis(p, n, clamp);
  Taps<N> taps;
  for (Int k = 0; k < N; k++) {
    Flt d = axis.distance(k);
    taps.index[k] = axis.index[k];
    taps.part[k] = d * d;
  }
  taps.sum = 0;
  return taps;
}

// The N x N colours summed with the products of the x and y weights.
template <Int N> void SeparableAdd(const Vec4 *c, const Taps<N> &x, const Taps<N> &y, Bool alpha_weight, Vec4 &sum, Vec &plain) {
  ColorWeightedSum total;
  for (Int j = 0; j < N; j++)
    for (Int i = 0; i < N; i++) total.add(c[j * N + i], x.part[i] * y.part[j], alpha_weight);
  total.get(sum, plain);
}
// Calls add(pixel, weight) for the pixels closer than the limit (squared distance below
// limit2), weighted by weight of the squared distance; returns the weight sum.
template <Int N, typename Add> Flt RadialAdd(const Taps<N> &x, const Taps<N> &y, Flt limit2, Flt (*weight)(Flt), Add add) {
  Flt total = 0;
  for (Int j = 0; j < N; j++)
    for (Int i = 0; i < N; i++) {
      Flt d2 = x.part[i] + y.part[j];
      if (d2 >= limit2) continue;
      Flt w = weight(d2);
      add(j * N + i, w);
      total += w;
    }
  return total;
}

// The 2-D colour samplers as kinds: the taps of an axis and the colour of a gathered footprint.
// Float constants are given as whole thousandths (template arguments of floating type do not
// build with every compiler of the project); the division gives the float nearest the value.
template <typename Axis, Int Size, Flt (*Weights)(Flt *, const Axis &), Int MinAlphaMilli> struct SeparableColorKind {
  static constexpr Int N = Size;
  static constexpr Flt MinAlpha = Flt(MinAlphaMilli) / 1000;
  static Taps<N> taps(Flt p, Int n, Bool clamp) { return WeightTaps<Axis, N>(p, n, clamp, Weights); }
  // The weights sum to 1: alpha-weighted colours are normalised with MinAlpha.
  static Vec4 combine(const Vec4 *c, const Taps<N> &x, const Taps<N> &y, Bool alpha_weight) {
    Vec4 sum;
    Vec plain;
    SeparableAdd<N>(c, x, y, alpha_weight, sum, plain);
    return ColorNormalizeWeighted(sum, plain, 1, alpha_weight, MinAlpha);
  }
};
using LinearColor = SeparableColorKind<Axis2, 2, LinearWeights<Axis2>, 0>;
using CatmullRomColor = SeparableColorKind<Axis4, 4, CatmullRomWeights<Axis4>, 15>;

struct SincColor {
  static constexpr Int N = 6;
  static Taps<N> taps(Flt p, Int n, Bool clamp) { return WeightTaps<Axis6, N>(p, n, clamp, SincWeights<Axis6>); }
  // Divided by the product of the weight sums; alpha-weighted colours by max(alpha sum, 0.04).
  static Vec4 combine(const Vec4 *c, const Taps<N> &x, const Taps<N> &y, Bool alpha_weight) {
    Vec4 sum;
    Vec plain;
    SeparableAdd<N>(c, x, y, alpha_weight, sum, plain);
    Flt total = x.sum * y.sum;
    if (!alpha_weight) return sum / total;
    if (sum.w > 0) {
      Flt divisor = std::max(sum.w, 0.04f);
      return Vec4(sum.x / divisor, sum.y / divisor, sum.z / divisor, sum.w / total);
    }
    return Vec4(plain / total, 0);
  }
};

template <typename Axis, Int Size, Int Limit2, Flt (*Weight)(Flt), Int MinAlphaMilli> struct RadialColorKind {
  static constexpr Int N = Size;
  static constexpr Flt MinAlpha = Flt(MinAlphaMilli) / 1000;
  static Taps<N> taps(Flt p, Int n, Bool clamp) { return DistanceTaps<Axis, N>(p, n, clamp); }
  static Vec4 combine(const Vec4 *c, const Taps<N> &x, const Taps<N> &y, Bool alpha_weight) {
    ColorWeightedSum sums;
    Flt total = RadialAdd<N>(x, y, Flt(Limit2), Weight, [&](Int i, Flt w) { sums.add(c[i], w, alpha_weight); });
    Vec4 sum;
    Vec plain;
    sums.get(sum, plain);
    return ColorNormalizeWeighted(sum, plain, total, alpha_weight, MinAlpha);
  }
};
using MitchellColor = RadialColorKind<Axis4, 4, 4, MitchellSq, 15>;
using CatmullRomRadialColor = RadialColorKind<Axis4, 4, 4, CatmullRomSq, 80>;
using SincRadialColor = RadialColorKind<Axis6, 6, 9, SincWindowedSq, 40>;

Bool NoPixels(const Image &image) { return image.lockedSize().x <= 0 || image.lockedSize().y <= 0; }

template <typename Kind> Vec4 SampleColor(const Image &image, Flt x, Flt y, Bool clamp, Bool alpha_weight) {
  constexpr Int N = Kind::N;
  if (NoPixels(image)) return Vec4(0, 0, 0, 0);
  Taps<N> tx = Kind::taps(x, image.lockedSize().x, clamp), ty = Kind::taps(y, image.lockedSize().y, clamp);
  Vec4 c[N * N];
  image.gatherColorF(c, tx.index, N, ty.index, N);
  return Kind::combine(c, tx, ty, alpha_weight);
}

// SampleColor over a grid, with each column's and row's taps made once and each source row
// converted once (ColorRows).
template <typename Kind> void GridColor(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight) {
  constexpr Int N = Kind::N;
  const VecI &size = dest.lockedSize();
  Memc<Taps<N>> columns;
  columns.setNum(size.x);
  for (Int x = 0; x < size.x; x++) columns[x] = Kind::taps(Flt(x) * scale.x + offset.x, src.lockedSize().x, clamp);
  ColorRows rows(src);
  Bool held = !NoPixels(src) && ColorRows::Fit(src, N);
  Memc<Vec4> line;
  line.setNum(size.x);
  for (Int y = size.y - 1; y >= 0; y--) {
    Taps<N> row = Kind::taps(Flt(y) * scale.y + offset.y, src.lockedSize().y, clamp);
    if (held) rows.hold(row.index, N);
    for (Int x = size.x - 1; x >= 0; x--) {
      Vec4 c[N * N], v(0, 0, 0, 0);
      if (!NoPixels(src)) {
        if (held)
          rows.gather(c, columns[x].index, N, row.index, N);
        else
          src.gatherColorF(c, columns[x].index, N, row.index, N);
        v = Kind::combine(c, columns[x], row, alpha_weight);
      }
      line[x] = v;
    }
    for (Int z = size.z - 1; z >= 0; z--) PutColorRow(dest, y, z, line.data());
  }
}

// The first channel over the N x N footprint with the products of the x and y weights; total
// gets the product of the weight sums.
template <typename Axis, Int N> Flt SeparablePixelSum(const Image &image, Flt x, Flt y, Bool clamp, Flt (*weights)(Flt *, const Axis &), Flt &total) {
  Taps<N> tx = WeightTaps<Axis, N>(x, image.lockedSize().x, clamp, weights), ty = WeightTaps<Axis, N>(y, image.lockedSize().y, clamp, weights);
  Flt v[N * N], sum = 0;
  image.gatherF(v, tx.index, N, ty.index, N);
  total = tx.sum * ty.sum;
  for (Int j = 0; j < N; j++)
    for (Int i = 0; i < N; i++) sum += v[j * N + i] * (tx.part[i] * ty.part[j]);
  return sum;
}
// A radial one-channel sampler: the weighted sum divided by the weight sum.
template <typename Axis, Int N> Flt RadialPixel(const Image &image, Flt x, Flt y, Bool clamp, Flt limit2, Flt (*weight)(Flt)) {
  Taps<N> tx = DistanceTaps<Axis, N>(x, image.lockedSize().x, clamp), ty = DistanceTaps<Axis, N>(y, image.lockedSize().y, clamp);
  Flt v[N * N], sum = 0;
  image.gatherF(v, tx.index, N, ty.index, N);
  Flt total = RadialAdd<N>(tx, ty, limit2, weight, [&](Int i, Flt w) { sum += v[i] * w; });
  return sum / total;
}
}  // namespace

Vec4 Image::colorFLinear(Flt x, Flt y, Bool clamp, Bool alpha_weight) const { return SampleColor<LinearColor>(*this, x, y, clamp, alpha_weight); }
Vec4 Image::colorFCatmullRom(Flt x, Flt y, Bool clamp, Bool alpha_weight) const {
  return SampleColor<CatmullRomColor>(*this, x, y, clamp, alpha_weight);
}
Vec4 Image::colorFMitchell(Flt x, Flt y, Bool clamp, Bool alpha_weight) const { return SampleColor<MitchellColor>(*this, x, y, clamp, alpha_weight); }
Vec4 Image::colorFCatmullRomRadial(Flt x, Flt y, Bool clamp, Bool alpha_weight) const {
  return SampleColor<CatmullRomRadialColor>(*this, x, y, clamp, alpha_weight);
}
Vec4 Image::colorFSinc(Flt x, Flt y, Bool clamp, Bool alpha_weight) const { return SampleColor<SincColor>(*this, x, y, clamp, alpha_weight); }
Vec4 Image::colorFSincRadial(Flt x, Flt y, Bool clamp, Bool alpha_weight) const {
  return SampleColor<SincRadialColor>(*this, x, y, clamp, alpha_weight);
}

void ColorGridLinear(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight) {
  GridColor<LinearColor>(src, dest, scale, offset, clamp, alpha_weight);
}
void ColorGridCatmullRom(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight) {
  GridColor<CatmullRomColor>(src, dest, scale, offset, clamp, alpha_weight);
}
void ColorGridMitchell(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight) {
  GridColor<MitchellColor>(src, dest, scale, offset, clamp, alpha_weight);
}
void ColorGridCatmullRomRadial(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight) {
  GridColor<CatmullRomRadialColor>(src, dest, scale, offset, clamp, alpha_weight);
}
void ColorGridSinc(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight) {
  GridColor<SincColor>(src, dest, scale, offset, clamp, alpha_weight);
}
void ColorGridSincRadial(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, Bool clamp, Bool alpha_weight) {
  GridColor<SincRadialColor>(src, dest, scale, offset, clamp, alpha_weight);
}

Flt Image::pixelFLinear(Flt x, Flt y, Bool clamp) const {
  if (NoPixels(*this)) return 0;
  Flt total;
  return SeparablePixelSum<Axis2, 2>(*this, x, y, clamp, LinearWeights<Axis2>, total);
}

Flt Image::pixelFCatmullRom(Flt x, Flt y, Bool clamp) const {
  if (NoPixels(*this)) return 0;
  Taps<4> tx = WeightTaps<Axis4, 4>(x, locked_size_.x, clamp, CatmullRomWeights<Axis4>),
          ty = WeightTaps<Axis4, 4>(y, locked_size_.y, clamp, CatmullRomWeights<Axis4>);
  Flt v[16];
  gatherF(v, tx.index, 4, ty.index, 4);
  // Each row with the x weights, then the rows with the y weights.
  const Flt *wx = tx.part;
  Flt sum = 0;
  for (Int j = 0; j < 4; j++) sum += (v[j * 4] * wx[0] + v[j * 4 + 1] * wx[1] + v[j * 4 + 2] * wx[2] + v[j * 4 + 3] * wx[3]) * ty.part[j];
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

namespace {
// An axis's SincRadial taps with each squared distance as a whole number of grid steps
// (SincSqGridScale), or -1 off the grid; on: every one is on it.
struct PixelGridTaps {
  Taps<6> taps;
  Int step[6];
  Bool on;
};
PixelGridTaps PixelGridAxis(Flt p, Int n, Bool clamp) {
  PixelGridTaps axis;
  axis.taps = DistanceTaps<Axis6, 6>(p, n, clamp);
  axis.on = true;
  for (Int k = 0; k < 6; k++) {
    // Squared distances stay below 16: whole and below 2^20 exactly when on the grid.
    const Flt s = axis.taps.part[k] * SincSqGridScale;
    axis.step[k] = s >= 0 && s < (1 << 20) && s == Flt(Int(s)) ? Int(s) : -1;
    axis.on &= axis.step[k] >= 0;
  }
  return axis;
}
// RadialPixel's sums of the gathered rows (each width long) in its order, with weight(a, b, w)
// false for a tap left out, else setting its weight w; the sum divided by the weight sum.
template <typename Weight> Flt PixelGridSum(const Flt *rows, Int width, const PixelGridTaps &column, Weight weight) {
  Flt sum = 0, total = 0, w;
  for (Int b = 0; b < 6; b++) {
    const Flt *pixels = rows + b * width;
    for (Int a = 0; a < 6; a++) {
      if (!weight(a, b, w)) continue;
      sum += pixels[column.taps.index[a]] * w;
      total += w;
    }
  }
  return sum / total;
}
// RadialPixel's value of SincWindowedSq. With both axes on the grid the sum of two squared
// distances is exact, so a tap's weight is the grid's entry at the sum of their steps (the
// entry SincWindowedSq reads) and the tap is left out from the last entry on (a squared
// distance of 9).
Flt PixelGridValue(const Flt *rows, Int width, const PixelGridTaps &column, const PixelGridTaps &row, const Flt *grid) {
  if (column.on && row.on)
    return PixelGridSum(rows, width, column, [&](Int a, Int b, Flt &w) {
      const Int k = column.step[a] + row.step[b];
      if (k >= SincSqGridCount) return false;
      w = grid[k];
      return true;
    });
  return PixelGridSum(rows, width, column, [&](Int a, Int b, Flt &w) {
    const Flt d2 = column.taps.part[a] + row.taps.part[b];
    if (d2 >= 9) return false;
    w = SincWindowedSq(d2);
    return true;
  });
}
}  // namespace

void PixelGridSincRadial(const Image &image, Flt *out, const Flt *x, Int xs, const Flt *y, Int ys, Bool clamp) {
  if (NoPixels(image)) {
    for (Int n = xs * ys - 1; n >= 0; n--) out[n] = 0;
    return;
  }
  const Int width = image.lockedSize().x;
  Memc<PixelGridTaps> columns;
  columns.setNum(xs);
  for (Int i = 0; i < xs; i++) columns[i] = PixelGridAxis(x[i], width, clamp);
  // The six image rows under a grid row, whole: read once for the row's samples.
  Memc<Int> every;
  every.setNum(width);
  for (Int i = 0; i < width; i++) every[i] = i;
  Memc<Flt> rows;
  rows.setNum(6 * width);
  const Flt *grid = SincWindowedSqGrid();
  for (Int j = 0; j < ys; j++) {
    const PixelGridTaps row = PixelGridAxis(y[j], image.lockedSize().y, clamp);
    image.gatherF(rows.data(), every.data(), width, row.taps.index, 6);
    for (Int i = 0; i < xs; i++) out[j * xs + i] = PixelGridValue(rows.data(), width, columns[i], row, grid);
  }
}
}  // namespace XN
