#pragma once
// The kernels of the area samplers, which shrink images: a kernel is stretched over the
// footprint (how many source pixels one destination pixel covers per axis) where that is above
// 1. Per axis the radius is max(scale x footprint, least); every source pixel from
// ceil(p - radius) to floor(p + radius) (rows outer, columns inner), brought into the level by
// clamping or wrapping, is read as colorF and added with ColorAddWeighted, its distances taken
// in kernel units u = (x - px) x units / radius. Separable kernels weigh axis(u) x axis(v),
// radial ones radial(u^2 + v^2); the sum is normalised with ColorNormalizeWeighted and
// min_alpha.
//
// AreaSample samples one position; AreaGrid samples a whole level, making each column's and
// row's taps once, with exactly AreaSample's values. Constant kernels, shared by all threads;
// the images are locked by the caller.
#include "base/Types.h"
#include "math/Vec2.h"
#include "math/Vec4.h"

namespace XN {
class Image;

struct AreaKernel {
  Flt scale, least, units, min_alpha;
  Flt (*axis)(Flt u);     // separable kernels; null for radial ones
  Flt (*radial)(Flt d2);  // radial kernels, of the squared distance
};

// max(0, 1 - |u|) per axis over max(0.85 x footprint, 1): the tent.
extern const AreaKernel AreaLinearKernel;
// Catmull-Rom per axis (0 from |u| = 2 on) over max(2 x footprint, 2).
extern const AreaKernel AreaCatmullRomKernel;
// Mitchell-Netravali and Catmull-Rom of the distance (0 from 2 on) over max(2 x footprint, 2).
extern const AreaKernel AreaMitchellKernel;
extern const AreaKernel AreaCatmullRomRadialKernel;
// The windowed sinc per axis, and of the distance (0 from 3 on), over max(3 x footprint, 3).
extern const AreaKernel AreaSincKernel;
extern const AreaKernel AreaSincRadialKernel;

// The kernel's value at pos for a footprint of size; (0, 0, 0, 0) for a level of width or
// height 0. size must be finite.
Vec4 AreaSample(const Image &image, const Vec2 &pos, const Vec2 &size, Bool clamp, Bool alpha_weight, const AreaKernel &kernel);
// Every pixel (x, y) of dest's locked level becomes AreaSample of src at
// (x x scale.x + offset.x, y x scale.y + offset.y), written with setColorF.
void AreaGrid(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, const Vec2 &size, Bool clamp, Bool alpha_weight,
              const AreaKernel &kernel);
// AreaGrid on the rows first_row .. end_row - 1 of dest alone, with the same values: calls on
// separate row ranges of one destination may run on separate threads at once.
void AreaGridRows(const Image &src, Image &dest, const Vec2 &scale, const Vec2 &offset, const Vec2 &size, Bool clamp, Bool alpha_weight,
                  const AreaKernel &kernel, Int first_row, Int end_row);
}  // namespace XN
