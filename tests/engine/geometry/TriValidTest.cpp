#include <gtest/gtest.h>

#include <random>

#include "geometry/FaceEdges.h"
#include "geometry/Tri.h"
#include "math/Constants.h"

using namespace XN;

// Tri::valid answers most triangles from their area and longest side; it must give exactly the
// per-corner distance test's answer, above all where float rounding of that test matters:
// corners within a few EPS of the opposite side (or of another corner) at distances from the
// origin up to 10^6, in every orientation, and triangles of ordinary shape.
TEST(Tri, ValidGivesTheCornerDistanceTestsAnswerNearTheBound) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<Flt> unit(-1, 1), fraction(0, 1);
  const Flt offsets[] = {0, 1, 60, 1000, 1e4f, 1e6f};
  const Flt sizes[] = {1e-4f, 1e-2f, 1, 30};
  Int kept = 0, dropped = 0;
  for (Flt offset : offsets)
    for (Flt size : sizes)
      for (Int round = 0; round < 4000; round++) {
        Vec origin(unit(rng) * offset, unit(rng) * offset, unit(rng) * offset), along(unit(rng), unit(rng), unit(rng)),
            across(unit(rng), unit(rng), unit(rng));
        along.normalize();
        across = Cross(along, across);
        across.normalize();
        // p2 at a height from the line p0-p1 around EPS, or over the whole size for some.
        Flt height = round % 4 == 0 ? fraction(rng) * size : fraction(rng) * 4 * EPS;
        Tri t;
        t.p[0] = origin;
        t.p[1] = origin + along * size;
        t.p[2] = origin + along * (size * (fraction(rng) * 1.4f - 0.2f)) + across * height;
        Bool exact = FaceCornersApart(t.p, 3);
        ASSERT_EQ(t.valid(), exact) << "offset " << offset << " size " << size << " round " << round;
        (exact ? kept : dropped)++;
      }
  // Both answers were met often.
  EXPECT_GT(kept, 10000);
  EXPECT_GT(dropped, 10000);
}
