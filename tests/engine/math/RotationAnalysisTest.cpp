/*
 * Checks how rotations are taken apart again: angle, axis, the three angles, a blend toward
 * identity, and the velocities between two frames. Most tests build a matrix from known values,
 * read them back and compare, in float and often in double as well. The Bool passed to angle(),
 * axis() and axisAngle() says that the axes already have unit length; with false, scaling is
 * removed first. Tolerances widen where the reading itself is ill-conditioned, near zero turns,
 * half turns and steep x angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MatrixTesting.h"
#include "math/Angles.h"
#include "math/Matrix.h"
#include "math/MatrixD.h"
#include "math/VecGeometry.h"

using namespace XN;

namespace {
// Names the random or tabled input in a failure message, so that the failing case can be rebuilt.
std::string Show(const Vec &v) { return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z); }
// The float unit vector made unit in double precision too.
VecD UnitD(const Vec &v) { return NormalizedCopy(VecD(v)); }
// The same line through the origin: the axis of a half turn has no preferred sign.
Bool SameLine(const Vec &a, const Vec &b, Flt eps) { return std::fabs(std::fabs(Dot(a, b)) - 1) <= eps; }
}  // namespace

TEST(RotationAnalysis, AngleOfARotation) {
  EXPECT_EQ(Matrix3().identity().angle(true), 0);
  EXPECT_EQ(Matrix3().setRotateY(PI).angle(true), PI);
  EXPECT_EQ(MatrixD3().setRotateY(PID).angle(true), Dbl(PI));  // the float pi, widened
  Random rnd(21, 21);
  for (Int i = 0; i < 200; i++) {
    Vec axis = UnitVec(rnd);
    Flt a = Flt(Uniform(rnd, 0.01, 3.1));
    EXPECT_NEAR(Matrix3().setRotate(axis, 0.5f).angle(true), 0.5f, 1e-5f);
    // The angle comes back without its sign, as a turn by -a about an axis is a turn by a about
    // the opposite one. The tolerance is wider than for 0.5 because acos magnifies rounding by 1 /
    // sin(angle), about 100 at 0.01.
    EXPECT_NEAR(Matrix3().setRotate(axis, -a).angle(true), a, 2e-3f);
    EXPECT_NEAR(MatrixD3().setRotate(UnitD(axis), Dbl(a)).angle(true), Dbl(a), 1e-6);
  }
  // A scaled rotation: normalised first unless the caller says it is unit already.
  Matrix3 scaled = Matrix3().setRotate(Vec(0, 0, 1), 0.5f);
  // The trace of a 0.5 turn is 1 + 2 * cos(0.5) = 2.755. Tripled it is 8.27, and (8.27 - 1) / 2 =
  // 3.63 lies far outside the range of acos.
  scaled.scale(3);
  EXPECT_NEAR(scaled.angle(false), 0.5f, 1e-5f);
  EXPECT_EQ(scaled.angle(true), 0);  // the trace term is beyond 1 and clamps
}

TEST(RotationAnalysis, AxisOfARotation) {
  // No axis is defined for a zero turn; the x axis is the fixed answer.
  EXPECT_EQ(Matrix3().identity().axis(true), Vec(1, 0, 0));
  EXPECT_EQ(MatrixD3().identity().axis(false), VecD(1, 0, 0));
  Random rnd(22, 22);
  for (Int i = 0; i < 200; i++) {
    Vec k = UnitVec(rnd);
    // Keeps clear of 0 and pi, where the off-diagonal differences that carry the axis and its sign
    // shrink with sin(angle).
    Flt a = Flt(Uniform(rnd, 0.05, 3.0));
    Matrix3 r = Matrix3().setRotate(k, a);
    EXPECT_LT(MaxDifference(r.axis(true), k), 1e-4);
    Vec axis;
    EXPECT_NEAR(r.axisAngle(axis, true), a, 1e-3f);
    EXPECT_TRUE(SameBits(axis, r.axis(true)));
    // Scaling is taken out unless the caller says there is none.
    Matrix3 scaled = r;
    // A different factor for each axis, so dividing the whole matrix by one number could not undo
    // it.
    scaled.scaleAxes(Vec(3, 0.5f, 2));
    EXPECT_LT(MaxDifference(scaled.axis(false), k), 1e-4);
    MatrixD3 rd = MatrixD3().setRotate(UnitD(k), Dbl(a));
    EXPECT_LT(MaxDifference(rd.axis(true), UnitD(k)), 1e-12);
  }
}

TEST(RotationAnalysis, AxisOfHalfTurns) {
  // A half turn is symmetric, so the off-diagonal differences vanish. It equals 2 * k * k^T - 1,
  // which leaves the diagonal to give the size of each component: k.x^2 = (m.x.x + 1) / 2.
  EXPECT_EQ(Matrix3().setRotateY(PI).axis(true), Vec(0, 1, 0));
  Vec diagonal(0.70710677f, 0.70710677f, 0);
  Matrix3 about_diagonal = Matrix3().setRotate(diagonal, PI);
  EXPECT_LT(MaxDifference(about_diagonal.axis(true), diagonal), 1e-6);
  Vec axis(9, 9, 9);
  EXPECT_EQ(about_diagonal.axisAngle(axis, true), PI);
  EXPECT_LT(MaxDifference(axis, diagonal), 1e-6);

  Random rnd(23, 23);
  for (Int i = 0; i < 200; i++) {
    Vec k = UnitVec(rnd);
    Matrix3 r = Matrix3().setRotate(k, PI);
    Vec found = r.axis(true);
    EXPECT_TRUE(SameLine(found, k, 1e-5f)) << Show(k);
    EXPECT_NEAR(found.length(), 1, 1e-5f);
    MatrixD3 rd = MatrixD3().setRotate(UnitD(k), PID);
    EXPECT_NEAR(std::fabs(Dot(rd.axis(true), UnitD(k))), 1, 1e-12);
  }

  // Diagonals that give nothing to read fall back to fixed axes.
  struct Case {
    Vec diagonal, axis;
  } cases[] = {
      {Vec(-0.99999f, -1, -1), Vec(0, 0.70710677f, 0.70710677f)},
      {Vec(-1, -0.99999f, -1), Vec(0.70710677f, 0, 0.70710677f)},
      {Vec(-1, -1, -1), Vec(0.70710677f, 0.70710677f, 0)},
  };
  for (const Case &c : cases) {
    // These are not rotations: a true half turn has trace -1, hence a diagonal element of at least
    // -1/3, while here the trace is about -3 and each (element + 1) / 2 is almost 0.
    Matrix3 m = Matrix3().setScale(c.diagonal);
    EXPECT_EQ(m.axis(true), c.axis) << Show(c.diagonal);
    // (-3 - 1) / 2 = -2 clamps to -1, whose acos is pi.
    EXPECT_EQ(m.angle(true), PI);
    MatrixD3 md(m);
    // The double form must use the square root of one half in double precision, so the float axis
    // only says which components are non-zero.
    EXPECT_EQ(md.axis(true), VecD(c.axis.x ? 0.7071067811865475 : 0, c.axis.y ? 0.7071067811865475 : 0, c.axis.z ? 0.7071067811865475 : 0));
  }
}

TEST(RotationAnalysis, AnglesRebuildTheRotation) {
  // The order matters: z is turned first, then x, then y, and angles() returns the values that
  // rebuild the matrix in this order.
  Matrix3 m = Matrix3().setRotateZ(0.2f).rotateXY(0.3f, -1.1f);
  EXPECT_LT(MaxDifference(m.angles(), Vec(0.3f, -1.1f, 0.2f)), 1e-6);
  EXPECT_EQ(Matrix3().identity().angles(), Vec(0, 0, 0));

  Random rnd(24, 24);
  for (Int i = 0; i < 500; i++) {
    // With x inside a quarter turn and y and z inside a half turn, one set of angles fits each
    // matrix, so the angles themselves can be compared.
    Vec a(Flt(Uniform(rnd, -1.5, 1.5)), Flt(Uniform(rnd, -3.1, 3.1)), Flt(Uniform(rnd, -3.1, 3.1)));
    Matrix3 built = Matrix3().setRotateZ(a.z).rotateXY(a.x, a.y);
    EXPECT_LT(MaxDifference(built.angles(), a), 2e-4) << Show(a);
    VecD ad(a);
    MatrixD3 built_d = MatrixD3().setRotateZ(ad.z).rotateXY(ad.x, ad.y);
    EXPECT_LT(MaxDifference(built_d.angles(), ad), 1e-11);

    Matrix3 r = RandomRotation(rnd);
    Vec back = r.angles();
    EXPECT_LE(std::fabs(back.x), PI_2);
    // Compares matrices instead of angles: with x near a quarter turn, y and z act about almost
    // the same axis and cannot be told apart reliably.
    EXPECT_LT(MaxDifference(Matrix3().setRotateZ(back.z).rotateXY(back.x, back.y), r), 1e-5) << Show(back);
  }
}

TEST(RotationAnalysis, IdentityBlend) {
  Matrix3 m = Matrix3().setRotate(Vec(0, 0.6f, 0.8f), 1);
  m.scaleAxes(Vec(4, 1, 0.25f));
  for (Flt blend : {0.0f, -0.5f, std::nanf("")}) {
    Matrix3 same = m;
    // At 0 or below, and for NaN, not one bit may change, so no normalising or rebuilding may take
    // place.
    EXPECT_TRUE(SameBits(same.identity(blend), m)) << blend;
  }
  for (Flt blend : {1.0f, 3.0f}) {
    Matrix3 ident = m;
    EXPECT_TRUE(SameBits(ident.identity(blend), Matrix3().identity()));
  }
  Matrix3 half = m;
  half.identity(0.5f);
  // Scales above 1 blend directly, 4 to 2.5 at one half. Those below 1 blend through their
  // reciprocal: 0.25 is 1/4, 4 goes to 2.5, and 1 / 2.5 = 0.4, not the 0.625 of a straight blend.
  EXPECT_LT(MaxDifference(half.getScale(), Vec(2.5f, 1, 0.4f)), 1e-5);
  Vec axis;
  EXPECT_NEAR(half.axisAngle(axis, false), 0.5f, 1e-5f);
  EXPECT_LT(MaxDifference(axis, Vec(0, 0.6f, 0.8f)), 1e-5);

  Matrix frame(m);
  frame.pos = Vec(2, -4, 6);
  Matrix blended = frame;
  blended.identity(0.25f);
  // The position shrinks linearly toward the origin, here to 0.75 of its value.
  EXPECT_EQ(blended.pos, Vec(1.5f, -3, 4.5f));
  Matrix3 axes_only = m;
  EXPECT_TRUE(SameBits(static_cast<Matrix3 &>(blended), axes_only.identity(0.25f)));
  Matrix gone = frame;
  EXPECT_TRUE(SameBits(gone.identity(1), Matrix().identity()));
  Matrix kept = frame;
  EXPECT_TRUE(SameBits(kept.identity(0), frame));
}

TEST(RotationAnalysis, VelocitiesBetweenFrames) {
  Matrix from = Matrix().setPos(Vec(1, 2, 3)), to = Matrix().setRotateY(0.3f);
  to.pos = Vec(2, 2, 5);
  Vec vel, ang_vel;
  GetVel(vel, ang_vel, from, to, 0.5f);
  EXPECT_LT(MaxDifference(vel, Vec(2, 0, 4)), 1e-6);
  // 0.3 radians in 0.5 seconds is 0.6 per second, given as axis times rate.
  EXPECT_LT(MaxDifference(ang_vel, Vec(0, 0.6f, 0)), 1e-5);

  // With dt 0 (or not above EPS) the differences per step.
  for (Flt dt : {0.0f, EPS, -1.0f}) {
    GetVel(vel, ang_vel, from, to, dt);
    EXPECT_LT(MaxDifference(vel, Vec(1, 0, 2)), 1e-6);
    EXPECT_LT(MaxDifference(ang_vel, Vec(0, 0.3f, 0)), 1e-5);
  }

  // A roll about the shared z axis comes from the y axes alone.
  GetVel(vel, ang_vel, Matrix().identity(), Matrix().setRotateZ(0.2f), 1);
  EXPECT_LT(MaxDifference(ang_vel, Vec(0, 0, 0.2f)), 1e-5);
  EXPECT_EQ(vel, Vec(0, 0, 0));

  // A turn of z about an axis across it, then a roll about the turned z: the sum of both as
  // axis times angle.
  Random rnd(25, 25);
  for (Int i = 0; i < 100; i++) {
    Matrix f(RandomRotation(rnd));
    f.pos = RandomVec(rnd, 10);
    // Perpendicular to z and of unit length, so the turn moves z by the full angle and its axis
    // can be found from the two z axes.
    Vec across = CrossN(f.z, UnitVec(rnd));
    Flt turn = Flt(Uniform(rnd, 0.1, 2)), roll = Flt(Uniform(rnd, 0.1, 2));
    Matrix g = f;
    g.Matrix3::mul(Matrix3().setRotate(across, turn), g);
    Vec turned_z = NormalizedCopy(g.z);
    g.Matrix3::mul(Matrix3().setRotate(turned_z, roll), g);
    // A dt of 0 returns the whole turn instead of a rate, ready to compare with the angles put in.
    GetVel(vel, ang_vel, f, g, 0);
    EXPECT_LT(MaxDifference(ang_vel, across * turn + turned_z * roll), 1e-4) << Show(across);

    // Equal frames: no motion at all.
    GetVel(vel, ang_vel, f, f, 0.1f);
    EXPECT_EQ(vel, Vec(0, 0, 0));
    // Exactly zero is required: a unit vector's dot product with itself may round to just below 1,
    // and its acos would then report a turn of about 0.0003.
    EXPECT_EQ(ang_vel, Vec(0, 0, 0)) << Show(ang_vel);
  }
}
