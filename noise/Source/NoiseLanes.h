#pragma once
// Rows of generator values computed several samples at a time, one sample per lane of the
// processor's vector registers (SSE2: two doubles, AVX2: four), or one plain double per lane
// on the scalar path. Each lane does exactly the scalar operations in the scalar order, without
// fused multiply-add, so every value is the very value the scalar element gives. The kernels
// are compiled once per instruction set (NoiseLanesScalar.cpp, NoiseLanesSSE2.cpp,
// NoiseLanesAVX2.cpp, the last with AVX2 enabled for its own functions only) and chosen at run
// time by the active path (NoisePaths.h).
#include "NoiseOctaves.h"
#include "NoisePaths.h"
#include "NoisePipeline.h"

namespace noise {
// An octave sum as an element holds it (NoiseOctaves.h, NoiseRidgedMulti.h).
struct OctaveRow {
  enum Kind { PERLIN, BILLOW, RIDGED };
  Kind kind;
  const OctaveEntry *octaves;
  XN::UInt count;
  XN::Int quality;
  XN::Dbl scale, reach;
  XN::Dbl offset, gain;  // RIDGED only
};

// Cell noise as an element holds it (NoiseVoronoi.h).
struct CellRow {
  XN::Dbl frequency;
  XN::Int seed;
  XN::Dbl displacement;
  bool distance;
};

// The distance term's factor, the square root of the dimension as the noise is defined with it
// (the 2-D factor is one unit in the last place below the nearest double to the root of 2).
template <XN::Int D> constexpr XN::Dbl DistanceFactor = D == 2 ? 1.414213562373095 : 1.7320508075688772;

// Samples a kernel takes at most in one call.
constexpr XN::Int LaneChunk = 64;

// The kernels of one instruction set. Each computes the n samples (n a multiple of width, at
// most LaneChunk) at (x[i], rest[0]) in 2-D or (x[i], rest[0], rest[1]) in 3-D into out; a
// kernel is null where the set's lanes are not faster than the scalar fast path.
struct LaneSet {
  XN::Int width;
  // false, with nothing written, when a sample's coordinates are not all near (lattice::Near):
  // such samples take the scalar loop.
  bool (*const octaves2D)(const OctaveRow &row, const XN::Dbl *x, const XN::Dbl *rest, XN::Int n, XN::Dbl *out);
  bool (*const octaves3D)(const OctaveRow &row, const XN::Dbl *x, const XN::Dbl *rest, XN::Int n, XN::Dbl *out);
  // The same for cell noise: false when a sample's coordinates times the frequency are not all
  // near.
  bool (*const cells2D)(const CellRow &row, const XN::Dbl *x, const XN::Dbl *rest, XN::Int n, XN::Dbl *out);
  bool (*const cells3D)(const CellRow &row, const XN::Dbl *x, const XN::Dbl *rest, XN::Int n, XN::Dbl *out);
};

const LaneSet &LanesScalar();
const LaneSet &LanesSSE2();
const LaneSet &LanesAVX2();

// The kernels of the active path; null when it has no lanes.
inline const LaneSet *ActiveLanes() {
  switch (ActiveNoisePath()) {
    case NoisePath::Scalar: return &LanesScalar();
    case NoisePath::SSE2: return &LanesSSE2();
    case NoisePath::AVX2: return &LanesAVX2();
    default: return nullptr;
  }
}

// Counts a row that the lanes took (LaneRowsTaken).
void CountLaneRow();

// The values at the samples of mask of a row, D = 2 or 3: packed together, the last repeated up
// to a whole batch of the lanes' width (every lane computes on its own, so the repeats change
// no other lane), in chunks through the kernel of the active path that member names, and one(p)
// for every sample of a chunk the kernel does not take, p its point. false, with nothing
// written, when the active path has no lanes or no such kernel.
template <XN::Int D, typename ROW, typename ONE>
bool LaneRow(bool (*const LaneSet::*member)(const ROW &, const XN::Dbl *, const XN::Dbl *, XN::Int, XN::Dbl *),
             const ROW &row, const XN::Dbl *x, const XN::Dbl *rest, RowMask mask, XN::Dbl *out, ONE one) {
  static_assert(D == 2 || D == 3);
  static_assert(LaneChunk % 4 == 0 && RowChunk % 4 == 0);  // whole batches of every width
  const LaneSet *lanes = ActiveLanes();
  if (!lanes || !(lanes->*member) || !mask) return false;
  CountLaneRow();
  XN::Dbl packed[RowChunk], values[RowChunk];
  XN::Int n = 0;
  ForRowSamples(mask, [&](XN::Int i) { packed[n++] = x[i]; });
  const XN::Int whole = (n + lanes->width - 1) / lanes->width * lanes->width;
  for (XN::Int k = n; k < whole; k++) packed[k] = packed[n - 1];
  for (XN::Int start = 0; start < whole; start += LaneChunk) {
    const XN::Int m = whole - start < LaneChunk ? whole - start : LaneChunk;
    if ((lanes->*member)(row, packed + start, rest, m, values + start)) continue;
    for (XN::Int k = start; k < start + m && k < n; k++) {
      const XN::Dbl p[3] = {packed[k], rest[0], D == 3 ? rest[1] : 0.0};
      values[k] = one(p);
    }
  }
  XN::Int k = 0;
  ForRowSamples(mask, [&](XN::Int i) { out[i] = values[k++]; });
  return true;
}
}  // namespace noise
