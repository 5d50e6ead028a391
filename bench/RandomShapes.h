#pragma once
// Random cases of the geometry benchmarks: coordinates uniform in [-2, 2), boxes spanned by two
// such points. Deterministic for a seeded generator.
#include "geometry/Box.h"
#include "math/Random.h"

namespace XNBench {
inline XN::Flt RandomFlt(XN::Random &rnd) { return XN::Flt(rnd.next() / 4294967296.0 * 4 - 2); }
inline XN::Vec RandomVec(XN::Random &rnd) { return XN::Vec(RandomFlt(rnd), RandomFlt(rnd), RandomFlt(rnd)); }
inline XN::Box RandomBox(XN::Random &rnd) {
  XN::Box b;
  return b.from(RandomVec(rnd), RandomVec(rnd));
}
}  // namespace XNBench
