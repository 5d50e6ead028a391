#pragma once
// The octave sums of the Perlin and Billow generators: fractal noise as a sum of lattice-noise
// octaves at growing frequencies and falling amplitudes. An element prepares its octave table
// and scale once when it is built and then evaluates points with these sums.
#include "NoisePipeline.h"

namespace noise {
struct OctaveEntry {
  XN::Int seed;
  XN::Dbl frequency;
  XN::Dbl amplitude;
};

// The number of octave entries an element makes for a module's octave count. A count below 0
// (only a damaged graph file holds one) makes none: as an unsigned size it would ask for
// billions of entries.
inline XN::UInt OctaveTableSize(XN::Int count) { return count > 0 ? XN::UInt(count) : 0; }

// Fills count entries: entry i has seed (seed + i) wrapped to 32 bits, frequency
// frequency * lacunarity^i and amplitude persistence^i, both by repeated multiplication.
void FillOctaves(OctaveEntry *table, XN::UInt count, XN::Dbl frequency, XN::Dbl lacunarity, XN::Dbl persistence,
                 XN::Int seed);

// The factor applied to every octave's raw noise: scale, halved for qualities above 2 (the value
// noise qualities and any larger value).
XN::Dbl OctaveScale(XN::Dbl scale, XN::Int quality);

// The largest |frequency| of the table's entries; infinite when one of them is not finite. Octave
// sums take it to know, once per point, whether every octave's coordinates stay in the range
// where they can skip the wrap and the range tests (NoisePaths.h).
XN::Dbl OctaveReach(const OctaveEntry *table, XN::UInt count);

// Octave sums at the point p of D coordinates (x, y, z), D = 1, 2 or 3; reach is the table's
// OctaveReach. The raw noise n of an octave is lattice noise of the quality, with the octave's
// seed, at the point's coordinates times the octave's frequency, each passed through
// WrapCoordinate.
// Perlin: starting at 0.0, each octave adds amplitude * (n * scale).
template <XN::Int D>
XN::Dbl PerlinSum(const OctaveEntry *octaves, XN::UInt count, XN::Int quality, XN::Dbl scale, XN::Dbl reach,
                  const XN::Dbl *p);
// Billow: starting at 0.5, each octave adds (2 |n * scale| - 1) * amplitude.
template <XN::Int D>
XN::Dbl BillowSum(const OctaveEntry *octaves, XN::UInt count, XN::Int quality, XN::Dbl scale, XN::Dbl reach,
                  const XN::Dbl *p);

// The sums at the samples of mask of a row, D = 2 or 3, as PipelineElement2D::getRow gives
// them, computed in the lanes of the active path (NoisePaths.h); false, with nothing written,
// when the path has no lanes.
template <XN::Int D>
XN::Bool PerlinRow(const OctaveEntry *octaves, XN::UInt count, XN::Int quality, XN::Dbl scale, XN::Dbl reach,
                   const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out);
template <XN::Int D>
XN::Bool BillowRow(const OctaveEntry *octaves, XN::UInt count, XN::Int quality, XN::Dbl scale, XN::Dbl reach,
                   const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out);
}  // namespace noise
