#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geometry/Ball.h"
#include "geometry/BallCuts.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/CapsuleCuts.h"
#include "geometry/BoxCuts.h"
#include "math/Edge.h"
#include "geometry/Quad.h"
#include "geometry/QuadTests.h"
#include "geometry/Rect.h"
#include "geometry/Tri.h"
#include "geometry/TriInside.h"
#include "math/Matrix.h"
#include "math/Random.h"
#include "math/VecGeometry.h"

using namespace XN;

namespace {
// A generator whose first flt() is as near f as the 32-bit draw allows: the step inverted for
// a fixed, non-zero word 1 (the step is a bijection of the state).
Random GivingFlt(Dbl f) {
  const ULong y = 0x9E3779B97F4A7C15ull, out = ULong(std::llround(f * 4294967295.0));
  ULong z = (out - y) ^ y ^ (y >> 26);
  ULong xs = z ^ (z >> 17) ^ (z >> 34) ^ (z >> 51);
  return Random(xs ^ (xs << 23) ^ (xs << 46), y);
}

// Pearson's statistic of the counts against the expected shares.
Dbl ChiSquare(const Int *count, const Dbl *share, Int cells, Int total) {
  Dbl sum = 0;
  for (Int i = 0; i < cells; i++) {
    Dbl expected = share[i] * total;
    sum += (count[i] - expected) * (count[i] - expected) / expected;
  }
  return sum;
}
}  // namespace

TEST(RandomPoint, RectOutlineSideByTheFirstDraw) {
  const Rect rect{Vec2(10, 20), Vec2(12, 21)};  // 2 x 1: perimeter 6
  struct Case {
    Dbl t;
    Vec2 expected;
  } cases[] = {
      {1.0, Vec2(11, 20)},     // bottom, t in [0, 2]
      {3.0, Vec2(11, 21)},     // top, (2, 4]
      {4.5, Vec2(10, 20.5f)},  // left, (4, 5]
      {5.5, Vec2(12, 20.5f)},  // right
  };
  for (const Case &c : cases) {
    Random random = GivingFlt(c.t / 6);
    Vec2 p = random.point(rect, false);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.t;
  }
  const Rect line{Vec2(3, 0), Vec2(3, 5)};  // no width: left or right side, both at x = 3
  Random random(3, 4);
  for (Int i = 0; i < 200; i++) {
    Vec2 p = random.point(line, false);
    ASSERT_EQ(p.x, 3);
    ASSERT_TRUE(p.y >= 0 && p.y <= 5) << p.y;
  }
}

TEST(RandomPoint, BoxSurfaceFacesByArea) {
  const Box box(Vec(0, 0, 0), Vec(1, 2, 3));  // face areas 6, 6, 3, 3, 2, 2 of 22
  const Dbl share[6] = {6 / 22.0, 6 / 22.0, 3 / 22.0, 3 / 22.0, 2 / 22.0, 2 / 22.0};
  Int count[6] = {};
  Random random(0x5EED, 0xB0C5);
  const Int total = 22000;
  for (Int i = 0; i < total; i++) {
    Vec p = random.point(box, false);
    Int face = p.x == 0 ? 0 : p.x == 1 ? 1 : p.y == 0 ? 2 : p.y == 2 ? 3 : p.z == 0 ? 4 : p.z == 3 ? 5 : -1;
    ASSERT_GE(face, 0) << p.x << " " << p.y << " " << p.z;
    count[face]++;
  }
  EXPECT_LT(ChiSquare(count, share, 6, total), 20.5);  // 5 degrees of freedom, p = 0.001
}

TEST(RandomPoint, DrawOrderOnFacesAndEdges) {
  const Box box(Vec(0, 0, 0), Vec(1, 2, 3));
  // A first draw in the first x face's share: then z (the later free axis) draws before y.
  Random random = GivingFlt(0.1), copy = random;
  Vec p = random.point(box, false);
  copy.flt();
  Flt later = copy.flt(), earlier = copy.flt();
  EXPECT_EQ(p, Vec(0, earlier * 2, later * 3));

  const Edge edge{{Vec(1, 1, 1), Vec(3, 1, -1)}};
  Random a(8, 9), b(8, 9);
  Flt u = b.flt();
  EXPECT_EQ(a.point(edge), edge.p[0] + (edge.p[1] - edge.p[0]) * u);

  const Matrix m(Vec(0.6f, 0.8f, 0), Vec(-0.8f, 0.6f, 0), Vec(0, 0, 1), Vec(5, 6, 7));
  Random c(10, 11), d(10, 11);
  EXPECT_EQ(c.point(OBox{box, m}, true), d.point(box, true) * m);
}

TEST(RandomPoint, EveryPointInsideOrOnItsShape) {
  Random random(0xC0FFEE, 0x5EED);
  const Box box(Vec(-1, -2, 0), Vec(1, 2, 4));
  const Ball ball(1.5f, Vec(1, -2, 3)), grown(1.5f * (1 + 1e-5f), Vec(1, -2, 3)), shrunk(1.5f * (1 - 1e-5f), Vec(1, -2, 3));
  const Tri2 tri2(Vec2(0, 0), Vec2(4, 1), Vec2(1, 3));
  const Quad2 quad2{{Vec2(0, 0), Vec2(4, 0), Vec2(5, 3), Vec2(-1, 2)}};
  Tri tri;
  tri.set(Vec(0, 0, 1), Vec(3, 1, 1), Vec(1, 2, 1));
  Quad quad;
  quad.set(Vec(0, 0, 0), Vec(2, 0, 0), Vec(2, 1, 1), Vec(0, 1, 1));
  const Rect rect{Vec2(-1, -1), Vec2(3, 1)};
  for (Int i = 0; i < 2000; i++) {
    for (Bool inside : {true, false}) {
      Vec p = random.point(box, inside);
      ASSERT_TRUE(Cuts(p, box));
      if (!inside) {
        ASSERT_TRUE(p.x == -1 || p.x == 1 || p.y == -2 || p.y == 2 || p.z == 0 || p.z == 4);
      }
      p = random.point(ball, inside);
      ASSERT_TRUE(Cuts(p, grown));
      if (!inside) {
        ASSERT_FALSE(Cuts(p, shrunk));
      }
      ASSERT_TRUE(CutsEps(random.point(tri2, inside), tri2));
      ASSERT_TRUE(CutsEps(random.point(quad2, inside), quad2));
      p = random.point(tri, inside);
      ASSERT_TRUE(CutsEps(p, tri));
      ASSERT_NEAR(p.z, 1, 1e-6f);
      ASSERT_TRUE(CutsEps(random.point(quad, inside), quad, true));
      Vec2 r = random.point(rect, inside);
      ASSERT_TRUE(r.x >= -1 && r.x <= 3 && r.y >= -1 && r.y <= 1);
      if (!inside) {
        ASSERT_TRUE(r.x == -1 || r.x == 3 || r.y == -1 || r.y == 1);
      }
    }
  }
}

TEST(RandomPoint, OutlinesOfPolygons) {
  const Tri2 tri(Vec2(0, 0), Vec2(3, 0), Vec2(0, 4));  // sides 3, 5, 4
  struct Case {
    Dbl t;  // along the perimeter of 12
    Vec2 expected;
  } cases[] = {{1.5, Vec2(1.5f, 0)}, {5.5, Vec2(1.5f, 2)}, {10, Vec2(0, 2)}};
  for (const Case &c : cases) {
    Random random = GivingFlt(c.t / 12);
    Vec2 p = random.point(tri, false);
    EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
    EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.t;
  }
  const Tri2 dot(Vec2(2, 5), Vec2(2, 5), Vec2(2, 5));  // no length: p[0]
  Random random(1, 2);
  EXPECT_EQ(random.point(dot, false), Vec2(2, 5));
  const Quad2 square{{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}};
  Random at = GivingFlt(2.5 / 4);
  Vec2 p = at.point(square, false);  // the third side, from (1, 1) toward (0, 1)
  EXPECT_NEAR(p.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.y, 1, 1e-5f);
}

TEST(RandomPoint, BallSurfaceTakesNoThirdDraw) {
  const Ball ball(2, Vec(0, 0, 0));
  Random a(12, 13), b(12, 13);
  a.point(ball, false);
  b.flt();
  b.flt();
  EXPECT_EQ(a.state[0], b.state[0]);
  EXPECT_EQ(a.state[1], b.state[1]);
}

TEST(RandomPoint, CapsuleOfBallShapeIsAllCaps) {
  const Capsule capsule(1.5f, 3, Vec(1, 2, 3), Vec(0, 1, 0));  // h = 2r: no cylinder
  Random random(0xCA95, 0x1E);
  for (Int i = 0; i < 500; i++) {
    for (Bool inside : {true, false}) {
      Random ball_part = random;
      ball_part.flt();  // the draw that picks the part
      Vec expected = capsule.pos + ball_part.point(Ball(1.5f, Vec(0, 0, 0)), inside);
      ASSERT_EQ(random.point(capsule, inside), expected);
    }
  }
}

TEST(RandomPoint, CapsuleCylinderAndCaps) {
  const Vec up(0, 0.6f, 0.8f);
  // The tolerant capsules keep the inner segment: r and h/2 change together.
  const Capsule capsule(1, 10, Vec(-1, 2, 0), up), grown(1 + 1e-4f, 10 + 2e-4f, Vec(-1, 2, 0), up),
      shrunk(1 - 1e-4f, 10 - 2e-4f, Vec(-1, 2, 0), up);
  Random random(0xCA95, 0x2E);
  Int bins[8] = {}, cylinder = 0;
  for (Int i = 0; i < 8000; i++) {
    Vec in = random.point(capsule, true), on = random.point(capsule, false);
    ASSERT_TRUE(Cuts(in, grown));
    ASSERT_TRUE(Cuts(on, grown));
    ASSERT_FALSE(Cuts(on, shrunk));
    Flt axial = Dot(on - capsule.pos, up);  // the cylinder runs from -4 to 4
    if (std::fabs(axial) < 4 - 1e-4f) {
      ASSERT_NEAR(Dist(on, capsule.pos + up * axial), 1, 1e-4f);  // on the side, never an end disc
      bins[std::min(7, Int(axial + 4))]++;
      cylinder++;
    }
  }
  // The side has 2*pi*8 of the whole 2*pi*10: 80% of the points, uniform along the axis.
  EXPECT_NEAR(cylinder / 8000.0, 0.8, 0.02);
  Dbl share[8];
  for (Dbl &s : share) s = 1 / 8.0;
  EXPECT_LT(ChiSquare(bins, share, 8, cylinder), 24.3);  // 7 degrees of freedom, p = 0.001
}
