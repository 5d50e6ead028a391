/*
 * Checks the setters that build rotations, frames, scales and box mappings, and the modifiers that
 * turn an existing matrix about the origin or a pivot. A setter replaces the matrix, whereas a
 * modifier multiplies it from the right, so it acts after the existing transform and moves the
 * position too. Expected values come from hand-worked cases, from Rodrigues' formula, or from
 * composing simpler calls. Exact equality is asked for where both sides should come out the same,
 * and tolerances where rounding enters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MatrixTesting.h"
#include "geometry/Box.h"
#include "math/Direction.h"
#include "math/Matrix.h"
#include "math/MatrixD.h"

using namespace XN;

namespace {
// Takes the 3x3 part only, so two affine matrices may differ in pos and still pass. It compares
// with ==, which treats 0 and -0 as equal; the frame tests can produce either sign.
Bool Equal3(const Matrix3 &a, const Matrix3 &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The rotation of a row vector by angle a about the unit axis k by Rodrigues' formula.
Vec Rodrigues(const Vec &v, const Vec &k, Flt a) { return v * std::cos(a) + Cross(k, v) * std::sin(a) + k * (Dot(k, v) * (1 - std::cos(a))); }
}  // namespace

TEST(MatrixRotations, ElementaryRotationsTurnTheAxesTheWayTheConventionSays) {
  Matrix3 m;
  // Positive quarter turns run in a cycle: Z takes x to y, X takes y to z, and Y takes z to x. The
  // tolerance is needed because PI_2 is rounded, so its cosine is not exactly 0.
  EXPECT_LT(MaxDifference(Vec(1, 0, 0) * m.setRotateZ(PI_2), Vec(0, 1, 0)), 1e-7);
  EXPECT_LT(MaxDifference(Vec(0, 1, 0) * m.setRotateX(PI_2), Vec(0, 0, 1)), 1e-7);
  EXPECT_LT(MaxDifference(Vec(0, 0, 1) * m.setRotateY(PI_2), Vec(1, 0, 0)), 1e-7);
  MatrixD3 d;
  EXPECT_LT(MaxDifference(VecD(1, 0, 0) * d.setRotateZ(PID_2), VecD(0, 1, 0)), 1e-15);
  Matrix3 about_z;
  for (Flt a : {0.3f, -2.0f, PI}) EXPECT_TRUE(Equal3(about_z.setRotate(Vec(0, 0, 1), a), m.setRotateZ(a)));
  Random rnd(1, 1);
  for (Int i = 0; i < 100; i++) {
    Vec k = RandomVec(rnd, 1), v = RandomVec(rnd, 3);
    // The formula holds only for an axis of unit length.
    k.normalize();
    Flt a = Flt(Uniform(rnd, -PID, PID));
    EXPECT_LT(MaxDifference(v * m.setRotate(k, a), Rodrigues(v, k, a)), 1e-5);
  }
}

TEST(MatrixRotations, RotateXYIsXThenY) {
  Random rnd(2, 2);
  for (Int i = 0; i < 100; i++) {
    Flt ax = Flt(Uniform(rnd, -4, 4)), ay = Flt(Uniform(rnd, -4, 4));
    Matrix3 xy, x_then_y;
    xy.setRotateXY(ax, ay);
    x_then_y.setRotateX(ax).rotateY(ay);
    // The combined setter has to equal the two-step build exactly, not just within a tolerance.
    EXPECT_TRUE(Equal3(xy, x_then_y)) << ax << " " << ay;
    Matrix mxy, m;
    mxy.setRotateXY(ax, ay);
    m.setRotateX(ax).rotateY(ay);
    EXPECT_TRUE(Equal3(mxy, m));
    EXPECT_EQ(mxy.pos, Vec(0, 0, 0));
  }
}

TEST(MatrixRotations, ModifiersMultiplyByTheRotation) {
  Random rnd(3, 3);
  for (Int i = 0; i < 100; i++) {
    Matrix m = RandomFrame(rnd), expected, r;
    Vec axis = RandomVec(rnd, 1);
    axis.normalize();
    Flt a = Flt(Uniform(rnd, -3, 3));
    r.setRotate(axis, a);
    m.mul(r, expected);
    Matrix turned = m;
    turned.rotate(axis, a);
    EXPECT_TRUE(SameBits(turned, expected));  // the position turns too
    // Each modifier must match a product with the matrix from its setter. The member pointers pair
    // the two, so one loop body serves all three axes.
    struct Case {
      Matrix &(Matrix::*set)(Flt);
      Matrix &(Matrix::*rotate)(Flt);
    } cases[] = {{&Matrix::setRotateX, &Matrix::rotateX}, {&Matrix::setRotateY, &Matrix::rotateY}, {&Matrix::setRotateZ, &Matrix::rotateZ}};
    for (const Case &c : cases) {
      (r.*c.set)(a);
      m.mul(r, expected);
      turned = m;
      (turned.*c.rotate)(a);
      EXPECT_LT(MaxDifference(turned, expected), 1e-5);
    }
  }
}

TEST(MatrixRotations, ZeroAnglesChangeNothing) {
  Random rnd(4, 4);
  Matrix m = RandomFrame(rnd), before = m;
  // A negative zero must count as zero as well, and the position may not change by a single bit.
  m.rotateZ(-0.0f).rotateX(0.0f).rotateY(-0.0f).rotateXY(0.0f, -0.0f).rotate(Vec(0, 1, 0), -0.0f);
  EXPECT_TRUE(SameBits(m, before));
  MatrixD3 d(before), before_d = d;
  // The smallest positive Flt is about 1.4e-45, so even 1e-46 becomes 0 although it is not 0 as a
  // Dbl.
  d.rotateZ(1e-50).rotate(VecD(1, 0, 0), -1e-60).rotateXY(1e-46, 0);  // zero once converted to Flt
  EXPECT_TRUE(SameBits(d, before_d));
  d.rotateZ(1e-3);
  EXPECT_FALSE(SameBits(d, before_d));
  Matrix3 nan = before;
  nan.rotateX(std::numeric_limits<Flt>::quiet_NaN());  // a NaN angle is applied
  // The sum is NaN if either entry is, so the check does not depend on which of them is hit first.
  EXPECT_TRUE(std::isnan(nan.x.y + nan.x.z));
}

TEST(MatrixRotations, FramesFromDirections) {
  Matrix3 m, identity;
  identity.identity();
  EXPECT_TRUE(Equal3(m.setDir(Vec(0, 0, 1)), identity));
  // The direction becomes z, y stays upright, and x = Cross(y, z) = Cross((0, 1, 0), (1, 0, 0)) =
  // (0, 0, -1).
  m.setDir(Vec(1, 0, 0));
  EXPECT_EQ(m.y, Vec(0, 1, 0));
  EXPECT_EQ(m.x, Vec(0, 0, -1));
  Matrix3 right;
  EXPECT_TRUE(Equal3(m, right.setDir(DIR_RIGHT)));
  // A number outside the six directions falls back to the forward frame, which is the identity.
  EXPECT_TRUE(Equal3(m.setDir(7), identity));
  EXPECT_TRUE(Equal3(m.setDir(DIR_FORWARD), identity));
  // The position in this table is the direction number, so its order must follow the DIR_
  // constants.
  Vec dirs[] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  for (Int dir = 0; dir < 6; dir++) {
    m.setDir(dir);
    EXPECT_EQ(m.z, dirs[dir]) << dir;
    EXPECT_EQ(m.x, Cross(m.y, m.z)) << dir;  // every frame is a rotation
  }
  Matrix at;
  at.setPosDir(Vec(1, 2, 3), DIR_UP);
  EXPECT_TRUE(Equal3(at, m.setDir(DIR_UP)));
  EXPECT_EQ(at.pos, Vec(1, 2, 3));

  Random rnd(5, 5);
  for (Int i = 0; i < 100; i++) {
    Vec v = RandomVec(rnd, 1);
    v.normalize();
    // The setters return the matrix they filled, so the list both builds the three frames and
    // collects their addresses. The variable identity is just a third frame in this loop.
    for (Matrix3 *frame : {&m.setDir(v), &right.setUp(v), &identity.setRight(v)}) {
      EXPECT_NEAR(frame->det(), 1, 1e-5);  // orthonormal and not mirrored
      EXPECT_NEAR(Dot(frame->x, frame->y), 0, 1e-6);
    }
    // A unit vector must be stored as given, without another normalization that could change its
    // last bits.
    EXPECT_EQ(m.z, v);
    EXPECT_EQ(right.y, v);
    EXPECT_EQ(identity.x, v);
    identity.identity();
  }
  m.setDirUp(Vec(0, 0, 2), Vec(0, 3, 0));
  EXPECT_EQ(m.x, Vec(6, 0, 0));  // Cross(up, dir), not normalised
  // All three axes are stored as passed, even though these are neither perpendicular nor of unit
  // length; keeping them so is up to the caller.
  m.setDirUpRight(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9));
  EXPECT_EQ(m.x, Vec(7, 8, 9));
  EXPECT_EQ(m.z, Vec(1, 2, 3));
  MatrixD md;
  md.setPosUp(VecD(1, 1, 1), VecD(0, 1, 0));
  EXPECT_EQ(md.y, VecD(0, 1, 0));
  EXPECT_EQ(md.pos, VecD(1, 1, 1));
  md.setPosDir(VecD(0, 0, 0), VecD(0, 0, 1), VecD(0, 1, 0));
  EXPECT_TRUE(SameBits(md, MatrixD().identity()));
}

TEST(MatrixRotations, ScaleAndPositionSetters) {
  Matrix m;
  Vec v(1, 2, 3);
  // The name gives the order of the steps. With scale (2, 3, 4) and offset (1, 1, 1), the point
  // (1, 2, 3) goes to (3, 7, 13) when scaled first and to (4, 9, 16) when moved first.
  EXPECT_EQ(v * m.setScalePos(Vec(2, 3, 4), Vec(1, 1, 1)), v * Vec(2, 3, 4) + Vec(1, 1, 1));
  EXPECT_EQ(v * m.setPosScale(Vec(1, 1, 1), Vec(2, 3, 4)), (v + Vec(1, 1, 1)) * Vec(2, 3, 4));
  EXPECT_EQ(v * m.setPosScale(Vec(1, 1, 1), 2), (v + Vec(1, 1, 1)) * 2.0f);
  EXPECT_EQ(v * m.setScalePos(2, Vec(0, 0, 1)), Vec(2, 4, 7));
  EXPECT_EQ(v * m.setScale(3), Vec(3, 6, 9));
  EXPECT_EQ(m.pos, Vec(0, 0, 0));
  // The setter also resets the axes: the scale of 3 from before is gone, and a Vec2 leaves z
  // alone.
  EXPECT_EQ(v * m.setPos(Vec2(5, 6)), Vec(6, 8, 3));
  EXPECT_EQ(v * m.setPos(Vec(1, 1, 1)), Vec(2, 3, 4));
  Matrix3 s;
  EXPECT_EQ(v * s.setScale(Vec(1, -1, 2)), Vec(1, -2, 6));
  MatrixD d;
  EXPECT_EQ(VecD(1, 2, 3) * d.setScalePos(VecD(2, 2, 2), VecD(0, 1, 0)), VecD(2, 5, 6));
}

TEST(MatrixRotations, BoxMappings) {
  Matrix m;
  m.setNormalize(Box{Vec(0, 0, 0), Vec(2, 4, 4)});  // the y extent: the tie with z goes to y
  EXPECT_EQ(m.x, Vec(0.25f, 0, 0));
  // The largest extent is 4, so the scale is 1/4, and the centre (1, 2, 2) times 1/4 is moved to
  // the origin.
  EXPECT_EQ(m.pos, Vec(-0.25f, -0.5f, -0.5f));
  m.setNormalize(Box{Vec(0, 0, 0), Vec(4, 4, 4)});  // a three-way tie goes to x (all the same)
  EXPECT_EQ(m.y, Vec(0, 0.25f, 0));
  m.setNormalize(Box{Vec(1, 2, 3), Vec(1, 2, 3)});  // degenerate: scale 1, the centre to the origin
  EXPECT_EQ(m.z, Vec(0, 0, 1));
  EXPECT_EQ(m.pos, Vec(-1, -2, -3));
  m.setNormalizeZ(Box{Vec(-1, -1, 0), Vec(1, 1, 8)});
  EXPECT_EQ(m.x, Vec(0.125f, 0, 0));
  // Only the z extent of 8 sets the scale, so the centre (0, 0, 4) ends up at 0.5 before the
  // shift.
  EXPECT_EQ(m.pos, Vec(0, 0, -0.5f));
  m.setNormalizeX(Box{Vec(0, 0, 0), Vec(2, 100, 100)});
  EXPECT_EQ(m.y, Vec(0, 0.5f, 0));
  m.setNormalizeY(Box{Vec(0, 0, 0), Vec(1, 1e-5f, 1)});  // an extent not above EPS keeps scale 1
  EXPECT_EQ(m.y, Vec(0, 1, 0));

  Box src{Vec(1, 2, 3), Vec(3, 6, 4)}, dest{Vec(-1, 0, 10), Vec(1, 2, 20)};
  // Per axis the scale is the ratio of the extents, here 2/2, 2/4 and 10/1, and the position is
  // dest.min - src.min * scale = (-2, -1, -20). These numbers are exact, so the corners can be
  // compared with ==.
  m.setTransform(src, dest);
  EXPECT_EQ(src.min * m, dest.min);
  EXPECT_EQ(src.max * m, dest.max);
  m.setTransform(Box{Vec(0, 0, 0), Vec(1, 0, 1)}, dest);
  // A flat source box gets no substitute scale: the y ratio is 2 / 0, so callers need a source
  // with some extent on each axis.
  EXPECT_TRUE(std::isinf(m.y.y));
}

TEST(MatrixRotations, TurnTowardADirection) {
  Matrix3 m, identity;
  identity.identity();
  // The third argument is the share of the turn to make and the fourth a roll angle; with both 0
  // nothing turns.
  EXPECT_TRUE(Equal3(m.setRotation(Vec(1, 0, 0), Vec(0, 1, 0), 0, 0), identity));
  Matrix3 roll;
  roll.setRotate(Vec(1, 0, 0), 0.5f);
  // Equal directions define no turning axis, so just the roll about that direction remains.
  EXPECT_TRUE(Equal3(m.setRotation(Vec(1, 0, 0), Vec(1, 0, 0), 1, 0.5f), roll));
  m.setRotation(Vec(1, 0, 0), Vec(0, 1, 0), 1, 0);
  EXPECT_LT(MaxDifference(Vec(1, 0, 0) * m, Vec(0, 1, 0)), 1e-6);
  m.setRotation(Vec(1, 0, 0), Vec(0, 1, 0), 0.5f, 0);
  // Half of the quarter turn is 45 degrees, which puts sqrt(0.5) into both x and y.
  EXPECT_LT(MaxDifference(Vec(1, 0, 0) * m, Vec(std::sqrt(0.5f), std::sqrt(0.5f), 0)), 1e-6);
  MatrixD3 d;
  d.setRotation(VecD(0, 0, 1), VecD(1, 0, 0), 1, 0);
  EXPECT_LT(MaxDifference(VecD(0, 0, 1) * d, VecD(1, 0, 0)), 1e-15);

  Random rnd(6, 6);
  for (Int i = 0; i < 50; i++) {
    Vec pivot = RandomVec(rnd, 10), from = RandomVec(rnd, 1), to = RandomVec(rnd, 1);
    from.normalize();
    Matrix p;
    // Whatever the share and the roll, a rotation about a pivot must map the pivot to itself, and
    // only that is checked here.
    p.setRotation(pivot, from, to, Flt(Uniform(rnd, 0, 1)), Flt(Uniform(rnd, -1, 1)));
    EXPECT_LT(MaxDifference(pivot * p, pivot), 1e-4);  // the pivot stays
  }
}

TEST(MatrixRotations, PivotOperations) {
  Random rnd(7, 7);
  for (Int i = 0; i < 50; i++) {
    Matrix m = RandomFrame(rnd), t = RandomFrame(rnd);
    Vec point = RandomVec(rnd, 10);
    Matrix a = m;
    a.anchor(point);
    // Anchoring picks the position so that the given point maps onto itself.
    EXPECT_LT(MaxDifference(point * a, point), 1e-3);
    Matrix s;
    s.setTransformAtPos(point, static_cast<const Matrix3 &>(t));
    EXPECT_LT(MaxDifference(point * s, point), 1e-3);
    s.setTransformAtPos(point, t);
    // The transform works on offsets from the point. The point's own offset is 0, so it moves by
    // t.pos alone.
    EXPECT_LT(MaxDifference(point * s, point + t.pos), 1e-3);
    // With pos the frame's own origin (the very same vector) it turns in place.
    Matrix in_place = m;
    // The argument refers to the very member that the call rewrites, so its value has to be read
    // before pos is overwritten.
    in_place.transformAtPos(in_place.pos, static_cast<const Matrix3 &>(t));
    EXPECT_LT(MaxDifference(in_place.pos, m.pos), 1e-4);
    Matrix3 turned;
    static_cast<const Matrix3 &>(m).mul(t, turned);
    EXPECT_LT(MaxDifference(static_cast<Matrix3 &>(in_place), turned), 1e-4);
    Matrix moved = m;
    moved.transformAtPos(point, t);
    Vec v = RandomVec(rnd, 5);
    // The full order is the frame first, then the shift to the pivot, then t, and the shift back
    // last.
    EXPECT_LT(MaxDifference(v * moved, ((v * m) - point) * t + point), 1e-3);
  }
}
