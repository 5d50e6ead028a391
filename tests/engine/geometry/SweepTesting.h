#pragma once
// Checks of sweeps given as sweep(T *hit_frac, V *hit_out) -> Bool, T the component type of V
// and hit_out the normal or hit point: the result, on a hit the fraction and the output (within
// 1e-6, or the given tolerance), on a miss that neither output was written, and the same result
// with null outputs. The twin form checks a float sweep and its double twin on one case.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/math/MatrixTesting.h"
#include "geometry/Ball.h"
#include "geometry/Circle.h"
#include "math/Edge.h"

namespace XNTest {
template <typename V, typename Sweep>
void ExpectSweep(Sweep sweep, XN::Bool hit, XN::Dbl frac, const V &out, const V &untouched, XN::Dbl tolerance = 1e-6) {
  XN::VecComp<V> got_frac = -7;
  V got_out = untouched;
  ASSERT_EQ(sweep(&got_frac, &got_out), hit);
  if (hit) {
    EXPECT_NEAR(got_frac, frac, tolerance);
    EXPECT_LE(MaxDifference(got_out, out), tolerance);
  } else {
    EXPECT_EQ(got_frac, -7);
    EXPECT_EQ(got_out, untouched);
  }
  EXPECT_EQ(sweep(nullptr, nullptr), hit);
}

// A named case: the result, and on a hit the fraction and the output.
template <typename V> struct SweepCase {
  const char *name;
  XN::Bool hit;
  XN::Flt frac;
  V out;
};
template <typename V, typename Sweep> void ExpectSweep(const SweepCase<V> &k, const V &untouched, Sweep sweep, XN::Dbl tolerance = 1e-6) {
  SCOPED_TRACE(k.name);
  ExpectSweep(sweep, k.hit, k.frac, k.out, untouched, tolerance);
}
template <typename V, typename SweepF, typename SweepD>
void ExpectSweepTwins(const SweepCase<V> &k, const V &untouched, SweepF sweep_f, SweepD sweep_d) {
  using VD = std::conditional_t<std::is_same_v<V, XN::Vec2>, XN::VecD2, XN::VecD>;
  SCOPED_TRACE(k.name);
  ExpectSweep(sweep_f, k.hit, k.frac, k.out, untouched);
  ExpectSweep(sweep_d, k.hit, k.frac, VD(k.out), VD(untouched));
}

// Exact double copies of float shapes.
inline XN::CircleD Widened(const XN::Circle &c) { return XN::CircleD{c.r, XN::VecD2(c.pos)}; }
inline XN::BallD Widened(const XN::Ball &b) { return XN::BallD{b.r, XN::VecD(b.pos)}; }
inline XN::EdgeD2 Widened(const XN::Edge2 &e) { return XN::EdgeD2{{XN::VecD2(e.p[0]), XN::VecD2(e.p[1])}}; }
inline XN::EdgeD Widened(const XN::Edge &e) { return XN::EdgeD{{XN::VecD(e.p[0]), XN::VecD(e.p[1])}}; }
}  // namespace XNTest
