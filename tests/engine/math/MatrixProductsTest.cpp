/*
 * Checks products, divisions, determinants, inverses and relative transforms of the 3x3, affine
 * and 4x4 matrices, in single and in double precision. Vectors are rows, so in a.mul(b, dest) a
 * acts first, and most expectations follow from applying the matrices to a vector one after the
 * other. The tests also fix which operand may double as the destination and what a singular input
 * leaves behind. Random inputs come from fixed seeds, so a failing round can be repeated.
 */
#include <gtest/gtest.h>

#include "MatrixTesting.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/MatrixD.h"
#include "math/RelativeTransform.h"

using namespace XN;

namespace {
Matrix3 Diag(Flt x, Flt y, Flt z) { return Matrix3(Vec(x, 0, 0), Vec(0, y, 0), Vec(0, 0, z)); }

// The entries are independent, so the result is a general matrix without an affine last column,
// and it may come close to singular; a caller that inverts it has to look at det() first.
Matrix4 RandomMatrix4(Random &rnd) {
  auto row = [&rnd] { return Vec4(Flt(Uniform(rnd, -2, 2)), Flt(Uniform(rnd, -2, 2)), Flt(Uniform(rnd, -2, 2)), Flt(Uniform(rnd, -2, 2))); };
  return Matrix4(row(), row(), row(), row());
}

// a.mul(b, dest) gives the same bits whether dest is separate, a, b, or a is b as well.
template <typename M, typename Mul> void ExpectAliasSafe(const M &a, const M &b, Mul mul) {
  // The reference is computed first from untouched operands. Each aliased call then works on its
  // own copy, because it overwrites one of its inputs.
  M separate, into_a = a, into_b = b;
  mul(a, b, separate);
  mul(into_a, b, into_a);
  EXPECT_TRUE(SameBits(into_a, separate));
  mul(a, into_b, into_b);
  EXPECT_TRUE(SameBits(into_b, separate));
  // Here both operands and the destination are one object, so a row written too early would spoil
  // both factors.
  M square, self = a;
  mul(a, a, square);
  mul(self, self, self);
  EXPECT_TRUE(SameBits(self, square));
}
}  // namespace

TEST(MatrixProducts, ProductsFollowTheRowVectorOrder) {
  Random rnd(1, 2);
  for (Int i = 0; i < 100; i++) {
    Matrix a = RandomFrame(rnd), b = RandomFrame(rnd), ab;
    a.mul(b, ab);
    Vec v = RandomVec(rnd, 5);
    EXPECT_LT(MaxDifference(v * ab, (v * a) * b), 1e-3) << i;  // a applies first
    Matrix3 a3 = a, ab3;
    a3.mul(b, ab3);
    EXPECT_LT(MaxDifference(v * ab3, (v * a3) * static_cast<const Matrix3 &>(b)), 1e-3);
    Matrix am3;
    // The position of a is still carried through the axes of b; only the step of adding b.pos is
    // missing.
    a.mul(static_cast<const Matrix3 &>(b), am3);  // no translation added
    EXPECT_LT(MaxDifference(v * am3, (v * a) * static_cast<const Matrix3 &>(b)), 1e-3);
  }
  Matrix3 a(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 10)), product;
  // A diagonal matrix on the right scales the columns: the first row (1, 2, 3) becomes (1*2, 2*3,
  // 3*4) = (2, 6, 12).
  a.mul(Diag(2, 3, 4), product);
  EXPECT_EQ(product.x, Vec(2, 6, 12));
  EXPECT_EQ(product.z, Vec(14, 24, 40));
}

TEST(MatrixProducts, DestinationMayBeEitherOperand) {
  Random rnd(3, 4);
  Matrix a = RandomFrame(rnd), b = RandomFrame(rnd);
  ExpectAliasSafe(static_cast<Matrix3>(a), static_cast<Matrix3>(b), [](const Matrix3 &x, const Matrix3 &y, Matrix3 &d) { x.mul(y, d); });
  ExpectAliasSafe(a, b, [](const Matrix &x, const Matrix &y, Matrix &d) { x.mul(y, d); });
  ExpectAliasSafe(MatrixD(a), MatrixD(b), [](const MatrixD &x, const MatrixD &y, MatrixD &d) { x.mul(y, d); });
  ExpectAliasSafe(MatrixD3(a), MatrixD3(b), [](const MatrixD3 &x, const MatrixD3 &y, MatrixD3 &d) { x.mul(y, d); });
  ExpectAliasSafe(RandomMatrix4(rnd), RandomMatrix4(rnd), [](const Matrix4 &x, const Matrix4 &y, Matrix4 &d) { x.mul(y, d); });
  ExpectAliasSafe(a, b, [](const Matrix &x, const Matrix &y, Matrix &d) { x.div(y, d, false); });
  ExpectAliasSafe(MatrixD(a), MatrixD(b), [](const MatrixD &x, const MatrixD &y, MatrixD &d) { x.div(y, d, false); });
  // Only the bits of the aliased and separate results are compared, so the operands need not be
  // normalized for this check.
  ExpectAliasSafe(static_cast<Matrix3>(a), static_cast<Matrix3>(b), [](const Matrix3 &x, const Matrix3 &y, Matrix3 &d) { x.div(y, d, true); });
  // The normalized division uses the transpose only when m is not dest; the fallback gives the
  // same product.
  Matrix into_m = b, separate;
  a.div(b, separate, true);
  a.div(into_m, into_m, true);
  // A tolerance replaces the bit comparison because the two paths round differently.
  EXPECT_LT(MaxDifference(into_m, separate), 1e-4);
}

TEST(MatrixProducts, FourByFourForms) {
  Random rnd(5, 6);
  Matrix a = RandomFrame(rnd), b = RandomFrame(rnd), ab;
  a.mul(b, ab);
  Matrix4 as4;
  a.mul(b, as4);
  // Writing the product straight into a Matrix4 must equal widening the finished affine product.
  EXPECT_TRUE(SameBits(as4, Matrix4(ab)));
  Matrix4 p = RandomMatrix4(rnd), general, affine;
  Matrix4(a).mul(p, general);
  a.mul(p, affine);
  // The comparison uses ==, for which 0 and -0 are equal. The general product also adds terms
  // multiplied by the zeros of the last column, and such a term can turn -0 into 0.
  EXPECT_TRUE(affine.x == general.x && affine.y == general.y && affine.z == general.z && affine.pos == general.pos);
  GpuMatrix gpu;
  gpu.fromMul(a, b);
  EXPECT_TRUE(SameBits(gpu, GpuMatrix(ab)));
}

TEST(MatrixProducts, SumsAndDifferences) {
  Matrix a(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9), Vec(10, 11, 12)), b = a;
  a += b;
  EXPECT_EQ(a.x, Vec(2, 4, 6));
  // The position takes part in the sum like the axes do.
  EXPECT_EQ(a.pos, Vec(20, 22, 24));
  a -= b;
  EXPECT_TRUE(SameBits(a, b));
  MatrixD3 d(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1));
  // Adding a matrix to itself reads and writes the same object and must still double each entry.
  d += d;
  EXPECT_EQ(d.y, VecD(0, 2, 0));
}

TEST(MatrixProducts, Determinants) {
  EXPECT_EQ(Diag(2, 3, 4).det(), 24);
  Matrix3 m(Vec(1, 2, 3), Vec(0, 1, 4), Vec(5, 6, 0));
  // Along the first row: 1*(0 - 24) - 2*(0 - 20) + 3*(0 - 5) = -24 + 40 - 15 = 1.
  EXPECT_EQ(m.det(), 1);
  EXPECT_EQ(m.det(), Dot(m.x, Cross(m.y, m.z)));
  EXPECT_EQ(Matrix4(Matrix(m)).det(), 1);
  Matrix4 swap(Vec4(0, 1, 0, 0), Vec4(1, 0, 0, 0), Vec4(0, 0, 1, 0), Vec4(0, 0, 0, 1));
  // Exchanging two rows of the identity flips the sign of the determinant.
  EXPECT_EQ(swap.det(), -1);
  Matrix4 scaled(Vec4(2, 0, 0, 0), Vec4(0, 2, 0, 0), Vec4(0, 0, 2, 0), Vec4(1, 2, 3, 2));
  // The matrix is triangular, so the determinant is the product of its diagonal, 2*2*2*2, and the
  // 1, 2, 3 in the last row have no influence.
  EXPECT_EQ(scaled.det(), 16);
}

TEST(MatrixProducts, FastInverseTransposesAndRescales) {
  Matrix3 d = Diag(2, 4, 0.5f), inverse;
  d.inverse(inverse, false);
  // Each column, divided by its squared length, becomes a row of the inverse: 2/4 = 0.5, 4/16 =
  // 0.25 and 0.5/0.25 = 2.
  EXPECT_TRUE(SameBits(inverse, Diag(0.5f, 0.25f, 2)));
  d.inverse(inverse, true);
  // With true the matrix is taken as normalized and merely transposed, which leaves a diagonal
  // matrix as it was.
  EXPECT_TRUE(SameBits(inverse, d));
  Matrix3 zero_column(Vec(1, 0, 3), Vec(2, 0, 4), Vec(5, 0, 6));
  zero_column.inverse(inverse, false);
  EXPECT_TRUE(SameBits(inverse.y, Vec(0, 0, 0)));  // a zero row, not a division by zero
  Matrix3 m(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9)), in_place = m;
  // Transposing in place must not read entries it has already replaced; the result has to hold the
  // old columns as rows.
  in_place.inverse(in_place, true);
  EXPECT_EQ(in_place.x, Vec(1, 4, 7));
  EXPECT_EQ(in_place.z, Vec(3, 6, 9));
}

TEST(MatrixProducts, InversesOfRotationTimesUniformScale) {
  Random rnd(7, 8);
  Matrix identity;
  identity.identity();
  for (Int i = 0; i < 1000; i++) {
    Matrix m = RandomFrame(rnd), fast, exact, product;
    // For a rotation times a uniform scale the fast inverse is exact up to rounding, so it and the
    // general one face the same tolerance.
    m.inverse(fast, false);
    m.mul(fast, product);
    ASSERT_LT(MaxDifference(product, identity), 1e-4) << i;
    m.inverseNonOrthogonal(exact);
    m.mul(exact, product);
    ASSERT_LT(MaxDifference(product, identity), 1e-4) << i;
    MatrixD md, inverse_d, product_d;  // a double frame, orthogonal to double precision
    MatrixD3 scale;
    // The axis is divided by sqrt(1 + 4 + 9) to get unit length. Building the rotation in double
    // matters, because a frame widened from Flt would carry errors far above the 1e-12 allowed
    // below.
    md.setRotate(VecD(1, 2, 3) / std::sqrt(14.0), Uniform(rnd, -PID, PID)).mul(scale.setScale(Uniform(rnd, 0.25, 4)), md);
    md.pos = VecD(RandomVec(rnd, 10));
    md.inverse(inverse_d, false);
    md.mul(inverse_d, product_d);
    ASSERT_LT(MaxDifference(product_d, MatrixD(identity)), 1e-12) << i;
    Matrix4 m4(m), inverse4(m4), product4;
    inverse4.inverse();
    m4.mul(inverse4, product4);
    ASSERT_LT(MaxDifference(product4, Matrix4(identity)), 1e-4) << i;
    Matrix4 g = RandomMatrix4(rnd), inverse_g = g;
    // A determinant near 0 would magnify rounding errors beyond the tolerance, so such draws are
    // dropped. The continue ends the round, so checks meant for each round belong above it.
    if (std::fabs(g.det()) < 0.5f) continue;
    inverse_g.inverse();
    g.mul(inverse_g, product4);
    ASSERT_LT(MaxDifference(product4, Matrix4(identity)), 1e-4) << i;
  }
}

TEST(MatrixProducts, FastAndExactInversesDifferForAScaleAlongTheOwnAxes) {
  Random rnd(9, 10);
  Matrix3 r = RandomRotation(rnd), scale = Diag(1, 2, 5), s_r, r_s, fast, exact;
  scale.mul(r, s_r);  // diag(s)*R: rows of different lengths, columns not perpendicular
  r.mul(scale, r_s);  // R*diag(s): perpendicular columns
  s_r.inverse(fast, false);
  s_r.inverseNonOrthogonal(exact);
  // The fast form needs perpendicular columns. For s_r it returns something clearly different from
  // the inverse, so a caller has to pick the general form for such a matrix.
  EXPECT_GT(MaxDifference(fast, exact), 0.1);
  r_s.inverse(fast, false);
  r_s.inverseNonOrthogonal(exact);
  EXPECT_LT(MaxDifference(fast, exact), 1e-5);
}

TEST(MatrixProducts, SingularMatricesLeaveTheDestinationUnchanged) {
  // The second row is twice the first, so the determinant is 0 and no inverse exists.
  Matrix3 singular(Vec(1, 2, 3), Vec(2, 4, 6), Vec(0, 1, 1));
  Matrix3 dest3(Vec(9, 9, 9), Vec(8, 8, 8), Vec(7, 7, 7)), before3 = dest3;
  singular.inverseNonOrthogonal(dest3);
  EXPECT_TRUE(SameBits(dest3, before3));
  // The affine form leaves its position alone too instead of computing it from stale axes.
  Matrix singular_m(singular), before = singular_m;
  // Both copies get the same position, so the comparison below also covers pos.
  singular_m.pos = before.pos = Vec(1, 2, 3);
  singular_m.inverseNonOrthogonal(singular_m);
  EXPECT_TRUE(SameBits(singular_m, before));
  Matrix4 m4(Vec4(1, 2, 3, 4), Vec4(2, 4, 6, 8), Vec4(0, 1, 0, 1), Vec4(5, 6, 7, 8)), before4 = m4;
  EXPECT_EQ(m4.det(), 0);
  m4.inverse();
  EXPECT_TRUE(SameBits(m4, before4));
}

TEST(MatrixProducts, InverseScaleTransformsNormals) {
  Matrix3 m(Vec(2, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0.5f));
  m.inverseScale();
  // Each axis is divided by its squared length, 2/4 = 0.5 and 0.5/0.25 = 2, while an axis of
  // length 0 stays 0.
  EXPECT_TRUE(SameBits(m, Matrix3(Vec(0.5f, 0, 0), Vec(0, 0, 0), Vec(0, 0, 2))));
  MatrixD3 d(VecD(0, 4, 0), VecD(-4, 0, 0), VecD(0, 0, 1));
  d.inverseScale();
  // The axis keeps its direction and sign, and only its length turns from 4 into 1/4.
  EXPECT_EQ(d.x, VecD(0, 0.25, 0));
  EXPECT_EQ(d.y, VecD(-0.25, 0, 0));
}

TEST(MatrixProducts, DivisionMultipliesByTheInverse) {
  Random rnd(11, 12);
  Matrix identity;
  identity.identity();
  for (Int i = 0; i < 200; i++) {
    Matrix3 r = RandomRotation(rnd);
    // The axes of o are a pure rotation, so the normalized and the general division must both give
    // the identity.
    Matrix o(r.x, r.y, r.z, RandomVec(rnd, 10)), quotient;
    o.div(o, quotient, true);
    ASSERT_LT(MaxDifference(quotient, identity), 1e-5);
    o.div(o, quotient, false);
    ASSERT_LT(MaxDifference(quotient, identity), 1e-5);
    Matrix a = RandomFrame(rnd), b = RandomFrame(rnd), inverse_b, expected, by_axes;
    b.inverse(inverse_b, false);
    a.mul(inverse_b, expected);
    a.div(b, quotient, false);
    ASSERT_LT(MaxDifference(quotient, expected), 1e-3);
    Matrix3 b3 = b, inverse_b3;
    b3.inverse(inverse_b3, false);
    // A Matrix3 divisor has no position, so the position of a is only turned and rescaled.
    a.mul(inverse_b3, expected);
    a.div(b3, by_axes, false);
    ASSERT_LT(MaxDifference(by_axes, expected), 1e-3);
    a.div(Matrix3(r), by_axes, true);
    // The matrix written out here is the transpose of r, which for a rotation is its inverse.
    a.mul(Matrix3(Vec(r.x.x, r.y.x, r.z.x), Vec(r.x.y, r.y.y, r.z.y), Vec(r.x.z, r.y.z, r.z.z)), expected);
    ASSERT_LT(MaxDifference(by_axes, expected), 1e-4);
  }
}

TEST(MatrixProducts, RelativeTransforms) {
  Random rnd(13, 14);
  for (Int i = 0; i < 200; i++) {
    Matrix start = RandomFrame(rnd), result = RandomFrame(rnd), transform, reached;
    // The transform solves start * transform = result, so multiplying start by it has to lead back
    // to result.
    GetTransform(transform, start, result);
    start.mul(transform, reached);
    ASSERT_LT(MaxDifference(reached, result), 1e-3);
    EXPECT_TRUE(SameBits(GetTransform(start, result), transform));
    Matrix into_start = start;
    // The output is also the start matrix here, so start must be fully used before it is
    // overwritten.
    GetTransform(into_start, into_start, result);
    EXPECT_TRUE(SameBits(into_start, transform));
    Matrix3 start3 = start, result3 = result, transform3, reached3;
    GetTransform(transform3, start3, result3);
    start3.mul(transform3, reached3);
    ASSERT_LT(MaxDifference(reached3, result3), 1e-3);
    EXPECT_TRUE(SameBits(GetTransform(start3, result3), transform3));
    Matrix3 r = RandomRotation(rnd), q = RandomRotation(rnd);
    // Only the z and y axes are handed over. As all of reached3 is compared with q, the transform
    // must get the x axis right as well.
    GetTransform(transform3, Orient(r.z, r.y), Orient(q.z, q.y));
    r.mul(transform3, reached3);
    ASSERT_LT(MaxDifference(reached3, q), 1e-5);
  }
}
