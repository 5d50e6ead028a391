#pragma once
// A one-channel sampler over a grid of positions: out[j x xs + i] gets the sampler's value of
// the image's locked level at (x[i], y[j]), exactly the value the per-position sampler
// (Image::pixelF...) gives. Each column's and row's footprint is computed once and each grid
// row reads its image rows once. The caller locks the image.
#include "base/Types.h"

namespace XN {
class Image;

void PixelGridSincRadial(const Image &image, Flt *out, const Flt *x, Int xs, const Flt *y, Int ys, Bool clamp);
}  // namespace XN
