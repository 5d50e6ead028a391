#pragma once
// The ways the library evaluates its generators. Every path gives the very same bits for every
// input; they differ only in speed.
// - Reference: every octave wraps its coordinates and tests whether each lattice coordinate
//   fits 32 bits, and cell noise searches all 5^D cells around the point.
// - Scalar: an octave sum whose coordinates all stay well inside the range where the wrap
//   changes nothing and lattice coordinates fit 32 bits runs without those tests (decided once
//   per point); cell noise skips the cells that cannot hold a nearer seed point. The rows of the
//   builders' 2-D octave sums go through the lane kernels with one plain double per lane, so
//   that a row's samples share each octave's y axis and lattice-column gradients.
// - SSE2, AVX2: as Scalar, and the rows of the builders are evaluated two or four samples at a
//   time, one per lane of the processor's vector registers, every lane doing the scalar
//   operations in the scalar order (no fused multiply-add).
// On every path but Reference the builders sample whole graphs in the elements' row form
// (PipelineElement2D::getRow); on Reference they evaluate every sample point by point.
// The path in use is the best the processor has unless a test or a benchmark forces another.
// Any thread may read it; forcing it while others evaluate changes only their speed.
#include "base/Types.h"

namespace noise {
enum class NoisePath : XN::Int { Reference, Scalar, SSE2, AVX2 };

// The fastest path this processor runs (AVX2 needs the processor's and the system's support).
NoisePath BestNoisePath();
// The path evaluations take now.
NoisePath ActiveNoisePath();
// Evaluations take path from now on; a path beyond the processor's gives BestNoisePath. The
// path now in use comes back.
NoisePath ForceNoisePath(NoisePath path);

// Generator rows handed to lane kernels since the program started, on every thread:
// tests and benchmarks read it to see that the lanes did the work.
XN::ULong LaneRowsTaken();
}  // namespace noise
