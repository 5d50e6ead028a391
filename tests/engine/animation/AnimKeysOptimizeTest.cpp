// Key reduction: which keys go for each tolerance, spline against linear keys, the ends, single
// keys, looping, and a reduced track sampled against its input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animation/AnimParams.h"
#include "animation/Animation.h"

using namespace XN;

namespace {
// Position keys (time, x) along the x axis, with an optional lift in y per key.
AnimKeys OptimizePosKeys(const std::vector<std::pair<Flt, Flt>> &keys) {
  AnimKeys k;
  k.poss.setNum(Int(keys.size()));
  for (Int i = 0; i < Int(keys.size()); i++) k.poss[i] = {keys[size_t(i)].first, Vec(keys[size_t(i)].second, 0, 0)};
  return k;
}

std::vector<Flt> OptimizeTimes(const Mems<AnimKeys::Pos> &keys) {
  std::vector<Flt> times;
  for (const AnimKeys::Pos &k : keys) times.push_back(k.time);
  return times;
}

// An orientation turned by angle about the y axis.
Orient OptimizeTurn(Flt angle) { return Orient(Vec(std::sin(angle), 0, std::cos(angle)), Vec(0, 1, 0)); }
}  // namespace

// Which position keys stay, for linear and spline keys and several tolerances.
TEST(AnimKeysOptimize, PositionKeysKeptTable) {
  const std::vector<std::pair<Flt, Flt>> line = {{0, 0}, {0.5f, 5}, {1, 10}};
  struct Case {
    const char *what;
    std::vector<std::pair<Flt, Flt>> keys;
    Flt lift;  // y of the middle key
    Bool linear, loop;
    Flt length, pos_eps;
    std::vector<Flt> kept;
  } cases[] = {
      {"collinear, linear: the middle goes", line, 0, true, false, 1, 0.001f, {0, 1}},
      // At the mid-point 0.75 the input spline gives 7.8125, the spline without the key 7.96875.
      {"collinear, spline: the middle stays", line, 0, false, false, 1, 0.001f, {0, 0.5f, 1}},
      {"collinear, spline, 0.2: the middle goes", line, 0, false, false, 1, 0.2f, {0, 1}},
      {"lifted 0.01, 0.001: stays", line, 0.01f, true, false, 1, 0.001f, {0, 0.5f, 1}},
      {"lifted 0.01, 0.1: goes", line, 0.01f, true, false, 1, 0.1f, {0, 1}},
      {"last equal to the one before: goes", {{0, 0}, {0.5f, 5}, {1, 5}}, 0, true, false, 1, 0.001f, {0, 0.5f}},
      {"last near the one before: stays", {{0, 0}, {0.5f, 5}, {1, 5.01f}}, 0, true, false, 1, 0.001f, {0, 0.5f, 1}},
      {"first equal to the one after: goes", {{0, 5}, {0.5f, 5}, {1, 10}}, 0, true, false, 1, 0.001f, {0.5f, 1}},
      {"a negative tolerance: nothing goes", line, 0, true, false, 1, -1, {0, 0.5f, 1}},
      {"a NaN tolerance: nothing goes", line, 0, true, false, 1, NAN, {0, 0.5f, 1}},
      {"an infinite tolerance: nothing goes", line, 0, true, false, 1, INFINITY, {0, 0.5f, 1}},
      {"0: only exact keys go", {{0, 0}, {0.5f, 5}, {1, 10}, {1.5f, 15.001f}}, 0, true, false, 2, 0, {0, 1, 1.5f}},
      // Looping over 2: removing key 0 tests it against the last key shifted by one length (x 4 at
      // time -0.5 and 10 at 1 give 6 at 0, not 0).
      {"looping: the first key against the shifted last", {{0, 0}, {1, 10}, {1.5f, 4}}, 0, true, true, 2, 0.001f, {0, 1, 1.5f}},
      {"looping: a key on the seam's line goes", {{0, 6}, {1, 10}, {1.5f, 4}}, 0, true, true, 2, 0.001f, {1, 1.5f}},
      {"too short to loop: as not looping", {{0, 0}, {0, 0}, {0, 0}}, 0, true, true, 0, 0.001f, {}},
  };
  for (const Case &c : cases) {
    AnimKeys k = OptimizePosKeys(c.keys);
    if (k.poss.elms() == 3) k.poss[1].pos.y = c.lift;
    k.optimize(c.loop, c.linear, c.length, 0.01f, c.pos_eps, 0.01f);
    EXPECT_EQ(OptimizeTimes(k.poss), c.kept) << c.what;
  }
}

// Single keys: a zero position or scale goes, a non-zero one and an orientation stay; negative
// tolerances keep them.
TEST(AnimKeysOptimize, SingleKeys) {
  AnimKeys k;
  k.orns.setNum(1);
  k.orns[0] = {0, Orient(Vec(0, 0, 1), Vec(0, 1, 0))};
  k.poss.setNum(1);
  k.poss[0] = {0.5f, Vec(0, 0, 0)};
  k.scales.setNum(1);
  k.scales[0] = {0.5f, Vec(0, 0, 0)};
  AnimKeys kept = k;
  kept.optimize(false, false, 1, -1, -1, -1);
  EXPECT_EQ(kept.orns.elms() + kept.poss.elms() + kept.scales.elms(), 3);
  k.optimize(false, false, 1, 0.01f, 0.001f, 0.001f);
  EXPECT_EQ(k.orns.elms(), 1);
  EXPECT_EQ(k.poss.elms(), 0);
  EXPECT_EQ(k.scales.elms(), 0);

  AnimKeys off;
  off.poss.setNum(1);
  off.poss[0] = {0, Vec(0, 0.01f, 0)};
  off.scales.setNum(1);
  off.scales[0] = {0, Vec(0, 0, 0.01f)};
  off.optimize(false, false, 1, 0.01f, 0.001f, 0.001f);
  EXPECT_EQ(off.poss.elms(), 1);
  EXPECT_EQ(off.scales.elms(), 1);
}

// Orientations: a turn at a steady rate loses its middle key with linear keys; a negative
// angle keeps every key, 0 removes only keys repeated exactly.
TEST(AnimKeysOptimize, OrientationTolerance) {
  auto turns = [](std::vector<Flt> angles) {
    AnimKeys k;
    k.orns.setNum(Int(angles.size()));
    for (Int i = 0; i < k.orns.elms(); i++) k.orns[i] = {Flt(i), OptimizeTurn(angles[size_t(i)])};
    return k;
  };
  AnimKeys steady = turns({0, 0.1f, 0.2f});
  steady.optimize(false, true, 2, 0.01f, 0.001f, 0.001f);
  EXPECT_EQ(steady.orns.elms(), 2);

  AnimKeys negative = turns({0, 0, 0});
  negative.optimize(false, true, 2, -0.1f, 0.001f, 0.001f);
  EXPECT_EQ(negative.orns.elms(), 3);

  AnimKeys zero = turns({0, 0, 0, 0.3f});
  zero.optimize(false, true, 3, 0, 0.001f, 0.001f);
  ASSERT_EQ(zero.orns.elms(), 2);  // keys 1 and 0, repeated exactly by key 2, go; key 2 and the turn stay
  EXPECT_EQ(zero.orns[0].time, 2);
  EXPECT_EQ(zero.orns[1].time, 3);

  AnimKeys bent = turns({0, 0.1f, 0.3f});
  bent.optimize(false, true, 2, 0.01f, 0.001f, 0.001f);
  EXPECT_EQ(bent.orns.elms(), 3);
}

// A sampled motion of 200 keys per array reduced: far fewer keys, and the reduced track sampled
// at 1,000 times stays within each tolerance of the input (linear keys, where the largest
// difference lies at the input keys), and close to it with spline keys.
TEST(AnimKeysOptimize, ReducedTrackStaysWithinTolerances) {
  const Flt angle_eps = 0.01f, pos_eps = 0.01f, scale_eps = 0.01f, length = 4;
  for (Bool linear : {true, false}) {
    AnimKeys in;
    const Int n = 200;
    in.orns.setNum(n);
    in.poss.setNum(n);
    in.scales.setNum(n);
    for (Int i = 0; i < n; i++) {
      Flt t = length * Flt(i) / Flt(n - 1);
      in.orns[i] = {t, OptimizeTurn(std::sin(t * 1.3f))};
      in.poss[i] = {t, Vec(std::sin(t), t * 0.5f, std::cos(t * 2) * 0.3f)};
      in.scales[i] = {t, Vec(0, t < 2 ? 0 : (t - 2) * 0.2f, 0)};
    }
    AnimKeys out = in;
    out.optimize(false, linear, length, angle_eps, pos_eps, scale_eps);
    EXPECT_LT(out.orns.elms(), n / 4) << linear;
    EXPECT_LT(out.poss.elms(), n / 4) << linear;
    EXPECT_LE(out.scales.elms(), 8) << linear;  // still, a kink at 2 s
    // The spline between kept keys may stray a little past the tested points.
    const Flt slack = linear ? 1.001f : 1.5f;
    for (Int s = 0; s <= 1000; s++) {
      AnimParams p(false, linear, length, length * Flt(s) / 1000);
      Orient oi, oo;
      Vec pi, po, si, so;
      ASSERT_TRUE(in.orn(oi, p) && out.orn(oo, p) && in.pos(pi, p) && out.pos(po, p) && in.scale(si, p) && out.scale(so, p));
      EXPECT_GE(std::min(Dot(oi.dir, oo.dir), Dot(oi.perp, oo.perp)), std::cos(angle_eps * slack)) << linear << " " << p.time;
      EXPECT_LE((pi - po).length(), pos_eps * slack) << linear << " " << p.time;
      EXPECT_LE(std::max({std::abs(si.x - so.x), std::abs(si.y - so.y), std::abs(si.z - so.z)}), scale_eps * slack) << linear << " " << p.time;
    }
  }
}
