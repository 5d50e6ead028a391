/*
 * Checks the operations that a shape of varying kind passes on to the member it holds: moving,
 * scaling, transforming, mirroring, extending, measuring, and conversion to bounds, balls and
 * matrices. Tables list a shape next to its expected results, and one helper compares two shapes
 * float by float through their raw bytes. Some kinds deliberately ignore an operation, such as a
 * plane that is moved or scaled, and those cases are pinned down as well.
 */
#include "geometry/Shape.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/math/MatrixTesting.h"

using namespace XN;

namespace {
// The member's floats of two shapes of one kind, within the tolerance.
void ExpectShapeNear(const Shape &got, const Shape &expected, Flt tol = 1e-5f) {
  // The kind decides how many floats are compared and what they mean, so a mismatch ends the
  // helper here. It ends only the helper; the calling test goes on.
  ASSERT_EQ(got.type, expected.type);
  // Room for the largest member, the oriented box with 6 + 12 floats. A larger kind would overrun
  // these arrays.
  Flt a[18], b[18];
  const Int n = ShapeTypeBytes(got.type) / 4;
  std::memcpy(a, got.bytes, n * 4);
  std::memcpy(b, expected.bytes, n * 4);
  for (Int i = 0; i < n; i++) EXPECT_NEAR(a[i], b[i], tol) << "field " << i;
}
// The normal has length 1, as 0.36 + 0.64 = 1.
const Plane TiltedPlane{Vec(1, 2, 3), Vec(0.6f, 0.8f, 0)};
// Direction z, perpendicular y, apex (1, 2, 3). The scale is the half side of the base per unit of
// height: 0.5 * 2 = 1.
const Pyramid SamplePyramid(OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(1, 2, 3)), 0.5f, 2);
}  // namespace

TEST(Shape, KindQueries) {
  for (SHAPE_TYPE t : {SHAPE_CIRCLE, SHAPE_BALL, SHAPE_CAPSULE, SHAPE_TUBE, SHAPE_TORUS, SHAPE_CONE}) EXPECT_TRUE(ShapeTypeHasRadius(t)) << t;
  for (SHAPE_TYPE t : {SHAPE_NONE, SHAPE_POINT, SHAPE_RECT, SHAPE_BOX, SHAPE_PYRAMID, SHAPE_PLANE, SHAPE_NUM}) EXPECT_FALSE(ShapeTypeHasRadius(t)) << t;
  EXPECT_TRUE(ShapeTypeIs2D(SHAPE_RECT));
  EXPECT_TRUE(ShapeTypeIs2D(SHAPE_CIRCLE));
  EXPECT_FALSE(ShapeTypeIs2D(SHAPE_BOX));
}

TEST(Shape, MovingAndScaling) {
  const Vec v(1, 2, 3), s(1, 2, 3);  // the mean of s is 2
  struct Case {
    const char *name;
    Shape shape, moved, scaled;
  };
  // Boxes, edges and points scale per component, while round shapes and the pyramid take the mean
  // of the vector, since one radius cannot stretch differently per axis. The circle's radius 1
  // becomes 2 and its center (1, 1) becomes (2, 2), not (1, 2). The pyramid's height doubles but
  // its scale stays 0.5, because it is a ratio.
  for (const Case &k : {
           Case{"point", Shape(Vec(1, 1, 1)), Shape(Vec(2, 3, 4)), Shape(Vec(1, 2, 3))},
           Case{"edge", Shape(Edge{{Vec(1, 1, 1), Vec(0, 0, 0)}}), Shape(Edge{{Vec(2, 3, 4), v}}), Shape(Edge{{Vec(1, 2, 3), Vec(0, 0, 0)}})},
           Case{"rectangle", Shape(Rect(Vec2(0, 0), Vec2(1, 1))), Shape(Rect(Vec2(1, 2), Vec2(2, 3))), Shape(Rect(Vec2(0, 0), Vec2(1, 2)))},
           Case{"box", Shape(Box(Vec(0, 0, 0), Vec(1, 1, 1))), Shape(Box(v, Vec(2, 3, 4))), Shape(Box(Vec(0, 0, 0), Vec(1, 2, 3)))},
           Case{"circle", Shape(Circle(1, Vec2(1, 1))), Shape(Circle(1, Vec2(2, 3))), Shape(Circle(2, Vec2(2, 2)))},
           Case{"ball", Shape(Ball(1, Vec(1, 1, 1))), Shape(Ball(1, Vec(2, 3, 4))), Shape(Ball(2, Vec(2, 2, 2)))},
           Case{"torus", Shape(Torus(3, 1, Vec(1, 1, 1), Vec(0, 1, 0))), Shape(Torus(3, 1, Vec(2, 3, 4), Vec(0, 1, 0))),
                Shape(Torus(6, 2, Vec(2, 2, 2), Vec(0, 1, 0)))},
           Case{"cone", Shape(Cone(1, 0, 2, Vec(1, 1, 1), Vec(0, 1, 0))), Shape(Cone(1, 0, 2, Vec(2, 3, 4), Vec(0, 1, 0))),
                Shape(Cone(2, 0, 4, Vec(2, 2, 2), Vec(0, 1, 0)))},
           Case{"pyramid", Shape(SamplePyramid), Shape(Pyramid(OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(2, 4, 6)), 0.5f, 2)),
                Shape(Pyramid(OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(2, 4, 6)), 0.5f, 4))},
           Case{"plane", Shape(TiltedPlane), Shape(TiltedPlane), Shape(TiltedPlane)},
       }) {
    SCOPED_TRACE(k.name);
    ExpectShapeNear(k.shape + v, k.moved);
    // Going back from the expected result tests the inverse operator on its own, without carrying
    // over an error of the forward one.
    ExpectShapeNear(k.moved - v, k.shape);
    ExpectShapeNear(k.shape * s, k.scaled);
    ExpectShapeNear(k.scaled / s, k.shape);
    ExpectShapeNear(k.shape * 2.0f / 2.0f, k.shape);
  }
  // A capsule scales by its own vector rule; a plane keeps still under every change.
  ExpectShapeNear(Shape(Capsule(1, 4, Vec(0, 0, 0), Vec(0, 1, 0))) * Vec(2, 1, 1), Shape(Capsule(1.5f, 4, Vec(0, 0, 0), Vec(0, 1, 0))));
  Shape plane(TiltedPlane);
  // The reference position of a plane reads as zero although its stored point is (1, 2, 3).
  // Setting it, scaling and transforming then leave the plane exactly as it was, hence the
  // tolerance 0 below.
  EXPECT_EQ(plane.pos(), Vec(0, 0, 0));
  plane.pos(Vec(5, 5, 5));
  plane *= 3.0f;
  plane *= Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(4, 4, 4));
  ExpectShapeNear(plane, Shape(TiltedPlane), 0);
  // Setting the position moves by the difference from the reference position.
  Shape box(Box(Vec(0, 0, 0), Vec(2, 2, 2)));
  // The reference position of a box is its center, (1, 1, 1) here, so both corners move by (4, 4,
  // 4).
  box.pos(Vec(5, 5, 5));
  ExpectShapeNear(box, Shape(Box(Vec(4, 4, 4), Vec(6, 6, 6))));
  Shape obox(OBox{Box(Vec(0, 0, 0), Vec(2, 2, 2)), Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(10, 0, 0))});
  // The local center (1, 1, 1) goes through the matrix: x axis + y axis + z axis + position = (0,
  // 1, 0) + (-1, 0, 0) + (0, 0, 1) + (10, 0, 0) = (9, 1, 1).
  EXPECT_LE(MaxDifference(obox.pos(), Vec(9, 1, 1)), 1e-6);
}

TEST(Shape, TransformsMirrorsAndExtends) {
  const Matrix turn(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(10, 0, 0));  // a quarter about z, then moved
  ExpectShapeNear(Shape(Vec(1, 0, 0)) * turn, Shape(Vec(10, 1, 0)));
  ExpectShapeNear(Shape(Ball(1, Vec(1, 0, 0))) * turn, Shape(Ball(1, Vec(10, 1, 0))));
  // The position is rotated and moved, but the up direction is only rotated: (1, 0, 0) becomes (0,
  // 1, 0) without the 10.
  ExpectShapeNear(Shape(Capsule(1, 4, Vec(0, 0, 0), Vec(1, 0, 0))) * turn, Shape(Capsule(1, 4, Vec(10, 0, 0), Vec(0, 1, 0))));
  // A rectangle stays as it is under a matrix.
  ExpectShapeNear(Shape(Rect(Vec2(0, 0), Vec2(1, 1))) * turn, Shape(Rect(Vec2(0, 0), Vec2(1, 1))));
  // The cast picks the form without a position, so the 10 plays no part. The turn maps (x, y) to
  // (-y, x): x runs over -2..0 and y over 0..1, and the result is again an ordered, axis-aligned
  // box.
  ExpectShapeNear(Shape(Box(Vec(0, 0, 0), Vec(1, 2, 3))) * static_cast<const Matrix3 &>(turn), Shape(Box(Vec(-2, 0, 0), Vec(0, 1, 3))));

  struct Case {
    const char *name;
    Shape shape, mirrored_x, mirrored_z;
  };
  // Negating an axis swaps its ends, so x 1..4 must become -4..-1 to keep min below max. Flat
  // shapes have no z and ignore that mirror. Directions flip along with positions, as the capsule
  // and the plane show.
  for (const Case &k : {
           Case{"box", Shape(Box(Vec(1, 2, 3), Vec(4, 5, 6))), Shape(Box(Vec(-4, 2, 3), Vec(-1, 5, 6))), Shape(Box(Vec(1, 2, -6), Vec(4, 5, -3)))},
           Case{"rectangle", Shape(Rect(Vec2(1, 2), Vec2(4, 5))), Shape(Rect(Vec2(-4, 2), Vec2(-1, 5))), Shape(Rect(Vec2(1, 2), Vec2(4, 5)))},
           Case{"circle", Shape(Circle(1, Vec2(1, 2))), Shape(Circle(1, Vec2(-1, 2))), Shape(Circle(1, Vec2(1, 2)))},
           Case{"capsule", Shape(Capsule(1, 4, Vec(1, 2, 3), Vec(0.6f, 0, 0.8f))), Shape(Capsule(1, 4, Vec(-1, 2, 3), Vec(-0.6f, 0, 0.8f))),
                Shape(Capsule(1, 4, Vec(1, 2, -3), Vec(0.6f, 0, -0.8f)))},
           Case{"plane", Shape(TiltedPlane), Shape(Plane{Vec(-1, 2, 3), Vec(-0.6f, 0.8f, 0)}), Shape(Plane{Vec(1, 2, -3), Vec(0.6f, 0.8f, -0)})},
       }) {
    SCOPED_TRACE(k.name);
    // Two copies, so that both mirrors start from the row's own shape.
    Shape x = k.shape, z = k.shape;
    ExpectShapeNear(x.mirrorX(), k.mirrored_x, 0);
    ExpectShapeNear(z.mirrorZ(), k.mirrored_z, 0);
  }

  struct Extend {
    const char *name;
    Shape shape, extended;
  };
  // Extending by 0.5 adds 0.5 to a radius and 1 to a height, which grows at both ends. A torus
  // thickens its tube and keeps its main radius; cones and points do not change.
  for (const Extend &k : {
           Extend{"capsule", Shape(Capsule(1, 4, Vec(0, 0, 0), Vec(0, 1, 0))), Shape(Capsule(1.5f, 5, Vec(0, 0, 0), Vec(0, 1, 0)))},
           Extend{"tube", Shape(Tube(1, 4, Vec(0, 0, 0), Vec(0, 1, 0))), Shape(Tube(1.5f, 5, Vec(0, 0, 0), Vec(0, 1, 0)))},
           Extend{"torus", Shape(Torus(3, 1, Vec(0, 0, 0), Vec(0, 1, 0))), Shape(Torus(3, 1.5f, Vec(0, 0, 0), Vec(0, 1, 0)))},
           Extend{"cone", Shape(Cone(1, 0, 2, Vec(0, 0, 0), Vec(0, 1, 0))), Shape(Cone(1, 0, 2, Vec(0, 0, 0), Vec(0, 1, 0)))},
           Extend{"box", Shape(Box(Vec(0, 0, 0), Vec(1, 1, 1))), Shape(Box(Vec(-0.5f, -0.5f, -0.5f), Vec(1.5f, 1.5f, 1.5f)))},
           Extend{"ball", Shape(Ball(1, Vec(0, 0, 0))), Shape(Ball(1.5f, Vec(0, 0, 0)))},
           Extend{"point", Shape(Vec(1, 2, 3)), Shape(Vec(1, 2, 3))},
       }) {
    Shape s = k.shape;
    SCOPED_TRACE(k.name);
    ExpectShapeNear(s.extend(0.5f), k.extended, 0);
  }
}

TEST(Shape, AreasVolumesAndBounds) {
  // The areas and volumes are compared exactly, so the expected values depend on the precision and
  // order of the multiplications. Regrouping the factors can change the last bit and fail the
  // test.
  EXPECT_EQ(Shape(Ball(2, Vec(0, 0, 0))).area(), Flt(12.566370614359172 * 4));
  EXPECT_EQ(Shape(Ball(2, Vec(0, 0, 0))).volume(), Flt(4.1887902047863905 * 8));
  EXPECT_EQ(Shape(Tube(2, 3, Vec(0, 0, 0), Vec(0, 1, 0))).area(), Flt(6.283185307179586 * 2 * 5));
  EXPECT_EQ(Shape(Tube(2, 3, Vec(0, 0, 0), Vec(0, 1, 0))).volume(), Flt(3.141592653589793 * 4 * 3));
  // The height of a capsule includes its caps. The sphere 4πr² and the side 2πr(h - 2r) add up to
  // 2πrh, and the volume in the same way to πr²(h - 2r/3).
  EXPECT_EQ(Shape(Capsule(0.3f, 3, Vec(0, 0, 0), Vec(0, 1, 0))).area(), Flt(6.283185307179586 * 0.3f * 3));
  EXPECT_EQ(Shape(Capsule(0.3f, 3, Vec(0, 0, 0), Vec(0, 1, 0))).volume(), Flt(3.141592653589793 * 0.3f * 0.3f * (3 - 0.3f * 0.6666667f)));
  EXPECT_EQ(Shape(Torus(3, 0.5f, Vec(0, 0, 0), Vec(0, 1, 0))).area(), 3 * 39.47842f * 0.5f);
  EXPECT_EQ(Shape(Torus(3, 0.5f, Vec(0, 0, 0), Vec(0, 1, 0))).volume(), 3 * 19.73921f * 0.5f * 0.5f);
  EXPECT_EQ(Shape(Circle(2, Vec2(0, 0))).area(), Flt(3.141592653589793 * 4));
  EXPECT_EQ(Shape(Rect(Vec2(0, 0), Vec2(2, 3))).area(), 6);
  EXPECT_EQ(Shape(Box(Vec(0, 0, 0), Vec(1, 2, 3))).volume(), 6);
  // The matrix doubles every axis, yet the area is that of the plain box: 2 * (1*2 + 2*3 + 1*3) =
  // 22.
  EXPECT_EQ(Shape(OBox{Box(Vec(0, 0, 0), Vec(1, 2, 3)), Matrix(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2), Vec(0, 0, 0))}).area(), 22);
  for (const Shape &zero : {Shape(Vec(1, 2, 3)), Shape(Edge{{Vec(0, 0, 0), Vec(1, 1, 1)}}), Shape(TiltedPlane), Shape()}) EXPECT_EQ(zero.area(), 0);
  for (const Shape &zero : {Shape(Rect(Vec2(0, 0), Vec2(2, 3))), Shape(Circle(2, Vec2(0, 0))), Shape(TiltedPlane)}) EXPECT_EQ(zero.volume(), 0);

  Box box;
  const Box zero_box(Vec(0, 0, 0), Vec(0, 0, 0));
  // Filled with nines first, so the zeros below prove that a plane, which has no bounds, still
  // overwrites the box.
  box = Box(Vec(9, 9, 9), Vec(9, 9, 9));
  EXPECT_EQ(box.from(Shape(TiltedPlane)).min, zero_box.min);
  EXPECT_EQ(box.max, zero_box.max);
  box.from(Shape(Ball(1, Vec(1, 2, 3))));
  EXPECT_EQ(box.min, Vec(0, 1, 2));
  EXPECT_EQ(box.max, Vec(2, 3, 4));
  box.from(Shape(Circle(1, Vec2(1, 2))));
  EXPECT_EQ(box.min, Vec(0, 1, 0));
  box.from(Shape(Vec(4, 5, 6)));
  EXPECT_EQ(box.min, Vec(4, 5, 6));
  EXPECT_EQ(box.max, Vec(4, 5, 6));
  box.from(Shape(SamplePyramid));  // apex (1, 2, 3), base at z 5 with half side 1
  EXPECT_EQ(box.min, Vec(0, 1, 3));
  EXPECT_EQ(box.max, Vec(2, 3, 5));

  Ball ball(7, Vec(7, 7, 7));
  ball.from(Shape(Vec(1, 1, 1)));  // not a kind the ball is made from: unchanged
  EXPECT_EQ(ball.r, 7);
  ball.from(Shape(Box(Vec(0, 0, 0), Vec(2, 2, 2))));
  EXPECT_EQ(ball.pos, Vec(1, 1, 1));
  // The ball encloses the whole capsule: its radius is half the height, 6 / 2 = 3, and not the
  // capsule's own radius 1.
  ball.from(Shape(Capsule(1, 6, Vec(1, 2, 3), Vec(0, 1, 0))));
  EXPECT_EQ(ball.r, 3);
  EXPECT_EQ(ball.pos, Vec(1, 2, 3));
}

TEST(Shape, Frames) {
  Matrix m = Shape(Capsule(1, 4, Vec(1, 2, 3), Vec(0, 1, 0))).asMatrixScaled();
  EXPECT_EQ(m.pos, Vec(1, 2, 3));
  EXPECT_EQ(m.y, Vec(0, 2, 0));
  // The capsule fixes only its up axis, so x can point anywhere across it and just its length, the
  // radius, is checked.
  EXPECT_EQ(m.x.length(), 1);
  m = Shape(Box(Vec(0, 0, 0), Vec(2, 4, 6))).asMatrixScaled();
  // The frame sits at the box center and its axes are the half sizes: (2, 4, 6) gives lengths 1, 2
  // and 3.
  EXPECT_EQ(m.pos, Vec(1, 2, 3));
  EXPECT_EQ(m.x, Vec(1, 0, 0));
  EXPECT_EQ(m.z, Vec(0, 0, 3));
  m = Shape(Ball(2, Vec(1, 2, 3))).asMatrixScaled();
  EXPECT_EQ(m.y, Vec(0, 2, 0));
  m = Shape(SamplePyramid).asMatrixScaled();
  // The z axis spans the full height from the apex to the base, while y has the half side of the
  // base, 0.5 * 2 = 1.
  EXPECT_EQ(m.z, Vec(0, 0, 2));
  EXPECT_EQ(m.y, Vec(0, 1, 0));
  m = Shape(Edge{{Vec(1, 0, 0), Vec(1, 0, 5)}}).asMatrixScaled();
  // The frame of an edge starts at its first point, not its middle, and z is the whole way to the
  // second.
  EXPECT_EQ(m.pos, Vec(1, 0, 0));
  EXPECT_EQ(m.z, Vec(0, 0, 5));
  m = Shape().asMatrix();
  EXPECT_EQ(m.x, Vec(1, 0, 0));
  EXPECT_EQ(m.pos, Vec(0, 0, 0));
}
