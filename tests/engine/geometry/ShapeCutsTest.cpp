#include "geometry/ShapeCuts.h"

#include <gtest/gtest.h>

#include "geometry/BallCuts.h"
#include "geometry/BoxCuts.h"
#include "geometry/BoxDist.h"
#include "geometry/CapsuleCuts.h"

using namespace XN;

namespace {
// One shape of every kind, placed so that many pairs overlap and others do not.
std::vector<Shape> ShapeZoo() {
  return {
      Shape(),
      Shape(Vec(0.5f, 0.5f, 7)),
      Shape(Edge{{Vec(-2, 0.5f, 0.5f), Vec(3, 0.5f, 0.5f)}}),
      Shape(Rect(Vec2(0, 0), Vec2(2, 2))),
      Shape(Box(Vec(0, 0, 0), Vec(1, 1, 1))),
      Shape(OBox{Box(Vec(-1, -1, -1), Vec(1, 1, 1)), Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(2.5f, 0, 0))}),
      Shape(Circle(1, Vec2(2, 0))),
      Shape(Ball(1, Vec(1.5f, 1.5f, 0))),
      Shape(Capsule(0.5f, 3, Vec(0, 3, 0), Vec(0, 1, 0))),
      Shape(Tube(1, 2, Vec(0.5f, 0.5f, 6), Vec(0, 0, 1))),
      Shape(Torus(2, 0.5f, Vec(0, 0, 0), Vec(0, 1, 0))),
      Shape(Cone(1, 0, 2, Vec(0.5f, 0.5f, 6.5f), Vec(0, 0, 1))),
      Shape(Pyramid(OrientP(Vec(0, 0, -1), Vec(0, 1, 0), Vec(0.5f, 0.5f, 8)), 1, 2)),
      Shape(Plane{Vec(0, 0.25f, 0), Vec(0, 1, 0)}),
  };
}
}  // namespace

TEST(ShapeCuts, BothOrdersAgree) {
  const std::vector<Shape> zoo = ShapeZoo();
  Int supported_cuts = 0, supported_dists = 0;
  for (const Shape &a : zoo) {
    for (const Shape &b : zoo) {
      SCOPED_TRACE(testing::Message() << a.type << " " << b.type);
      EXPECT_EQ(Cuts(a, b), Cuts(b, a));
      EXPECT_EQ(Dist(a, b), Dist(b, a));
      supported_cuts += Cuts(a, b);
      supported_dists += Dist(a, b) != 0;
    }
  }
  EXPECT_GT(supported_cuts, 20);  // the zoo really overlaps
  EXPECT_GT(supported_dists, 20);
}

TEST(ShapeCuts, PairsRunTheMemberTests) {
  const std::vector<Shape> zoo = ShapeZoo();
  const Shape &box = zoo[SHAPE_BOX], &ball = zoo[SHAPE_BALL], &capsule = zoo[SHAPE_CAPSULE], &obox = zoo[SHAPE_OBOX];
  EXPECT_EQ(Cuts(box, ball), Cuts(box.box, ball.ball));
  EXPECT_EQ(Dist(ball, box), Dist(box.box, ball.ball));
  EXPECT_EQ(Dist(capsule, obox), Dist(obox.obox, capsule.capsule));
  EXPECT_EQ(Dist(box, capsule), Dist(box.box, capsule.capsule));
  EXPECT_EQ(Dist(zoo[SHAPE_EDGE], box), Dist(zoo[SHAPE_EDGE].edge, box.box));
  EXPECT_FLOAT_EQ(Dist(Shape(Capsule(1, 4, Vec(0, 5, 0), Vec(0, 1, 0))), Shape(Plane{Vec(0, 0, 0), Vec(0, 1, 0)})), 3);  // signed
  EXPECT_FLOAT_EQ(Dist(Shape(Vec(0, -2, 0)), Shape(Plane{Vec(0, 0, 0), Vec(0, 1, 0)})), -2);
  EXPECT_FLOAT_EQ(Dist(Shape(Vec(0, 3, 0)), Shape(Edge{{Vec(0, 0, 0), Vec(5, 0, 0)}})), 3);
}

TEST(ShapeCuts, UnsupportedPairsAndSpecialKinds) {
  const std::vector<Shape> zoo = ShapeZoo();
  const Shape &torus = zoo[SHAPE_TORUS];
  for (const Shape &s : zoo) {
    EXPECT_FALSE(Cuts(torus, s)) << s.type;  // a torus cuts nothing
    EXPECT_EQ(Dist(torus, s), 0) << s.type;
  }
  EXPECT_FALSE(Cuts(Vec(2, 0, 0), torus));  // not even a point inside its tube
  // Oriented boxes overlap-test against each other but have no distance.
  Shape far_obox = zoo[SHAPE_OBOX] + Vec(100, 0, 0);
  EXPECT_EQ(Dist(zoo[SHAPE_OBOX], far_obox), 0);
  EXPECT_EQ(Dist(zoo[SHAPE_BOX], far_obox), 0);
  EXPECT_FALSE(Cuts(zoo[SHAPE_OBOX], far_obox));
  EXPECT_TRUE(Cuts(zoo[SHAPE_OBOX], zoo[SHAPE_OBOX]));
  // Point with point, edge with edge: unsupported overlaps.
  EXPECT_FALSE(Cuts(zoo[SHAPE_POINT], zoo[SHAPE_POINT]));
  EXPECT_FALSE(Cuts(zoo[SHAPE_EDGE], zoo[SHAPE_EDGE]));
  Shape unknown = zoo[SHAPE_BALL];
  unknown.type = SHAPE_TYPE(18);  // (point, 18) would meet the edge-box label without the kind check
  EXPECT_FALSE(Cuts(zoo[SHAPE_POINT], unknown));
  EXPECT_EQ(Dist(zoo[SHAPE_POINT], unknown), 0);

  // A point against a rectangle or circle uses x and y alone.
  EXPECT_TRUE(Cuts(Shape(Vec(1, 1, 50)), zoo[SHAPE_RECT]));
  EXPECT_TRUE(Cuts(Vec(2.5f, 0.5f, -50), zoo[SHAPE_CIRCLE]));
  EXPECT_TRUE(Cuts(Vec2(1, 1), zoo[SHAPE_RECT]));
  EXPECT_FALSE(Cuts(Vec2(0.5f, 0.5f), zoo[SHAPE_BOX]));
  EXPECT_FLOAT_EQ(Dist(Shape(Vec(5, 2, 50)), zoo[SHAPE_RECT]), 3);
  // A point on or behind a plane cuts it; 0.001 in front does not.
  const Shape ground(Plane{Vec(0, 0, 0), Vec(0, 1, 0)});
  EXPECT_TRUE(Cuts(Vec(3, 0, 3), ground));
  EXPECT_TRUE(Cuts(Vec(3, -1, 3), ground));
  EXPECT_FALSE(Cuts(Vec(3, 0.001f, 3), ground));
  EXPECT_TRUE(Cuts(Shape(Vec(3, -1, 3)), ground));
}
