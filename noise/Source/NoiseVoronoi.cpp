#include "NoiseVoronoi.h"

#include <cmath>

#include "NoiseFileForm.h"
#include "NoiseLattice.h"
#include "NoiseLanes.h"
#include "file/File.h"
#include "math/ScalarMath.h"

namespace noise {
namespace {
using XN::Dbl;
using XN::Int;
using XN::UInt;

constexpr const char *VoronoiFile = "noise/Source/NoiseVoronoi";

// Integer lattice noise in (-1, 1] from the hash n = 1619 x + 31337 y + 6971 z + 1013 seed
// of a lattice position (32-bit wrap-around; z left out in 2-D).
Dbl HashValue(UInt n) {
  n &= 0x7FFFFFFFu;
  n ^= n >> 13;
  UInt m = (n * (n * n * 60493u + 19990303u) - 771171059u) & 0x7FFFFFFFu;
  return 1.0 - Dbl(m) / 1073741824.0;
}

template <Int D> Dbl SquaredDistance(const Dbl *a, const Dbl *b) {
  Dbl sum = (a[0] - b[0]) * (a[0] - b[0]);
  for (Int d = 1; d < D; d++) sum = sum + (a[d] - b[d]) * (a[d] - b[d]);
  return sum;
}

// The order in which the pruned search takes the five cells of an axis: the point's own first.
constexpr Int CentreFirst[5] = {2, 1, 3, 0, 4};

// The search for the nearest seed point among the 5^D cells around the point's own, in order
// with x outermost; a strictly nearer seed point replaces the one found, so on equal distances
// the cell met first stays.
template <Int D> struct CellSearch {
  Dbl f[D];          // the point times the frequency
  Dbl corner[D][5];  // the lattice coordinates of the five cells on each axis
  UInt hash[D][5];   // and their hash terms
  UInt seed_hash[D];  // axis d of a seed point takes the seed + d
  Dbl min_dist = 2147483647.0;
  Dbl candidate[D] = {};
  Int found = -1;  // the pruned search: the number of the cell of the candidate in visit's order

  // The seed point of the cell at hash h with the lattice coordinates corner[d][at[d]].
  void seedPoint(UInt h, const Int *at, Dbl *point) const {
    for (Int d = 0; d < D; d++) point[d] = corner[d][at[d]] + HashValue(h + seed_hash[d]);
  }

  // Visits the cells of axes A and after, at the given offsets of the axes before.
  template <Int A> void visit(UInt h, const Int *cell) {
    Int at[D];
    for (Int d = 0; d < A; d++) at[d] = cell[d];
    for (at[A] = 0; at[A] < 5; at[A]++) {
      UInt ha = h + hash[A][at[A]];
      if constexpr (A + 1 < D) {
        visit<A + 1>(ha, at);
      } else {
        Dbl point[D];
        seedPoint(ha, at, point);
        Dbl dist = SquaredDistance<D>(point, f);
        if (dist < min_dist) {
          min_dist = dist;
          for (Int d = 0; d < D; d++) candidate[d] = point[d];
        }
      }
    }
  }

  // The same winner as visit, with fewer cells: the cells are taken centre first, so that a near
  // seed point is found early, and every cell whose nearest possible seed point lies farther
  // than the best found so far is skipped. Of equal distances the cell that comes first in
  // visit's order wins. A seed point lies within one unit of its cell's lattice coordinate c on
  // every axis, so its rounded distance to the point on an axis is never below the rounded gap
  // between the point and [c - 1, c + 1]; the sums of the squares, added in the same order, keep
  // that order, so a skipped cell could at best have tied.
  void nearest() {
    for (Int d = 0; d < D; d++)
      for (Int k = 0; k < 5; k++) {
        const Dbl lo = corner[d][k] - 1.0, hi = corner[d][k] + 1.0;
        const Dbl gap = f[d] < lo ? lo - f[d] : f[d] > hi ? f[d] - hi : 0.0;
        gap_squared[d][k] = gap * gap;
      }
    Int at[D];
    search<0>(0, 0.0, 0, at);
  }

  template <Int A> void search(UInt h, Dbl below, Int number, Int *at) {
    for (Int k : CentreFirst) {
      const Dbl bound = A == 0 ? gap_squared[0][k] : below + gap_squared[A][k];
      if (bound > min_dist) continue;
      at[A] = k;
      const UInt ha = h + hash[A][k];
      const Int na = number * 5 + k;
      if constexpr (A + 1 < D) {
        search<A + 1>(ha, bound, na, at);
      } else {
        Dbl point[D];
        seedPoint(ha, at, point);
        Dbl dist = SquaredDistance<D>(point, f);
        if (dist < min_dist || (dist == min_dist && na < found)) {
          min_dist = dist;
          found = na;
          for (Int d = 0; d < D; d++) candidate[d] = point[d];
        }
      }
    }
  }

  Dbl gap_squared[D][5];  // per axis and cell, the square of the gap to the cell's seed points
};

// The end of the cell search: the value of the point f (the point times the frequency) whose
// nearest seed point is candidate. The lane kernels compute the same in lanes.
template <Int D> Dbl CellValue(const Dbl *f, const Dbl *candidate, Dbl displacement, bool distance) {
  Dbl t = distance ? XN::SqrtS(SquaredDistance<D>(f, candidate)) * DistanceFactor<D> - 1.0 : 0.0;
  UInt h = 0;  // the cell value: the seed point's floor position with seed 0
  for (Int d = 0; d < D; d++) h += lattice::HashAxis[d] * UInt(TruncateToInt(std::floor(candidate[d])));
  return t + displacement * HashValue(h);
}
}  // namespace

template <Int D> Dbl VoronoiValue(const Dbl *p, Dbl frequency, Int seed, Dbl displacement, XN::Bool distance) {
  CellSearch<D> s;
  for (Int d = 0; d < D; d++) {
    s.f[d] = p[d] * frequency;
    lattice::Axis base = lattice::FindAxis(s.f[d]);  // the lattice coordinate below (0 gives -1)
    for (Int k = 0; k < 5; k++) {
      s.corner[d][k] = base.c0 + (k - 2);
      s.hash[d][k] = lattice::HashAxis[d] * (base.bits + UInt(k - 2));
    }
    s.seed_hash[d] = 1013u * (UInt(seed) + UInt(d));
  }
  if (ActiveNoisePath() == NoisePath::Reference) {
    s.template visit<0>(0, nullptr);
  } else {
    s.nearest();
  }
  return CellValue<D>(s.f, s.candidate, displacement, distance);
}

template <Int D>
XN::Bool VoronoiRow(Dbl frequency, Int seed, Dbl displacement, XN::Bool distance, const Dbl *x, const Dbl *rest, RowMask mask,
                    Dbl *out) {
  const CellRow row{frequency, seed, displacement, distance};
  return LaneRow<D>(D == 2 ? &LaneSet::cells2D : &LaneSet::cells3D, row, x, rest, mask, out,
                    [&](const Dbl *p) { return VoronoiValue<D>(p, frequency, seed, displacement, distance); });
}
template XN::Bool VoronoiRow<2>(Dbl, Int, Dbl, XN::Bool, const Dbl *, const Dbl *, RowMask, Dbl *);
template XN::Bool VoronoiRow<3>(Dbl, Int, Dbl, XN::Bool, const Dbl *, const Dbl *, RowMask, Dbl *);

template Dbl VoronoiValue<2>(const Dbl *, Dbl, Int, Dbl, XN::Bool);
template Dbl VoronoiValue<3>(const Dbl *, Dbl, Int, Dbl, XN::Bool);

VoronoiElement<PipelineElement1D>::VoronoiElement(const Pipeline1D &, const XN::ULong *, const VoronoiModule &) {
  Fatal("Pipeline1D Voronoi isn't implemented", NOISE_AT(VoronoiFile));
}

void VoronoiModule::write(XN::File &f) const {
  Module::write(f);
  f.putInt(0);
  PutF32(f, mFrequency);
  f.putInt(mSeed);
  PutF32(f, mDisplacement);
  f.putByte(mEnableDistance);
}

void VoronoiModule::read(XN::File &f) {
  Module::read(f);
  if (f.getInt() != 0) return;
  mFrequency = GetF32(f);
  mSeed = f.getInt();
  mDisplacement = GetF32(f);
  mEnableDistance = f.getByte();
}
}  // namespace noise
