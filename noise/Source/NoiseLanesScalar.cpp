// The lane kernels with one plain double per lane, for the scalar path: no vector instructions,
// but a row's samples still share what they have in common (the y axis of an octave, and in
// 2-D the gradients of the lattice columns the row crosses) instead of finding it per sample.
#include <cmath>

#include "NoiseLanes.h"
#include "NoiseLattice.h"
#include "NoiseTables.h"

namespace noise {
namespace {
namespace single {  // apart from the vector kernels when the units are compiled as one
struct Lanes {
  static constexpr XN::Int N = 1;
  using D = XN::Dbl;
  using I = XN::UInt;

  static D set(XN::Dbl v) { return v; }
  static D load(const XN::Dbl *p) { return *p; }
  static void store(XN::Dbl *p, D v) { *p = v; }
  static D add(D a, D b) { return a + b; }
  static D sub(D a, D b) { return a - b; }
  static D mul(D a, D b) { return a * b; }
  static D sqrt(D v) { return std::sqrt(v); }
  static D abs(D v) { return std::fabs(v); }
  static bool lessEq(D a, D b) { return a <= b; }
  static bool greater(D a, D b) { return a > b; }
  static bool less(D a, D b) { return a < b; }
  static D select(bool mask, D a, D b) { return mask ? a : b; }
  static D mask(bool m, D v) { return m ? v : 0.0; }
  static bool equal(D a, D b) { return a == b; }
  static bool either(bool a, bool b) { return a || b; }
  static bool any(bool m) { return m; }
  static I truncate(D v) { return I(XN::Int(v)); }
  static D toDouble(I v) { return D(XN::Int(v)); }
  static I seti(XN::UInt v) { return v; }
  static I addi(I a, I b) { return a + b; }
  static I xori(I a, I b) { return a ^ b; }
  static I shri8(I v) { return v >> 8; }
  static I low8(I v) { return v & 255u; }
  static I andi(I v, XN::UInt c) { return v & c; }
  static I shri13(I v) { return v >> 13; }
  static I muli(I a, I b) { return a * b; }
  static I mulc(I v, XN::UInt c) { return v * c; }
  template <XN::Int DIM> static void gradients(I index, D (&g)[DIM]) {
    for (XN::Int d = 0; d < DIM; d++) g[d] = GradientTable[index][d];
  }
  static void quads(const XN::Dbl *base, I index, D (&g)[4]) {
    for (XN::Int j = 0; j < 4; j++) g[j] = base[2 * index + j];
  }
  template <XN::Int STRIDE> static D gather(const XN::Dbl *base, I index) { return base[index * STRIDE]; }
};

#include "NoiseLaneKernels.h"
}  // namespace single
}  // namespace

const LaneSet &LanesScalar() {
  static const LaneSet set = {single::Lanes::N, single::OctaveChunk<2>, nullptr, nullptr, nullptr};
  return set;
}
}  // namespace noise
