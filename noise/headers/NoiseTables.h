#pragma once
// The constant tables of the coherent-noise primitive, indexed by the lattice hash (0..255).
// Their values are part of the library's frozen numeric results.
#include "base/Types.h"

namespace noise {
// 256 unit vectors (x, y, z, 0.0) spread evenly over the sphere; the fourth component is padding
// and never read. One-dimensional noise reads x, two-dimensional noise x and y.
extern const XN::Dbl GradientTable[256][4];

// 256 values -0.7 + 1.4 * P[i] / 255 (six significant digits) for a fixed permutation P of
// 0..255: every such value occurs once, so the table runs from -0.7 to 0.7 with mean 0.
extern const XN::Dbl ValueTable[256];
}  // namespace noise
