#include "geometry/Ball.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MatrixTesting.h"
#include "geometry/BallCuts.h"
#include "geometry/BallLine.h"
#include "geometry/BallMath.h"
#include "math/Constants.h"
#include "mesh/MeshBase.h"

using namespace XN;

namespace {
void ExpectBallNear(const Ball &a, const Ball &b, Flt tol = 1e-5f) {
  EXPECT_LE(MaxDifference(a.pos, b.pos), tol) << "pos";
  EXPECT_NEAR(a.r, b.r, tol) << "r";
}
}  // namespace

TEST(Ball, FromPointsAndShapes) {
  Ball b(9, Vec(9, 9, 9));
  const Vec points[] = {Vec(1, 0, 0), Vec(-3, 2, 0), Vec(1, 2, 4)};
  EXPECT_TRUE(b.from(points, 3));
  ExpectBallNear(b, Ball(std::sqrt(4 + 1 + 4.0f), Vec(-1, 1, 2)));
  for (const Vec *ptr : {points, (const Vec *)nullptr}) {
    b = Ball(9, Vec(9, 9, 9));
    EXPECT_FALSE(b.from(ptr, ptr ? 0 : 3));
    EXPECT_EQ(b.r, 0);
    EXPECT_EQ(b.pos, Vec(0, 0, 0));
  }
  EXPECT_TRUE(b.from(points, 1));  // one point: r 0 there
  EXPECT_EQ(b.r, 0);
  EXPECT_EQ(b.pos, points[0]);
  MeshBase mesh;
  mesh.create(3, 0, 0, 0, 0);
  for (Int i = 0; i < 3; i++) mesh.position[i] = points[i];
  Ball from_mesh;
  from_mesh.from(mesh);
  ExpectBallNear(from_mesh, Ball(3, Vec(-1, 1, 2)));

  ExpectBallNear(b.from(Box(Vec(0, 0, 0), Vec(2, 4, 4))), Ball(3, Vec(1, 2, 2)));
  // The oriented box's matrix scale does not enter r.
  OBox o{Box(Vec(0, 0, 0), Vec(2, 4, 4)), Matrix(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2), Vec(10, 0, 0))};
  ExpectBallNear(b.from(o), Ball(3, Vec(12, 4, 4)));
  // The quick ball of a placed box: 0.75 of the diagonal times the length of the x axis.
  ExpectBallNear(b.from(Box(Vec(0, 0, 0), Vec(2, 4, 4)), o.matrix), Ball(6 * 0.75f * 2, Vec(12, 4, 4)));
  Box bounds;
  bounds.from(Ball(2, Vec(1, 2, 3)));
  EXPECT_EQ(bounds.min, Vec(-1, 0, 1));
  EXPECT_EQ(bounds.max, Vec(3, 4, 5));
}

TEST(Ball, Transforms) {
  // Axes of lengths 1, 2 and 3: r grows by the largest.
  const Matrix m(Vec(0, 1, 0), Vec(-2, 0, 0), Vec(0, 0, 3), Vec(5, 0, 0));
  const Ball b(1.5f, Vec(1, 1, 1));
  Ball t = b * m;
  ExpectBallNear(t, Ball(4.5f, Vec(3, 1, 3)));
  t /= m;
  ExpectBallNear(t, b);
  t = b * static_cast<const Matrix3 &>(m);
  ExpectBallNear(t, Ball(4.5f, Vec(-2, 1, 3)));
  t /= static_cast<const Matrix3 &>(m);
  ExpectBallNear(t, b);
  ExpectBallNear(b * 2.0f, Ball(3, Vec(2, 2, 2)));
  ExpectBallNear(b / 2.0f, Ball(0.75f, Vec(0.5f, 0.5f, 0.5f)));
  ExpectBallNear(b + Vec(1, 0, 0) - Vec(0, 2, 0), Ball(1.5f, Vec(2, -1, 1)));
  ExpectBallNear(Avg(b, Ball(0.5f, Vec(3, 1, -1))), Ball(1, Vec(2, 1, 0)));
  EXPECT_EQ(b.nearest(Vec(0, 1, 0)), Vec(1, -0.5f, 1));
}

TEST(BallCuts, SurfacesCountAndDistancesNeverGoNegative) {
  const Ball unit(1, Vec(0, 0, 0));
  EXPECT_TRUE(Cuts(Vec(0, 1, 0), unit));
  EXPECT_FALSE(Cuts(Vec(0, 1.0001f, 0), unit));
  EXPECT_TRUE(Cuts(unit, Ball(1, Vec(2, 0, 0))));  // touching
  EXPECT_FALSE(Cuts(unit, Ball(1, Vec(2.001f, 0, 0))));
  EXPECT_EQ(Dist(unit, Ball(1, Vec(2, 0, 0))), 0);
  EXPECT_EQ(Dist(unit, Ball(1, Vec(1, 0, 0))), 0);  // overlapping: 0, not negative
  EXPECT_FLOAT_EQ(Dist(unit, Ball(0.5f, Vec(0, 3, 0))), 1.5f);
  EXPECT_FLOAT_EQ(Dist(Vec(0, 0, 3), unit), 2);
  EXPECT_EQ(Dist(Vec(0, 0, 0.5f), unit), 0);
  // The plane distance is signed.
  EXPECT_FLOAT_EQ(Dist(unit, Vec(0, 3, 0), Vec(0, 1, 0)), -4);
  EXPECT_FLOAT_EQ(Dist(unit, Vec(0, -3, 0), Vec(0, 1, 0)), 2);
  EXPECT_FLOAT_EQ(Dist(unit, Vec(0, 0.5f, 0), Vec(0, 1, 0)), -1.5f);

  const Edge edge{{Vec(-5, 1, 0), Vec(5, 1, 0)}};
  EXPECT_TRUE(Cuts(edge, unit));
  EXPECT_FALSE(Cuts(edge, Ball(1, Vec(0, -0.01f, 0))));
  EXPECT_FLOAT_EQ(Dist(edge, Ball(0.5f, Vec(0, -1, 0))), 1.5f);
  const Tri tri = Tri().set(Vec(-5, 0, 2), Vec(5, 0, 2), Vec(0, 5, 2));
  EXPECT_TRUE(Cuts(tri, Ball(2, Vec(0, 1, 0))));
  EXPECT_FALSE(Cuts(tri, Ball(1.9f, Vec(0, 1, 0))));
  EXPECT_FLOAT_EQ(Dist(tri, Ball(1, Vec(0, 1, 0))), 1);
}

TEST(BallCuts, Boxes) {
  const Box box(Vec(0, 0, 0), Vec(1, 1, 1));
  struct Case {
    Vec pos;
    Flt r;
    Bool cuts;
    Flt dist;
  };
  // Touching a face or a corner cuts; within r of the box on each axis alone but further from
  // its corner does not.
  for (const Case &c : {Case{Vec(2, 0.5f, 0.5f), 1, true, 0}, Case{Vec(0.5f, 0.5f, 0.5f), 1, true, 0}, Case{Vec(3, 3, 2), 3, true, 0},
                        Case{Vec(1.9f, 1.9f, 0.5f), 1, false, std::sqrt(0.81f * 2) - 1}, Case{Vec(-3, 0.5f, 0.5f), 1, false, 2}}) {
    EXPECT_EQ(Cuts(box, Ball(c.r, c.pos)), c.cuts) << c.pos.x << " " << c.pos.y;
    EXPECT_NEAR(Dist(box, Ball(c.r, c.pos)), c.dist, 1e-5f) << c.pos.x << " " << c.pos.y;
  }
  // An oriented box turned a quarter about z and moved: the ball is taken into its frame.
  const OBox obox{box, Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(10, 0, 0))};  // covers x 9..10, y 0..1
  EXPECT_TRUE(Cuts(obox, Ball(1, Vec(8, 0.5f, 0.5f))));
  EXPECT_FALSE(Cuts(obox, Ball(1, Vec(11.5f, 0.5f, 0.5f))));
  EXPECT_NEAR(Dist(obox, Ball(1, Vec(12, 0.5f, 0.5f))), 1, 1e-5f);
}

TEST(BallLine, Segments) {
  const Ball ball(1, Vec(0, 0, 0));
  Vec first, second;
  struct Case {
    Vec a, b;
    Int hits;
    Vec first, second;
  };
  const Case cases[] = {
      {Vec(-3, 0, 0), Vec(3, 0, 0), 2, Vec(-1, 0, 0), Vec(1, 0, 0)},  // through
      {Vec(0, 0, 0), Vec(3, 0, 0), 1, Vec(1, 0, 0), Vec()},          // from inside out: one point
      {Vec(-3, 0, 0), Vec(0, 0, 0), 1, Vec(-1, 0, 0), Vec()},         // from outside in
      {Vec(-0.5f, 0, 0), Vec(0.5f, 0, 0), 0, Vec(), Vec()},           // wholly inside
      {Vec(2, 0, 0), Vec(3, 0, 0), 0, Vec(), Vec()},                  // on the line, past the ball
      {Vec(-3, 1, 0), Vec(3, 1, 0), 1, Vec(0, 1, 0), Vec()},          // tangent
      {Vec(-3, 2, 0), Vec(3, 2, 0), 0, Vec(), Vec()},
      {Vec(1, 0, 0), Vec(3, 0, 0), 1, Vec(1, 0, 0), Vec()},           // starting on the surface: ends included
  };
  for (const Case &c : cases) {
    first = second = Vec(7, 7, 7);
    EXPECT_EQ(Cuts(Edge{{c.a, c.b}}, ball, &first, &second), c.hits) << c.a.x << " " << c.a.y;
    if (c.hits >= 1) {
      EXPECT_LE(MaxDifference(first, c.first), 1e-6f);
    }
    if (c.hits == 2) {
      EXPECT_LE(MaxDifference(second, c.second), 1e-6f);
    }
    EXPECT_EQ(Cuts(Edge{{c.a, c.b}}, ball, nullptr, nullptr), c.hits);
  }
}
