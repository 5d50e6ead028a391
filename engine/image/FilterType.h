#pragma once
// The resampling filters that every resize, copy with a new size and mip-map rebuild names by
// number, and which sampler of Image serves each of them:
//
// | filter                     | enlarging or same size         | shrinking (2-D area)  | exact halving |
// | 0 FILTER_NEAREST           | the pixel at the rounded place | none (no area)        | pick (2x, 2y) |
// | 1 FILTER_LINEAR            | linear                         | tent, 0.85 x footprint| 2 x 2 average |
// | 2 FILTER_CATMULL_ROM       | separable Catmull-Rom          | the same, stretched   | none          |
// | 3 FILTER_MITCHELL          | radial Mitchell-Netravali      | the same, stretched   | none          |
// | 4 FILTER_CATMULL_ROM_RADIAL| radial Catmull-Rom             | the same, stretched   | 8 x 8 kernel  |
// | 5 FILTER_SINC              | separable windowed sinc        | the same, stretched   | none          |
// | 6 FILTER_SINC_RADIAL       | radial windowed sinc           | the same, stretched   | none          |
// | 7 FILTER_DEFAULT           | radial windowed sinc           | radial Catmull-Rom    | 8 x 8 kernel  |
// | 8 FILTER_NO_SCALE          | no sampling: pixels copied 1:1 by the copy itself           |
// Other values (9 and above, and negative ones) act as FILTER_DEFAULT without a halving
// shortcut. Volumes have no area samplers and no alpha weighting: Mitchell and the radial
// kernels fall back to the tricubic Catmull-Rom and the separable sinc.
//
// Constant data shared by all threads.
#include "base/Types.h"
#include "image/ColorGrid.h"

namespace XN {
class Image;
struct AreaKernel;
struct Vec4;

enum FILTER_TYPE : Int {
  FILTER_NEAREST,
  FILTER_LINEAR,
  FILTER_CATMULL_ROM,
  FILTER_MITCHELL,
  FILTER_CATMULL_ROM_RADIAL,
  FILTER_SINC,
  FILTER_SINC_RADIAL,
  FILTER_DEFAULT,
  FILTER_NO_SCALE,
};

// The shortcut an exact halving takes.
enum FILTER_HALVING : Int {
  HALVING_NONE,     // general resampling
  HALVING_PICK,     // source pixel (2x, 2y)
  HALVING_AVERAGE,  // 2 x 2 average
  HALVING_KERNEL8,  // 8 x 8 integer kernel
};

struct FilterSamplers {
  Vec4 (*color)(const Image &image, Flt x, Flt y, Bool clamp, Bool alpha_weight);
  ColorGrid colorGrid;  // color over a whole level (ColorGrid.h); null for FILTER_NEAREST
  Flt (*pixel)(const Image &image, Flt x, Flt y, Bool clamp);
  Vec4 (*color3D)(const Image &image, Flt x, Flt y, Flt z, Bool clamp);
  Flt (*pixel3D)(const Image &image, Flt x, Flt y, Flt z, Bool clamp);
  // The kernel of the filter's area sampler (AreaKernel.h); null: no area sampling (the point
  // sampler serves when shrinking too).
  const AreaKernel *area;
  FILTER_HALVING halving;
};

// The samplers of a filter; FILTER_NO_SCALE has none (all null).
const FilterSamplers &FilterSamplersOf(Int filter);
}  // namespace XN
