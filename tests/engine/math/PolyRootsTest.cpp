#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "math/PolyRoots.h"
#include "math/Random.h"
#include "engine/math/MatrixTesting.h"

using namespace XN;

namespace {
constexpr Dbl Untouched = 12345;

// Random roots in [-10, 10] at least gap apart, sorted.
template <Int N> void DistinctRoots(Random &rnd, Dbl (&roots)[N], Dbl gap) {
  do {
    for (Dbl &r : roots) r = Uniform(rnd, -10, 10);
    std::sort(roots, roots + N);
  } while (std::adjacent_find(roots, roots + N, [gap](Dbl a, Dbl b) { return b - a < gap; }) != roots + N);
}

// |a*x^2 + b*x + c| relative to the size of its terms and to b^2/|a|: the closed form loses
// the small root of a quadratic with b^2 >> |a*c| to cancellation, by about the precision
// times b^2/|a| in the residual.
Dbl QuadraticResidual(Dbl a, Dbl b, Dbl c, Dbl x) {
  Dbl scale = std::fabs(a) * x * x + std::fabs(b * x) + std::fabs(c) + b * b / std::fabs(a);
  return std::fabs((a * x + b) * x + c) / scale;
}
// |a*x^3 + b*x^2 + c*x + d| relative to the size of its terms.
Dbl CubicResidual(Dbl a, Dbl b, Dbl c, Dbl d, Dbl x) {
  Dbl scale = std::fabs(a * x * x * x) + std::fabs(b * x * x) + std::fabs(c * x) + std::fabs(d);
  return std::fabs(((a * x + b) * x + c) * x + d) / scale;
}
}  // namespace

TEST(PolyRoots, LinearCases) {
  Flt x = Untouched;
  EXPECT_EQ(SolveLinear(0.0f, 0.0f, x), -1);
  EXPECT_EQ(SolveLinear(0.0f, 5.0f, x), 0);
  EXPECT_EQ(x, Untouched);
  EXPECT_EQ(SolveLinear(2.0f, -4.0f, x), 1);
  EXPECT_EQ(x, 2);
  Dbl d;
  EXPECT_EQ(SolveLinear(-4.0, 1.0, d), 1);
  EXPECT_EQ(d, 0.25);
}

TEST(PolyRoots, QuadraticCases) {
  struct Case {
    Dbl a, b, c;
    Int count;
    Dbl x0, x1;
  } cases[] = {
      {1, -3, 2, 2, 1, 2},  {-1, 3, -2, 2, 2, 1},         {1, 2, 1, 1, -1, Untouched}, {1, 0, 1, 0, Untouched, Untouched},
      {0, 2, -4, 1, 2, Untouched}, {0, 0, 0, -1, Untouched, Untouched}, {0, 0, 3, 0, Untouched, Untouched},
  };
  for (const Case &c : cases) {
    Dbl x0 = Untouched, x1 = Untouched;
    EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, x0, x1), c.count) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(x0, c.x0) << c.a << " " << c.b << " " << c.c;
    EXPECT_EQ(x1, c.x1) << c.a << " " << c.b << " " << c.c;
    Flt f0 = Untouched, f1 = Untouched;
    EXPECT_EQ(SolveQuadratic(Flt(c.a), Flt(c.b), Flt(c.c), f0, f1), c.count);
    EXPECT_EQ(f0, Flt(c.x0));
    EXPECT_EQ(f1, Flt(c.x1));
  }
}

TEST(PolyRoots, QuadraticRootsSatisfyTheEquation) {
  Random rnd(5, 6);
  for (Int i = 0; i < 20000; i++) {
    Dbl a = Uniform(rnd, -10, 10), b = Uniform(rnd, -10, 10), c = Uniform(rnd, -10, 10);
    Dbl x[2];
    Int n = SolveQuadratic(a, b, c, x[0], x[1]);
    ASSERT_EQ(n, b * b - 4 * a * c < 0 ? 0 : 2);
    for (Int r = 0; r < n; r++) ASSERT_LE(QuadraticResidual(a, b, c, x[r]), 1e-15) << a << " " << b << " " << c;
    if (n == 2) {
      ASSERT_EQ(x[0] < x[1], a > 0);  // x0 is the smaller root for a positive a
    }
    Flt fx[2];
    Int fn = SolveQuadratic(Flt(a), Flt(b), Flt(c), fx[0], fx[1]);
    for (Int r = 0; r < fn; r++) ASSERT_LE(QuadraticResidual(Flt(a), Flt(b), Flt(c), fx[r]), 1e-6) << a << " " << b << " " << c;
  }
}

TEST(PolyRoots, CubicCases) {
  Dbl x0 = Untouched, x1 = Untouched, x2 = Untouched;
  EXPECT_EQ(SolveCubic(1.0, -6.0, 11.0, -6.0, x0, x1, x2), 3);
  EXPECT_NEAR(x0, 3, 1e-12);
  EXPECT_NEAR(x1, 1, 1e-12);
  EXPECT_NEAR(x2, 2, 1e-12);

  x1 = x2 = Untouched;
  EXPECT_EQ(SolveCubic(1.0, 0.0, 0.0, -8.0, x0, x1, x2), 1);
  EXPECT_DOUBLE_EQ(x0, 2);
  EXPECT_EQ(x1, Untouched);
  EXPECT_EQ(x2, Untouched);

  EXPECT_EQ(SolveCubic(1.0, -3.0, 3.0, -1.0, x0, x1, x2), 3);  // p, q and D exactly 0: triple root
  EXPECT_EQ(x0, 1);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(x2, 1);

  EXPECT_EQ(SolveCubic(1.0, 0.0, -3.0, 2.0, x0, x1, x2), 3);  // the double root 1 twice
  EXPECT_NEAR(x0, 1, 1e-7);
  EXPECT_NEAR(x1, -2, 1e-12);
  EXPECT_NEAR(x2, 1, 1e-7);

  x2 = Untouched;
  EXPECT_EQ(SolveCubic(0.0, 1.0, -3.0, 2.0, x0, x1, x2), 2);  // the quadratic
  EXPECT_EQ(x0, 1);
  EXPECT_EQ(x1, 2);
  EXPECT_EQ(x2, Untouched);

  Flt f0, f1, f2;
  EXPECT_EQ(SolveCubic(1.0f, -6.0f, 11.0f, -6.0f, f0, f1, f2), 3);
  EXPECT_NEAR(f0, 3, 1e-5f);
  EXPECT_NEAR(f1, 1, 1e-5f);
  EXPECT_NEAR(f2, 2, 1e-5f);
  EXPECT_EQ(SolveCubic(1.0f, -3.0f, 3.0f, -1.0f, f0, f1, f2), 3);
  EXPECT_EQ(f0, 1);
  EXPECT_EQ(SolveCubic(2.0f, 0.0f, 0.0f, 16.0f, f0, f1, f2), 1);
  EXPECT_FLOAT_EQ(f0, -2);
  EXPECT_EQ(SolveCubic(0.0f, 0.0f, 0.0f, 0.0f, f0, f1, f2), -1);
}

TEST(PolyRoots, CubicRootsSatisfyTheEquation) {
  Random rnd(8, 1);
  for (Int i = 0; i < 20000; i++) {
    // Three distinct real roots: x0 the largest, x1 the smallest, x2 the middle one.
    Dbl roots[3];
    DistinctRoots(rnd, roots, 0.5);
    Dbl a = Uniform(rnd, 0.5, 4) * ((rnd.next() & 1) ? 1 : -1);
    Dbl b = -a * (roots[0] + roots[1] + roots[2]);
    Dbl c = a * (roots[0] * roots[1] + roots[0] * roots[2] + roots[1] * roots[2]);
    Dbl d = -a * roots[0] * roots[1] * roots[2];
    Dbl x0, x1, x2;
    ASSERT_EQ(SolveCubic(a, b, c, d, x0, x1, x2), 3);
    for (Dbl x : {x0, x1, x2}) ASSERT_LE(CubicResidual(a, b, c, d, x), 1e-10);
    ASSERT_NEAR(x0, roots[2], 1e-8);
    ASSERT_NEAR(x1, roots[0], 1e-8);
    ASSERT_NEAR(x2, roots[1], 1e-8);
    Flt f0, f1, f2;
    ASSERT_EQ(SolveCubic(Flt(a), Flt(b), Flt(c), Flt(d), f0, f1, f2), 3);
    for (Flt x : {f0, f1, f2}) ASSERT_LE(CubicResidual(Flt(a), Flt(b), Flt(c), Flt(d), x), 5e-2);
    ASSERT_NEAR(f0, roots[2], 2e-2);
    ASSERT_NEAR(f1, roots[0], 2e-2);
    ASSERT_NEAR(f2, roots[1], 2e-2);

    // One real root r of (x - r)(x^2 + p*x + q) with q > p^2/4. Cardano's sum of two cube roots
    // cancels where they nearly meet, which costs the float form about two digits.
    Dbl r = Uniform(rnd, -10, 10), p = Uniform(rnd, -5, 5), q = p * p / 4 + Uniform(rnd, 0.5, 10);
    b = a * (p - r), c = a * (q - p * r), d = -a * q * r;
    Dbl one;
    ASSERT_EQ(SolveCubic(a, b, c, d, one, x1, x2), 1);
    ASSERT_LE(CubicResidual(a, b, c, d, one), 1e-5);
    ASSERT_NEAR(one, r, 1e-5);
    Flt fone;
    ASSERT_EQ(SolveCubic(Flt(a), Flt(b), Flt(c), Flt(d), fone, f1, f2), 1);
    ASSERT_LE(CubicResidual(Flt(a), Flt(b), Flt(c), Flt(d), fone), 5e-2);
  }
}

TEST(PolyRoots, TwoByTwoSystems) {
  Flt x = Untouched, y = Untouched;
  EXPECT_EQ(Solve2x2(1.0f, 0.0f, 0.0f, 1.0f, 3.0f, 4.0f, x, y), 1);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  Dbl dx = Untouched, dy = Untouched;
  EXPECT_EQ(Solve2x2(1.0, 2.0, 2.0, 4.0, 1.0, 1.0, dx, dy), 0);  // singular
  EXPECT_EQ(Solve2x2(1.0, 0.0, 0.0, 1.0, 0.0, 0.0, dx, dy), -1);  // the solution x = y = 0
  EXPECT_EQ(dx, Untouched);
  EXPECT_EQ(dy, Untouched);
  Random rnd(2, 2);
  for (Int i = 0; i < 10000; i++) {
    Dbl a = Uniform(rnd, -5, 5), b = Uniform(rnd, -5, 5), c = Uniform(rnd, -5, 5), d = Uniform(rnd, -5, 5);
    if (std::fabs(a * d - b * c) < 0.1) continue;
    Dbl sx = Uniform(rnd, -10, 10), sy = Uniform(rnd, -10, 10);
    ASSERT_EQ(Solve2x2(a, b, c, d, sx * a + sy * c, sx * b + sy * d, dx, dy), 1);
    ASSERT_NEAR(dx, sx, 1e-9);
    ASSERT_NEAR(dy, sy, 1e-9);
  }
}
