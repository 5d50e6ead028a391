#include "math/Orient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "base/Variant.h"
#include "engine/math/MatrixTesting.h"
#include "geometry/OrientRelative.h"
#include "math/VecGeometry.h"
#include "math/Angles.h"
#include "math/Constants.h"
#include "math/Matrix.h"

using namespace XN;

namespace {
void ExpectVecNear(const Vec &a, const Vec &b, Flt tol = 1e-5f) { EXPECT_LE(MaxDifference(a, b), tol); }
void ExpectUnit(const Orient &o) {
  EXPECT_NEAR(o.dir.length(), 1, 1e-6f);
  EXPECT_NEAR(o.perp.length(), 1, 1e-6f);
}
// Unit vectors, perpendicular to each other.
void ExpectUsable(const Orient &o) {
  ExpectUnit(o);
  EXPECT_NEAR(Dot(o.dir, o.perp), 0, 1e-6f);
}
// An orientation turned away from every axis.
Orient Tilted() {
  Orient o;
  o.identity().rotateX(0.4f).rotateY(-1.1f).rotateZ(0.7f);
  return o;
}
}  // namespace

TEST(Orient, ConstructionKeepsTheGivenVectors) {
  const Matrix3 m(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9));
  Orient from_matrix(m);
  EXPECT_EQ(from_matrix.dir, Vec(7, 8, 9));  // nothing normalised
  EXPECT_EQ(from_matrix.perp, Vec(4, 5, 6));
  // A non-unit forward vector keeps its length; only perp is a unit vector.
  Orient from_dir(Vec(0, 0, 2));
  EXPECT_EQ(from_dir.dir, Vec(0, 0, 2));
  EXPECT_EQ(from_dir.perp, Vec(0, 1, 0));
  OrientP at(Vec(1, 2, 3), Vec(2, 0, 0));
  EXPECT_EQ(at.pos, Vec(1, 2, 3));
  EXPECT_EQ(at.dir, Vec(2, 0, 0));
  EXPECT_EQ(at.perp, Vec(0, 1, 0));  // (-y, x, 0) normalised
  OrientP framed(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(5, 6, 7)));
  EXPECT_EQ(framed, OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(5, 6, 7)));
  EXPECT_EQ(OrientP(Orient(Vec(0, 0, 1), Vec(0, 1, 0))).pos, Vec(0, 0, 0));
  EXPECT_EQ(OrientP(m).pos, Vec(0, 0, 0));
  // The matrix of an orientation: x = Cross(perp, dir), y = perp, z = dir.
  Matrix3 back(Orient(Vec(0, 0, 1), Vec(0, 1, 0)));
  EXPECT_EQ(back.x, Vec(1, 0, 0));
}

TEST(Orient, IdentityZeroNegateAndBlending) {
  OrientP o(Vec(0, 0, 1), Vec(0, 1, 0), Vec(1, 1, 1));
  o.zero();
  EXPECT_EQ(o, OrientP(Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0)));
  // A weighted sum of two orientations, fixed afterwards.
  OrientP a(Vec(0, 0, 1), Vec(0, 1, 0), Vec(2, 0, 0)), b(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 4, 0));
  o += a * 0.5f;
  o += 0.5f * b;
  EXPECT_EQ(o, OrientP(Vec(0.5f, 0, 0.5f), Vec(0, 1, 0), Vec(1, 2, 0)));
  EXPECT_TRUE(o.fix());
  ExpectUsable(o);
  ExpectVecNear(o.dir, Vec(0.70710678f, 0, 0.70710678f));
  Orient scaled = Orient(Vec(1, 2, 3), Vec(4, 5, 6)) * 2.0f;
  EXPECT_EQ(scaled, Orient(Vec(2, 4, 6), Vec(8, 10, 12)));
  scaled.negate();
  EXPECT_EQ(scaled.perp, Vec(-8, -10, -12));
  o.identity();
  EXPECT_EQ(o, OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(0, 0, 0)));
}

TEST(Orient, FixAndFixPerp) {
  // A zero dir: false, perp untouched.
  Orient flat(Vec(0, 0, 0), Vec(3, 4, 5));
  EXPECT_FALSE(flat.fix());
  EXPECT_EQ(flat.perp, Vec(3, 4, 5));
  // perp parallel to dir is replaced by PerpN(dir).
  Orient parallel(Vec(0, 0, 1), Vec(0, 0, 5));
  parallel.fixPerp();
  EXPECT_EQ(parallel.perp, Vec(0, 1, 0));
  // Otherwise perp loses its part along dir.
  Orient skew(Vec(0, 0, 3), Vec(0, 2, 7));
  EXPECT_TRUE(skew.fix());
  EXPECT_EQ(skew.dir, Vec(0, 0, 1));
  EXPECT_EQ(skew.perp, Vec(0, 1, 0));
  // A NaN length is not zero: fix goes on and reports true.
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  Orient broken(Vec(nan, 0, 1), Vec(0, 1, 0));
  EXPECT_TRUE(broken.fix());
}

TEST(Orient, ScalingPerComponent) {
  // dir scaled to zero: it stays zero and perp stays scaled, not renormalised.
  struct Case {
    Vec scale, perp;
  };
  for (const Case &c : {Case{Vec(1, 1, 0), Vec(0, 1, 0)}, Case{Vec(2, 3, 0), Vec(0, 3, 0)}}) {
    OrientP o(Vec(0, 0, 1), Vec(0, 1, 0), Vec(1, 1, 1));
    o *= c.scale;
    EXPECT_EQ(o.dir, Vec(0, 0, 0));
    EXPECT_EQ(o.perp, c.perp);
    EXPECT_EQ(o.pos, Vec(c.scale.x, c.scale.y, 0));
  }
  // Otherwise dir is normalised and perp made perpendicular again.
  Orient o(Vec(0.6f, 0, 0.8f), Vec(0.8f, 0, -0.6f));
  o *= Vec(1, 1, 2);
  ExpectUsable(o);
  ExpectVecNear(o.dir, Vec(0.6f, 0, 1.6f) / Vec(0.6f, 0, 1.6f).length());
}

TEST(Orient, ComparisonIsExact) {
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  Orient a(Vec(nan, 0, 1), Vec(0, 1, 0)), b = a;
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  Orient c(Vec(0, 0, 1), Vec(0, 1, 0)), d(Vec(0, 0, 1), Vec(0, 1, 1e-7f));
  EXPECT_TRUE(c == Orient(Vec(0, 0, 1), Vec(0, 1, 0)));
  EXPECT_TRUE(c != d);
  EXPECT_FALSE(OrientP(c) == OrientP(Vec(0, 0, 1), Vec(0, 1, 0), Vec(0, 0, 1)));  // pos differs
  EXPECT_FALSE(OrientP(c) != OrientP(c));
}

TEST(Orient, Rotations) {
  // A zero angle of either sign leaves every bit as it was.
  for (Flt zero : {0.0f, -0.0f}) {
    Orient o = Tilted(), before = o;
    o.rotateX(zero).rotateY(zero).rotateZ(zero);
    EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
  }
  Orient o;
  o.identity().rotateX(PI_2);  // dir toward -perp, perp toward dir
  ExpectVecNear(o.dir, Vec(0, -1, 0));
  ExpectVecNear(o.perp, Vec(0, 0, 1));
  o.identity().rotateY(PI_2);  // dir toward the right axis, perp stays
  ExpectVecNear(o.dir, Vec(1, 0, 0));
  EXPECT_EQ(o.perp, Vec(0, 1, 0));
  o.identity().rotateZ(PI_2);  // perp away from the right axis, dir stays
  ExpectVecNear(o.perp, Vec(-1, 0, 0));
  EXPECT_EQ(o.dir, Vec(0, 0, 1));
  ExpectUsable(Tilted());
}

TEST(Orient, MirrorsAndHandedness) {
  OrientP o(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9));
  EXPECT_EQ(OrientP(o).mirrorX(), OrientP(Vec(-1, 2, 3), Vec(-4, 5, 6), Vec(-7, 8, 9)));
  EXPECT_EQ(OrientP(o).mirrorY(), OrientP(Vec(1, -2, 3), Vec(4, -5, 6), Vec(7, -8, 9)));
  EXPECT_EQ(OrientP(o).mirrorZ(), OrientP(Vec(1, 2, -3), Vec(4, 5, -6), Vec(7, 8, -9)));
  Orient plain = o;
  EXPECT_EQ(plain.mirrorX(), Orient(Vec(-1, 2, 3), Vec(-4, 5, 6)));
  EXPECT_EQ(OrientP(o).changeHandedness(), OrientP(Vec(-1, 3, -2), Vec(-4, 6, -5), Vec(-7, 9, -8)));
  EXPECT_EQ(Orient(o).changeHandedness(), Orient(Vec(-1, 3, -2), Vec(-4, 6, -5)));
}

TEST(Orient, TransformsAndTheirInverses) {
  Matrix3 turn;
  turn.setRotate(NormalizedCopy(Vec(1, 2, 3)), 0.8f);
  Matrix3 scaled = turn;
  scaled.x *= 2;
  scaled.y *= 3;
  scaled.z *= 0.5f;
  Matrix frame(scaled);
  frame.pos = Vec(4, -5, 6);
  const OrientP start(Tilted().dir, Tilted().perp, Vec(1, 2, 3));

  // normalized false: both vectors unit again (the unequal scales leave them no longer
  // perpendicular); pos is transformed with the position, never normalised.
  OrientP o = start;
  o.mul(frame, false);
  ExpectUnit(o);
  ExpectVecNear(o.pos, start.pos * frame);
  EXPECT_EQ(o, start * frame);
  o.div(frame);
  ExpectVecNear(o.dir, start.dir);
  ExpectVecNear(o.perp, start.perp);
  ExpectVecNear(o.pos, start.pos);
  // The Matrix3 forms leave the position out of it.
  o = start;
  o.mul(scaled, false).div(scaled);
  ExpectVecNear(o.pos, start.pos, 2e-5f);
  // normalized true keeps the matrix's scale in the vectors.
  Orient raw = start;
  raw.mul(scaled, true);
  ExpectVecNear(raw.dir, start.dir * scaled);
  ExpectUnit(Orient(start) * scaled);

  // inverse is the transpose of the orientation's matrix: with it the matrix gives identity.
  Matrix3 inverse, product;
  Matrix3(start).mul(start.inverse(inverse), product);
  ExpectVecNear(product.x, Vec(1, 0, 0));
  ExpectVecNear(product.y, Vec(0, 1, 0));
  ExpectVecNear(product.z, Vec(0, 0, 1));
  EXPECT_EQ(inverse.x.y, start.perp.x);
  EXPECT_EQ(inverse.z.z, start.dir.z);
}

TEST(Orient, MulKeepLength) {
  Matrix3 m;
  m.setRotate(Vec(0, 0, 1), PI_2);
  m.x *= 3;  // scaled axes would change the length
  Vec v(3, 4, 0);
  v.mulKeepLength(m);
  EXPECT_NEAR(v.length(), 5, 1e-5f);
  Vec zero(0, 0, 0);
  EXPECT_EQ(zero.mulKeepLength(m), Vec(0, 0, 0));
}

TEST(OrientRelative, RelativeOrientations) {
  // Without a parent: the copy, not normalised.
  const Orient long_dir(Vec(0, 0, 2), Vec(0, 3, 0));
  EXPECT_EQ(GetRelativeOrient(long_dir, nullptr), long_dir);
  // An orientation relative to itself is the identity.
  const Orient t = Tilted();
  Orient self = GetRelativeOrient(t, &t);
  ExpectVecNear(self.dir, Vec(0, 0, 1));
  ExpectVecNear(self.perp, Vec(0, 1, 0));
  // In the parent's frame the child's vectors are the dot products with the parent's axes.
  Orient child = GetRelativeOrient(long_dir, &t);
  ExpectVecNear(child.dir, Vec(Dot(Vec(0, 0, 1), Cross(t.perp, t.dir)), Dot(Vec(0, 0, 1), t.perp), Dot(Vec(0, 0, 1), t.dir)));
  ExpectUsable(child);

  // The matrix form: orn through its matrix, normalised; the parent through its own.
  Matrix3 m;
  m.setRotate(Vec(0, 1, 0), 0.5f);
  m.scale(2);
  Orient moved = GetRelativeOrient(long_dir, m, nullptr, nullptr);
  ExpectUsable(moved);
  Orient both = GetRelativeOrient(t, m, &t, &m);  // both turned alike: identity again
  ExpectVecNear(both.dir, Vec(0, 0, 1));
  ExpectVecNear(both.perp, Vec(0, 1, 0));
  EXPECT_EQ(GetRelativeOrient(t, m, &t, nullptr), t * m);  // a parent without its matrix is ignored
}

TEST(OrientRelative, OffsetPointByRotation) {
  const OrientP frame(Vec(0, 0, 1), Vec(0, 1, 0), Vec(1, 0, 0));
  // The frame's own orientation moves nothing.
  ExpectVecNear(OffsetPointByRotation(frame, Vec(5, 6, 7), frame, nullptr, nullptr), Vec(5, 6, 7));
  // Half a turn about y around pos (1, 0, 0) sends the origin's offset by (2, 0, 0).
  const Orient back(Vec(0, 0, -1), Vec(0, 1, 0));
  ExpectVecNear(OffsetPointByRotation(frame, Vec(5, 6, 7), back, nullptr, nullptr), Vec(3, 6, 7));
  // An identity parent with an identity matrix gives the same.
  const Orient parent(Vec(0, 0, 1), Vec(0, 1, 0));
  Matrix identity;
  identity.identity();
  ExpectVecNear(OffsetPointByRotation(frame, Vec(5, 6, 7), back, &parent, &identity), Vec(3, 6, 7));
  // A parent matrix that moves by (0, 10, 0): the point is first taken out of it.
  Matrix lifted = identity;
  lifted.pos = Vec(0, 10, 0);
  ExpectVecNear(OffsetPointByRotation(frame, Vec(5, 6, 7), back, &parent, &lifted), Vec(3, -4, 7));
}

TEST(OrientRelative, AxisRoll) {
  Orient start = Tilted();
  AxisRoll same;
  same.from(start, start);
  EXPECT_EQ(same.axis, Vec(0, 0, 0));
  EXPECT_EQ(same.roll, 0);
  // A quarter turn of dir about perp: the axis is perp, as long as the angle; no roll.
  Orient id, turned;
  id.identity();
  turned.identity().rotateY(PI_2);
  AxisRoll yaw;
  yaw.from(id, turned);
  ExpectVecNear(yaw.axis, Vec(0, PI_2, 0));
  EXPECT_NEAR(yaw.roll, 0, 1e-6f);
  // A pure roll about dir: no axis, the roll angle.
  turned.identity().rotateZ(0.5f);
  AxisRoll roll;
  roll.from(id, turned);
  EXPECT_EQ(roll.axis, Vec(0, 0, 0));
  EXPECT_NEAR(roll.roll, 0.5f, 1e-6f);
  turned.identity().rotateZ(-3.0f);
  roll.from(id, turned);
  EXPECT_NEAR(roll.roll, -3.0f, 1e-5f);
}

// The editor takes PerpN(dir) once no more than 0.000035 of perp is left off dir; the tutorial
// only when nothing is.
TEST(OrientVariants, FixPerpOfANearlyParallelPerp) {
  Bool editor = EditorBuild();
  Orient along(Vec(0, 0, 1), Vec(2e-5f, 0, 1.00001f));
  along.fixPerp();
  EXPECT_EQ(along.perp, editor ? Vec(0, 1, 0) : Vec(1, 0, 0));
  Orient beyond(Vec(0, 0, 1), Vec(4e-5f, 0, 1.00001f));
  beyond.fixPerp();
  EXPECT_EQ(beyond.perp, Vec(1, 0, 0));
  Vec dir = Vec(1, 2, 3);
  dir.normalize();
  Orient scaled(dir, dir * 1.00001f);
  scaled.fixPerp();
  if (editor) {
    EXPECT_EQ(scaled.perp, PerpN(dir));
  }
  EXPECT_NEAR(scaled.perp.length(), 1, 1e-5f);
}
