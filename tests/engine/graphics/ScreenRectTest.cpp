#include "graphics/ScreenRect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "geometry/Pyramid.h"
#include "geometry/Rect.h"
#include "geometry/Shape.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"

using namespace XN;

namespace {
// The camera at the origin looking along +z; a 90-degree square view (projScale 1), screen -1..1
// inside a wider view rectangle, near distance 1.
class ScreenRect : public testing::Test {
 protected:
  // The display's view values are kept and put back: earlier tests in the same process may have
  // left another projection (scale, centre) from their own frames.
  void SetUp() override {
    kept_view = D.view;
    kept_applied = D.viewApplied;
    kept_rect = D.viewRectScreen;
    kept_center = D.viewCenter;
    kept_scale = D.projScale;
    D.viewApplied.set(RectI({0, 0}, {100, 100}), VecI2(100, 100), 1, 100, Vec2(PI_2, PI_2), FOV_XY);
    D.view = D.viewApplied;
    D.viewRectScreen = Rect({-1.5f, -1}, {1.5f, 1});
    D.viewCenter = Vec2(0, 0);
    D.projScale = Vec2(1, 1);
    Camera().setPosDir(Vec(0, 0, 0), Vec(0, 0, 1)).set();
  }
  void TearDown() override {
    D.view = kept_view;
    D.viewApplied = kept_applied;
    D.viewRectScreen = kept_rect;
    D.viewCenter = kept_center;
    D.projScale = kept_scale;
    Camera().set();
    CameraMatrix.identity();
    ViewMatrix.identity();
  }

 private:
  decltype(D.view) kept_view, kept_applied;
  Rect kept_rect;
  Vec2 kept_center, kept_scale;
};
void ScreenRectIs(const Rect &r, Flt x0, Flt y0, Flt x1, Flt y1) {
  EXPECT_NEAR(r.min.x, x0, 1e-5f);
  EXPECT_NEAR(r.min.y, y0, 1e-5f);
  EXPECT_NEAR(r.max.x, x1, 1e-5f);
  EXPECT_NEAR(r.max.y, y1, 1e-5f);
}
}  // namespace

TEST_F(ScreenRect, BallTangentsBoundItsRectangle) {
  Rect r;
  ASSERT_TRUE(ToScreenRect(Ball(1, Vec(3, 0, 10)), r));
  Flt a = std::atan2(3.0f, 10.0f), s = std::asin(1 / std::sqrt(109.0f)), t = std::tan(std::asin(0.1f));
  ScreenRectIs(r, std::tan(a - s), -t, std::tan(a + s), t);  // y: the ball flattened to x 0
  ASSERT_TRUE(ToScreenRect(Ball(1, Vec(0, 0, 10)), r));
  ScreenRectIs(r, -t, -t, t, t);
}

TEST_F(ScreenRect, BallCasesAtTheEdges) {
  Rect r;
  // The camera inside: the full view rectangle.
  ASSERT_TRUE(ToScreenRect(Ball(1, Vec(0.5f, 0, -0.5f)), r));
  ScreenRectIs(r, -1.5f, -1, 1.5f, 1);
  // Beside the camera: the right tangent point is behind it, so that side reaches the view edge.
  ASSERT_TRUE(ToScreenRect(Ball(1, Vec(1.5f, 0, 0.5f)), r));
  EXPECT_NEAR(r.min.x, std::tan(std::atan2(1.5f, 0.5f) - std::asin(1 / std::sqrt(2.5f))), 1e-5f);
  EXPECT_EQ(r.max.x, 1.5f);
  // Outside the frustum: none.
  EXPECT_FALSE(ToScreenRect(Ball(1, Vec(0, 0, -5)), r));
  EXPECT_FALSE(ToScreenRect(Ball(1, Vec(30, 0, 10)), r));
}

TEST_F(ScreenRect, CapsuleJoinsItsEndBalls) {
  Rect r, a, b;
  ASSERT_TRUE(ToScreenRect(Capsule(1, 6, Vec(0, 0, 10), Vec(1, 0, 0)), r));
  ToScreenRect(Ball(1, Vec(-2, 0, 10)), a);
  ToScreenRect(Ball(1, Vec(2, 0, 10)), b);
  ScreenRectIs(r, a.min.x, a.min.y, b.max.x, b.max.y);
  ASSERT_TRUE(ToScreenRect(Capsule(1, 6, Vec(0, 0, 0), Vec(1, 0, 0)), r));  // around the camera
  ScreenRectIs(r, -1.5f, -1, 1.5f, 1);
}

TEST_F(ScreenRect, EdgesAreCutAtTheNearPlane) {
  Rect r;
  ASSERT_TRUE(ToScreenRect(Box(Vec(-1, -1, 4), Vec(1, 1, 6)), r));
  ScreenRectIs(r, -0.25f, -0.25f, 0.25f, 0.25f);
  // Reaching behind the camera: cut at depth 1.
  ASSERT_TRUE(ToScreenRect(Box(Vec(1, -1, -5), Vec(2, 1, 10)), r));
  ScreenRectIs(r, 0.1f, -1, 2, 1);
  EXPECT_FALSE(ToScreenRect(Box(Vec(-1, -1, -5), Vec(1, 1, 0.5f)), r));
  // An oriented box and a pyramid project their own corners.
  OBox o{Box(Vec(-1, -1, -1), Vec(1, 1, 1)), Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 5))};
  ASSERT_TRUE(ToScreenRect(o, r));
  ScreenRectIs(r, -0.25f, -0.25f, 0.25f, 0.25f);
  Pyramid p(OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(0, 0, 2)), 0.5f, 2);  // apex at z 2, base at z 4
  ASSERT_TRUE(ToScreenRect(p, r));
  ScreenRectIs(r, -0.25f, -0.25f, 0.25f, 0.25f);
}

TEST_F(ScreenRect, ShapesAndArrays) {
  Shape shapes[] = {Shape(Plane{Vec(0, 0, 0), Vec(0, 1, 0)}), Shape(Box(Vec(-1, -1, 4), Vec(1, 1, 6))),
                    Shape(Ball(1, Vec(0, 0, -5))), Shape(Ball(1, Vec(3, 0, 10)))};
  Rect r, box, ball;
  EXPECT_FALSE(ToScreenRect(shapes[0], r));
  EXPECT_FALSE(ToScreenRect(shapes, 1, r));
  ToScreenRect(shapes[1].box, box);
  ToScreenRect(shapes[3].ball, ball);
  ASSERT_TRUE(ToScreenRect(shapes, 4, r));
  ScreenRectIs(r, box.min.x, box.min.y, ball.max.x, box.max.y);
}
