/*
 * Checks Sweep, which moves a point along a vector and reports whether, and at what fraction of
 * the move, it meets a plane. A table of one-sided and two-sided moves runs against one plane,
 * with and without output pointers, and sentinel values of -7 show whether a miss wrote anything.
 * Further tests cover moves that can never hit and the 2D and double forms.
 */
#include "geometry/PlaneSweep.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace XN;

namespace {
struct PlaneSweepCase {
  const char *what;
  Flt start, move;  // the start's distance to the plane and the change of distance over the move
  Bool two_sided, hit;
  // Compared only when hit is true; the misses carry 0 here as a filler.
  Flt frac;
};
}  // namespace

TEST(PlaneSweep, PointAgainstThePlaneOneAndTwoSided) {
  const PlaneSweepCase cases[] = {
      {"against the normal from in front", 1, -2, false, true, 0.5f},
      {"ending exactly on the plane", 1, -1, false, true, 1},
      {"ending still in front", 1, -0.5f, false, false, 0},
      {"starting 0.0001 behind", -0.0001f, -1, false, true, 0},
      {"starting 0.0003 behind", -0.0003f, -1, false, false, 0},
      {"crossing from behind along the normal", -1, 2, false, false, 0},
      {"the same, two-sided", -1, 2, true, true, 0.5f},
      {"two-sided, 0.0001 beyond the front", 0.0001f, 1, true, true, 0},
      {"two-sided, 0.0003 beyond the front", 0.0003f, 1, true, false, 0},
      {"two-sided against the normal", 3, -4, true, true, 0.75f},
  };
  const Plane plane{Vec(5, 2, -1), Vec(0, 1, 0)};
  for (const PlaneSweepCase &c : cases) {
    // The plane is y = 2 with its normal along +y, so c.start and c.move act on y alone. The 2 in
    // x changes no distance but has to show up in hit_pos.
    Vec start(1, 2 + c.start, 3), move(2, c.move, 0), hit_pos(-7, -7, -7);
    Flt frac = -7;
    EXPECT_EQ(Sweep(start, move, plane, &frac, &hit_pos, c.two_sided), c.hit) << c.what;
    if (c.hit) {
      EXPECT_NEAR(frac, c.frac, 1e-6) << c.what;
      // The reported point lies on the path and is not projected onto the plane: a start 0.0001
      // behind hits at 0 and gives back the start itself.
      EXPECT_EQ(hit_pos, start + move * frac) << c.what;
    } else {
      EXPECT_EQ(frac, -7) << c.what;  // nothing written on a miss
      EXPECT_EQ(hit_pos, Vec(-7, -7, -7)) << c.what;
    }
    EXPECT_EQ(Sweep(start, move, plane, nullptr, nullptr, c.two_sided), c.hit) << c.what;
  }
}

TEST(PlaneSweep, ParallelAndNaNMovesNeverHit) {
  const Plane plane{Vec(0, 0, 0), Vec(0, 0, 1)};
  for (Bool two_sided : {false, true}) {
    EXPECT_FALSE(Sweep(Vec(0, 0, 0), Vec(1, 1, 0), plane, nullptr, nullptr, two_sided));
    // A NaN in the move, or in the start below, makes the distances NaN, and that has to end as a
    // miss.
    EXPECT_FALSE(Sweep(Vec(0, 0, 1), Vec(0, 0, NAN), plane, nullptr, nullptr, two_sided));
    EXPECT_FALSE(Sweep(Vec(0, 0, NAN), Vec(0, 0, -1), plane, nullptr, nullptr, two_sided));
  }
}

TEST(PlaneSweep, TwoDimensionalAndDoubleForms) {
  Flt frac;
  Vec2 hit;
  // The distance 4 changes by -8, so the hit comes at 4 / 8 = 0.5, at (0, 4) + (4, -8) * 0.5 = (2,
  // 0).
  EXPECT_TRUE(Sweep(Vec2(0, 4), Vec2(4, -8), Plane2{Vec2(0, 0), Vec2(0, 1)}, &frac, &hit, false));
  EXPECT_EQ(frac, 0.5f);
  EXPECT_EQ(hit, Vec2(2, 0));

  // A double sweep starting exactly on the plane, against its normal, hits at 0.
  Dbl frac_d = -1;
  VecD hit_d;
  EXPECT_TRUE(Sweep(VecD(3, 0, 0), VecD(-1, 5, 5), PlaneD{VecD(3, 9, 9), VecD(1, 0, 0)}, &frac_d, &hit_d, false));
  EXPECT_EQ(frac_d, 0);
  EXPECT_EQ(hit_d, VecD(3, 0, 0));

  // The double forms test the start's distance rounded to Flt: one just beyond the tolerance in
  // double rounds onto it and hits.
  const PlaneD2 line{VecD2(0, 0), VecD2(0, 1)};
  EXPECT_TRUE(Sweep(VecD2(0, -0.000199999996), VecD2(0, -1), line, nullptr, nullptr, false));
  EXPECT_FALSE(Sweep(VecD2(0, -0.0002001), VecD2(0, -1), line, nullptr, nullptr, false));
  VecD2 hit_d2;
  EXPECT_TRUE(Sweep(VecD2(1, 2), VecD2(0, -4), line, &frac_d, &hit_d2, true));
  EXPECT_EQ(frac_d, 0.5);
  EXPECT_EQ(hit_d2, VecD2(1, 0));
}
