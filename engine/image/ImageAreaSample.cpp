#include <algorithm>
#include <cmath>

#include "image/AreaKernel.h"
#include "image/Image.h"
#include "image/SampleAxis.h"
#include "image/SampleWeights.h"
#include "memory/Memc.h"

namespace XN {
namespace {
Flt TentAxis(Flt u) { return std::max(0.0f, 1 - std::fabs(u)); }
Flt CatmullRomAxis(Flt u) { return std::fabs(u) >= 2 ? 0 : CatmullRomSq(u * u); }
Flt MitchellRadial(Flt d2) { return d2 < 4 ? MitchellSq(d2) : 0; }
Flt CatmullRomRadial(Flt d2) { return d2 < 4 ? CatmullRomSq(d2) : 0; }
Flt SincRadial(Flt d2) { return d2 < 9 ? SincWindowedSq(d2) : 0; }
}  // namespace

const AreaKernel AreaLinearKernel = {0.85f, 1, 1, 0, TentAxis, nullptr};
const AreaKernel AreaCatmullRomKernel = {2, 2, 2, 0.015f, CatmullRomAxis, nullptr};
const AreaKernel AreaMitchellKernel = {2, 2, 2, 0.015f, nullptr, MitchellRadial};
const AreaKernel AreaCatmullRomRadialKernel = {2, 2, 2, 0.08f, nullptr, CatmullRomRadial};
const AreaKernel AreaSincKernel = {3, 3, 3, 0.04f, SincWindowed, nullptr};
const AreaKernel AreaSincRadialKernel = {3, 3, 3, 0.04f, nullptr, SincRadial};

Vec4 AreaSample(const Image &image, const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight, const AreaKernel &kernel) {
  Int w = image.lockedSize().x, h = image.lockedSize().y;
  if (w <= 0 || h <= 0) return Vec4(0, 0, 0, 0);
  Flt rx = std::max(kernel.scale * size.x, kernel.least), ry = std::max(kernel.scale * size.y, kernel.least);
  Int x0 = SampleCeil(pos.x - rx), x1 = SampleFloor(pos.x + rx), y0 = SampleCeil(pos.y - ry), y1 = SampleFloor(pos.y + ry);
  // Each column's and row's index in the level and its part of the weight: axis(u) of a
  // separable kernel, u^2 of a radial one.
  Memc<Int> xs, ys;
  Memc<Flt> us, vs;
  for (Int x = x0; x <= x1; x++) {
    Flt u = (Flt(x) - pos.x) * kernel.units / rx;
    xs.add(SampleIndex(x, w, clamp));
    us.add(kernel.axis ? kernel.axis(u) : u * u);
  }
  for (Int y = y0; y <= y1; y++) {
    Flt v = (Flt(y) - pos.y) * kernel.units / ry;
    ys.add(SampleIndex(y, h, clamp));
    vs.add(kernel.axis ? kernel.axis(v) : v * v);
  }
  Memc<Vec4> colors;
  colors.setNum(xs.elms() * ys.elms());
  image.gatherColorF(colors.data(), xs.data(), xs.elms(), ys.data(), ys.elms());
  Vec4 sum(0, 0, 0, 0);
  Vec plain(0, 0, 0);
  Flt total = 0;
  for (Int j = 0, n = 0; j < ys.elms(); j++)
    for (Int i = 0; i < xs.elms(); i++, n++) {
      Flt weight = kernel.axis ? us[i] * vs[j] : kernel.radial(us[i] + vs[j]);
      ColorAddWeighted(sum, plain, colors[n], weight, alpha_weight);
      total += weight;
    }
  return ColorNormalizeWeighted(sum, plain, total, alpha_weight, kernel.min_alpha);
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
