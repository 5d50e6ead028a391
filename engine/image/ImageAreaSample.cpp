/*
 * Resamples an image by weighing the source pixels around a position with a filter kernel that
 * widens with the sampled footprint, either for one point or for a whole destination grid. Both
 * paths turn each axis into taps (source indexes with weight parts), gather the colours those taps
 * name, and combine them into one normalised colour. The grid path builds the column taps once and
 * shares them between rows, while row taps are rebuilt for each row. The single-point Image
 * methods at the end differ only in the kernel they pass.
 */
#include <algorithm>
#include <cmath>

#include "image/AreaKernel.h"
#include "image/ColorRows.h"
#include "image/Image.h"
#include "image/SampleAxis.h"
#include "image/SampleWeights.h"
#include "memory/Memc.h"

namespace XN {
namespace {
Flt TentAxis(Flt u) { return std::max(0.0f, 1 - std::fabs(u)); }
// CatmullRomSq takes the squared distance, so the sign of u drops out; the range test keeps taps
// at or past 2 from reaching it.
Flt CatmullRomAxis(Flt u) { return std::fabs(u) >= 2 ? 0 : CatmullRomSq(u * u); }
// The taps form a square but a radial kernel covers a disc, so corners must be cut here: u = v =
// 1.5 gives d2 = 4.5 and weight 0.
Flt MitchellRadial(Flt d2) { return d2 < 4 ? MitchellSq(d2) : 0; }
Flt CatmullRomRadial(Flt d2) { return d2 < 4 ? CatmullRomSq(d2) : 0; }
Flt SincRadial(Flt d2) { return d2 < 9 ? SincWindowedSq(d2) : 0; }
}  // namespace

// Each kernel sets one of its two functions and leaves the other null. A non-null axis selects the
// separable path, and radial is called without a test otherwise.
const AreaKernel AreaLinearKernel = {0.85f, 1, 1, 0, TentAxis, nullptr};
const AreaKernel AreaCatmullRomKernel = {2, 2, 2, 0.015f, CatmullRomAxis, nullptr};
const AreaKernel AreaMitchellKernel = {2, 2, 2, 0.015f, nullptr, MitchellRadial};
const AreaKernel AreaCatmullRomRadialKernel = {2, 2, 2, 0.08f, nullptr, CatmullRomRadial};
const AreaKernel AreaSincKernel = {3, 3, 3, 0.04f, SincWindowed, nullptr};
const AreaKernel AreaSincRadialKernel = {3, 3, 3, 0.04f, nullptr, SincRadial};

namespace {
// The radius of a kernel on an axis whose footprint is size.
Flt AreaRadius(const AreaKernel &kernel, Flt size) { return std::max(kernel.scale * size, kernel.least); }

// The taps of one axis around pos: each index from ceil(pos - radius) to floor(pos + radius)
// brought into the axis of n pixels, and its part of the weight: axis(u) of a separable kernel,
// u^2 of a radial one, u being the distance in kernel units.
void AreaTaps(Flt pos, Flt radius, Int n, Bool clamp, const AreaKernel &kernel, Memc<Int> &index, Memc<Flt> &part) {
  // With radius 2, units 2 and pos 5.25, i runs from 4 to 7 and u is -1.25, -0.25, 0.75, 1.75. The
  // distance uses the raw i, before SampleIndex changes it.
  for (Int i = SampleCeil(pos - radius), last = SampleFloor(pos + radius); i <= last; i++) {
    Flt u = (Flt(i) - pos) * kernel.units / radius;
    index.add(SampleIndex(i, n, clamp));
    part.add(kernel.axis ? kernel.axis(u) : u * u);
  }
}

// The normalised weighted sum of the colours of nx columns by ny rows (rows outer).
Vec4 AreaCombine(const Vec4 *colors, const Flt *us, Int nx, const Flt *vs, Int ny, Bool alpha_weight, const AreaKernel &kernel) {
  ColorWeightedSum sums;
  Flt total = 0;
  // n runs on across rows, so colors must be laid out row by row in the same order as vs and us.
  for (Int j = 0, n = 0; j < ny; j++)
    if (kernel.axis)
      for (Int i = 0; i < nx; i++, n++) {
        Flt weight = us[i] * vs[j];
        sums.add(colors[n], weight, alpha_weight);
        total += weight;
      }
    else
      for (Int i = 0; i < nx; i++, n++) {
        // Both parts are already squared, so their sum is the squared distance that radial
        // expects.
        Flt weight = kernel.radial(us[i] + vs[j]);
        sums.add(colors[n], weight, alpha_weight);
        total += weight;
      }
  Vec4 sum;
  Vec plain;
  sums.get(sum, plain);
  return ColorNormalizeWeighted(sum, plain, total, alpha_weight, kernel.min_alpha);
}
}  // namespace

Vec4 AreaSample(const Image &image, const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight, const AreaKernel &kernel) {
  Int w = image.lockedSize().x, h = image.lockedSize().y;
  if (w <= 0 || h <= 0) return Vec4(0, 0, 0, 0);
  Memc<Int> xs, ys;
  Memc<Flt> us, vs;
  AreaTaps(pos.x, AreaRadius(kernel, size.x), w, clamp, kernel, xs, us);
  AreaTaps(pos.y, AreaRadius(kernel, size.y), h, clamp, kernel, ys, vs);
  Memc<Vec4> colors;
  // The gather writes through a raw pointer, so the room for every column and row pair must exist
  // first.
  colors.setNum(xs.elms() * ys.elms());
  image.gatherColorF(colors.data(), xs.data(), xs.elms(), ys.data(), ys.elms());
  return AreaCombine(colors.data(), us.data(), xs.elms(), vs.data(), ys.elms(), alpha_weight, kernel);
}

void AreaGrid(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, const Vec2 &size, Bool clamp, Bool alpha_weight,
              const AreaKernel &kernel) {
  // The end row is exclusive, so passing the height covers the whole destination.
  AreaGridRows(src, dest, scale, offset, size, clamp, alpha_weight, kernel, 0, dest.lockedSize().y);
}

void AreaGridRows(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, const Vec2 &size, Bool clamp, Bool alpha_weight,
                  const AreaKernel &kernel, Int first_row, Int end_row) {
  Int w = src.lockedSize().x, h = src.lockedSize().y, dw = dest.lockedSize().x;
  Flt rx = AreaRadius(kernel, size.x), ry = AreaRadius(kernel, size.y);
  // The taps of every destination column, one after the other from first[x].
  Memc<Int> first, xs, ys;
  Memc<Flt> us, vs;
  Memc<Vec4> colors, line;
  line.setNum(dw);
  // The extra entry closes the last column, so first[x + 1] - first[x] is its tap count for every
  // x. Four taps in each of two columns give 0, 4, 8.
  first.setNum(dw + 1);
  for (Int x = 0; x < dw; x++) {
    first[x] = xs.elms();
    // Maps the destination column to a source position: x = 3, scale 2 and offset 0.5 give 6.5. An
    // empty source adds no taps, leaving every column count 0.
    if (w > 0 && h > 0) AreaTaps(Flt(x) * scale.x + offset.x, rx, w, clamp, kernel, xs, us);
  }
  first[dw] = xs.elms();
  ColorRows rows(src);
  for (Int y = end_row - 1; y >= first_row; y--) {
    // AreaTaps appends, so the previous row's taps must be dropped first.
    ys.clear();
    vs.clear();
    if (w > 0 && h > 0) AreaTaps(Flt(y) * scale.y + offset.y, ry, h, clamp, kernel, ys, vs);
    // Decided anew for each row because the tap count varies with position: at radius 2, pos 5.25
    // has 4 taps and pos 5 has 5.
    Bool held = ys.elms() && ColorRows::Fit(src, ys.elms());
    if (held) rows.hold(ys.data(), ys.elms());
    for (Int x = dw - 1; x >= 0; x--) {
      Int columns = first[x + 1] - first[x];
      // Without taps there is nothing to weigh, so the pixel becomes all zeros, as in AreaSample
      // for an empty image.
      if (!ys.elms() || !columns) {
        line[x] = Vec4(0, 0, 0, 0);
        continue;
      }
      colors.setNum(columns * ys.elms());
      if (held)
        rows.gather(colors.data(), xs.data() + first[x], columns, ys.data(), ys.elms());
      else
        src.gatherColorF(colors.data(), xs.data() + first[x], columns, ys.data(), ys.elms());
      // us grew in step with xs, so the same first[x] offset finds this column's weights.
      line[x] = AreaCombine(colors.data(), us.data() + first[x], columns, vs.data(), ys.elms(), alpha_weight, kernel);
    }
    PutColorRow(dest, y, 0, line.data());
  }
}

Vec4 Image::areaColorFLinear(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const {
  return AreaSample(*this, pos, size, clamp, alpha_weight, AreaLinearKernel);
}
Vec4 Image::areaColorFCatmullRom(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const {
  return AreaSample(*this, pos, size, clamp, alpha_weight, AreaCatmullRomKernel);
}
Vec4 Image::areaColorFMitchell(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const {
  return AreaSample(*this, pos, size, clamp, alpha_weight, AreaMitchellKernel);
}
Vec4 Image::areaColorFCatmullRomRadial(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const {
  return AreaSample(*this, pos, size, clamp, alpha_weight, AreaCatmullRomRadialKernel);
}
Vec4 Image::areaColorFSinc(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const {
  return AreaSample(*this, pos, size, clamp, alpha_weight, AreaSincKernel);
}
Vec4 Image::areaColorFSincRadial(const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight) const {
  return AreaSample(*this, pos, size, clamp, alpha_weight, AreaSincRadialKernel);
}
}  // namespace XN
