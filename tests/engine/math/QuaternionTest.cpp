#include "math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MatrixTesting.h"
#include "math/Orient.h"
#include "math/Angles.h"
#include "math/Constants.h"
#include "math/Matrix.h"
#include "math/QuaternionBlend.h"

using namespace XN;

namespace {
// Every component within tol (quaternions, vectors, matrices).
template <typename T> void ExpectClose(const T &a, const T &b, Flt tol = 2e-6f) { EXPECT_LE(MaxDifference(a, b), tol); }
// The same rotation: equal up to the sign of the whole quaternion.
void ExpectSameRotation(const Quaternion &a, const Quaternion &b, Flt tol = 2e-6f) { ExpectClose(Dot(a, b) < 0 ? -a : a, b, tol); }
Quaternion AboutAxis(const Vec &axis, Flt angle) { return Quaternion().setRotate(NormalizedCopy(axis), angle); }
}  // namespace

TEST(Quaternion, QuarterTurnAboutZToMatrixAndBack) {
  Quaternion q;
  q.setRotateZ(PI_2);
  ExpectClose(q, Quaternion(0, 0, -0.70710678f, 0.70710678f));
  Matrix3 m(q);
  ExpectClose(m.x, Vec(0, 1, 0));  // a vector times the matrix turns from x toward y
  ExpectClose(m.y, Vec(-1, 0, 0));
  ExpectClose(m.z, Vec(0, 0, 1));
  ExpectClose(Quaternion(m), q);  // trace + 1 = 2: the w branch, same sign
  // The engine's own rotation matrix about z agrees.
  Matrix3 engine;
  engine.setRotateZ(PI_2);
  ExpectClose(m, engine);
}

TEST(Quaternion, HalfTurnsGoThroughTheDiagonalBranches) {
  // trace + 1 = 0 for each; the largest diagonal element picks the branch, which gives -1 there.
  struct Case {
    Matrix3 m;
    Quaternion q;
  };
  const Case cases[] = {
      {Matrix3(Vec(1, 0, 0), Vec(0, -1, 0), Vec(0, 0, -1)), Quaternion(-1, 0, 0, 0)},
      {Matrix3(Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, 0, -1)), Quaternion(0, -1, 0, 0)},
      {Matrix3(Vec(-1, 0, 0), Vec(0, -1, 0), Vec(0, 0, 1)), Quaternion(0, 0, -1, 0)},
  };
  for (const Case &c : cases) {
    Quaternion q(c.m);
    EXPECT_EQ(q.x, c.q.x);
    EXPECT_EQ(q.y, c.q.y);
    EXPECT_EQ(q.z, c.q.z);
    EXPECT_EQ(q.w, c.q.w);
    ExpectClose(Matrix3(q), c.m);
  }
  // Below the 0.4 threshold on trace + 1 the component of the largest diagonal element comes out
  // negative; the sign of the whole is free.
  const Quaternion big = AboutAxis(Vec(1, 2, 3), 2.9f);
  const Quaternion back{Matrix3(big)};
  EXPECT_LT(back.z, 0);
  ExpectSameRotation(back, big);
}

TEST(Quaternion, IdentityAxisAngleAndOrient) {
  const Quaternion id(0, 0, 0, 1);
  EXPECT_EQ(id.angle(), 0);
  EXPECT_EQ(id.axis(), Vec(0, 0, 0));
  Matrix3 m(id);
  EXPECT_EQ(m.x, Vec(1, 0, 0));
  EXPECT_EQ(m.y, Vec(0, 1, 0));
  EXPECT_EQ(m.z, Vec(0, 0, 1));
  Quaternion q = AboutAxis(Vec(0, 1, 0), 1.2f);
  EXPECT_NEAR(q.angle(), 1.2f, 1e-6f);
  ExpectClose(q.axis(), Vec(0, 1, 0));
  // A zero quaternion gives the identity matrix (its rows have length 1 before normalising).
  Matrix3 zero(Quaternion(0, 0, 0, 0));
  EXPECT_EQ(zero.x, Vec(1, 0, 0));
  EXPECT_EQ(zero.z, Vec(0, 0, 1));
  // Orient takes the matrix's z and y rows, each normalised, also for a non-unit quaternion
  // (whose rows are no longer those of its rotation).
  Quaternion twice = q;
  twice *= 2;
  EXPECT_EQ(twice.w, q.w * 2);
  Orient o(twice);
  Matrix3 rot(twice);
  ExpectClose(o.dir, rot.z);
  ExpectClose(o.perp, rot.y);
  EXPECT_EQ(OrientP(q).pos, Vec(0, 0, 0));
}

TEST(Quaternion, SetUpFromAnglesAndProducts) {
  // Euler angles with only y set equal setRotateY.
  Quaternion euler, y;
  euler.setRotate(0, 0.7f, 0);
  y.setRotateY(0.7f);
  EXPECT_EQ(euler.x, y.x);
  EXPECT_EQ(euler.y, y.y);
  EXPECT_EQ(euler.z, y.z);
  EXPECT_EQ(euler.w, y.w);
  // In general they are Z * Y * X in the Hamilton product.
  Quaternion qx, qy, qz, zy, zyx;
  qx.setRotateX(0.3f);
  qy.setRotateY(-1.1f);
  qz.setRotateZ(2.0f);
  qz.mul(qy, zy).mul(qx, zyx);
  ExpectClose(euler.setRotate(0.3f, -1.1f, 2.0f), zyx);
  // The axis forms agree with the one-axis forms.
  ExpectClose(AboutAxis(Vec(1, 0, 0), 0.3f), qx);
  ExpectClose(AboutAxis(Vec(0, 0, 1), 2.0f), qz);
  // The matrix of a product is the product of the matrices, p applied first.
  Quaternion p = AboutAxis(Vec(1, 2, 3), 0.9f), q = AboutAxis(Vec(-3, 1, 0.5f), 2.2f), pq;
  p.mul(q, pq);
  Matrix3 product;
  Matrix3(p).mul(Matrix3(q), product);
  ExpectClose(Matrix3(pq), product);
  ExpectSameRotation(Quaternion(Matrix3(pq)), pq);
  // dest may be an operand.
  Quaternion in_place = p;
  in_place.mul(q, in_place);
  EXPECT_EQ(in_place.x, pq.x);
  EXPECT_EQ(in_place.w, pq.w);
}

TEST(Quaternion, Inverse) {
  Quaternion q = AboutAxis(Vec(1, -1, 2), 1.3f), scaled = q, inv, product;
  scaled *= 3;
  scaled.inverse(inv);
  scaled.mul(inv, product);
  ExpectClose(product, Quaternion(0, 0, 0, 1));
  // The inverse of a zero quaternion has no meaning, but computing it is harmless.
  Quaternion zero(0, 0, 0, 0);
  zero.inverse(inv);
  EXPECT_FALSE(std::isfinite(inv.w));
}

TEST(QuaternionBlend, ExpAndLog) {
  // A tiny vector part passes through with w = Cos(length).
  Quaternion tiny = Exp(Quaternion(1e-5f, 0, 0, 7));
  EXPECT_EQ(tiny.x, 1e-5f);
  EXPECT_EQ(tiny.y, 0);
  EXPECT_EQ(tiny.w, std::cos(1e-5f));
  ExpectClose(Exp(Quaternion(0, 0, 0.3f, 99)), Quaternion(0, 0, std::sin(0.3f), std::cos(0.3f)));
  // Log undoes Exp for lengths below pi; its w is 0.
  Quaternion v(0.4f, -0.2f, 1.1f, 0), back = Log(Exp(v));
  ExpectClose(back, v, 1e-5f);
  EXPECT_EQ(Log(Quaternion(2e-5f, 0, 0, 1)).x, 2e-5f);
  EXPECT_EQ(Log(Quaternion(0, 0, 0, 1)).w, 0);
}

TEST(QuaternionBlend, Slerp) {
  const Quaternion q = AboutAxis(Vec(1, 2, -1), 0.8f);
  // q and -q: Slerp flips the second and gives q at every t.
  for (Flt t : {0.0f, 0.3f, 1.0f}) ExpectClose(Slerp(q, -q, t), q);
  // Without the flip the blend is linear through zero: q, zero at 0.5 (stays zero), -q.
  ExpectClose(SlerpNoInvert(q, -q, 0), q);
  ExpectClose(SlerpNoInvert(q, -q, 1), -q);
  Quaternion middle = SlerpNoInvert(q, -q, 0.5f);
  EXPECT_EQ(Dot(middle, middle), 0);
  // Nearly equal ends (Dot >= 0.95) blend linearly, then normalise.
  const Quaternion id(0, 0, 0, 1), near = Quaternion().setRotateZ(0.5f);
  ASSERT_GE(Dot(id, near), 0.95f);
  Quaternion linear = id + (near - id) * 0.25f;
  linear.normalize();
  Quaternion s = Slerp(id, near, 0.25f);
  EXPECT_EQ(s.z, linear.z);
  EXPECT_EQ(s.w, linear.w);
  // Farther ends follow the arc: half way is half the angle.
  const Quaternion far = Quaternion().setRotateZ(1.5f);
  ASSERT_LT(Dot(id, far), 0.95f);
  ExpectClose(Slerp(id, far, 0.5f), Quaternion().setRotateZ(0.75f));
  ExpectClose(Slerp(id, far, 0), id);
  ExpectClose(Slerp(id, far, 1), far);
  ExpectClose(SlerpNoInvert(id, far, 0.25f), Quaternion().setRotateZ(0.375f));
  // The shorter arc: from far to the negated identity goes the same way back.
  ExpectSameRotation(Slerp(far, -id, 0.5f), Quaternion().setRotateZ(0.75f));
}

TEST(QuaternionBlend, Squad) {
  Quaternion z[4];
  for (Int i = 0; i < 4; i++) z[i].setRotateZ(0.5f * i);
  // Evenly spaced turns about one axis: the control point is the key itself.
  ExpectClose(SquadTangent(z[0], z[1], z[2]), z[1]);
  Quaternion s1 = SquadTangent(z[0], z[1], z[2]), s2 = SquadTangent(z[1], z[2], z[3]);
  ExpectClose(Squad(z[1], z[2], s1, s2, 0), z[1]);
  ExpectClose(Squad(z[1], z[2], s1, s2, 1), z[2]);
  ExpectClose(Squad(z[1], z[2], s1, s2, 0.5f), Quaternion().setRotateZ(0.75f));
  // Uneven keys bend the path away from the plain arc, but it stays a unit quaternion.
  Quaternion bent = AboutAxis(Vec(1, 0, 0), 0.9f), c1 = SquadTangent(z[0], z[1], bent), c2 = SquadTangent(z[1], bent, z[3]);
  Quaternion mid = Squad(z[1], bent, c1, c2, 0.5f);
  EXPECT_NEAR(Dot(mid, mid), 1, 1e-5f);
}
