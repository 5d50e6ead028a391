/*
 * Fixes the memory layout of the vector, matrix, triangle and rectangle types and the results of
 * converting between them. RawAs copies a value's bytes into an array of scalars, which the tests
 * compare with a counting sequence or a written-out list. Sources are filled with distinct
 * numbers, so a swapped, dropped or stale element shows up at its own index. Reading the bytes as
 * UInt instead of Flt makes the comparison bit-exact, which matters for negative zero.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

#include "math/Half.h"
#include "math/Matrix.h"
#include "math/Matrix4.h"
#include "math/MatrixD.h"
#include "math/Orient.h"
#include "geometry/Rect.h"
#include "geometry/Tri.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::FltInf;

namespace {
// The raw bytes of a value read back as scalars of type S: this is how files and shader buffers
// see it.
template <typename S, typename T, std::size_t N = sizeof(T) / (sizeof(S))> std::array<S, N> RawAs(const T &value) {
  // Without this, N would round down and the memcpy below would write past the end of out.
  static_assert(sizeof(T) % sizeof(S) == 0);
  std::array<S, N> out;
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

// The outer cast to T is needed for Byte and UShort, whose sums are promoted to int.
template <typename T, std::size_t N> void ExpectCounting(const std::array<T, N> &values, T first) {
  for (std::size_t i = 0; i < N; i++) EXPECT_EQ(values[i], T(first + T(i))) << "element " << i;
}

constexpr Flt FltMax = std::numeric_limits<Flt>::max();

// Matrices with every element distinct, counting from 1 in memory order.
Matrix Counting() { return Matrix(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9), Vec(10, 11, 12)); }
Matrix4 Counting4() { return Matrix4(Vec4(1, 2, 3, 4), Vec4(5, 6, 7, 8), Vec4(9, 10, 11, 12), Vec4(13, 14, 15, 16)); }
}  // namespace

TEST(ValueTypes, FieldsLieInDeclarationOrder) {
  ExpectCounting(RawAs<Flt>(Counting()), 1.0f);
  ExpectCounting(RawAs<Flt>(Counting4()), 1.0f);
  ExpectCounting(RawAs<Dbl>(MatrixD(VecD(1, 2, 3), VecD(4, 5, 6), VecD(7, 8, 9), VecD(10, 11, 12))), 1.0);
  ExpectCounting(RawAs<Flt>(OrientP(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9))), 1.0f);

  Tri tri;
  tri.p[0] = Vec(1, 2, 3);
  tri.p[1] = Vec(4, 5, 6);
  tri.p[2] = Vec(7, 8, 9);
  tri.n = Vec(10, 11, 12);
  ExpectCounting(RawAs<Flt>(tri), 1.0f);
  // The three corners below lie on one line, so no normal could be derived from them; 10, 11, 12
  // can only come from this argument.
  const VecD normal(10, 11, 12);
  TriD tri_d;
  tri_d.set(VecD(1, 2, 3), VecD(4, 5, 6), VecD(7, 8, 9), &normal);
  ExpectCounting(RawAs<Dbl>(tri_d), 1.0);

  ExpectCounting(RawAs<Int>(RectI{VecI2(1, 2), VecI2(3, 4)}), 1);
  ExpectCounting(RawAs<Int>(VecI4(1, 2, 3, 4)), 1);
  ExpectCounting(RawAs<Dbl>(VecD4(1, 2, 3, 4)), 1.0);
  ExpectCounting(RawAs<Byte>(VecB4(1, 2, 3, 4)), Byte(1));
  // Half{1} sets the raw bits to 1, not the number one, so the fields read back as 1 and 2.
  ExpectCounting(RawAs<UShort>(VecH2(Half{1}, Half{2})), UShort(1));
}

TEST(ValueTypes, SmallVectorsPackWithoutGaps) {
  // Two elements expose the stride: padding after the third component would break the count at the
  // fourth value.
  VecB bytes[2] = {VecB(1, 2, 3), VecB(4, 5, 6)};
  ExpectCounting(RawAs<Byte>(bytes), Byte(1));
  VecH halves[2] = {VecH(Half{1}, Half{2}, Half{3}), VecH(Half{4}, Half{5}, Half{6})};
  ExpectCounting(RawAs<UShort>(halves), UShort(1));
}

TEST(MatrixConversions, OrientGivesFrameWithoutNormalising) {
  // Compared as bits, so a cross product that produced -0 in place of 0 would fail.
  EXPECT_EQ(RawAs<UInt>(Matrix3(Orient(Vec(0, 0, 1), Vec(0, 1, 0)))), RawAs<UInt>(Matrix3().identity()));

  // perp is neither unit nor perpendicular to dir: y and z are copied, x = Cross(perp, dir).
  Matrix3 m(Orient(Vec(0, 0, 2), Vec(0, 3, 1)));
  // Cross((0, 3, 1), (0, 0, 2)) = (3*2 - 1*0, 1*0 - 0*2, 0) = (6, 0, 0), with its length left at
  // 6.
  EXPECT_EQ(RawAs<Flt>(m), (std::array<Flt, 9>{6, 0, 0, 0, 3, 1, 0, 0, 2}));

  // Looking along +x with +y up, right is -z in the left-handed frame.
  Matrix3 turned(Orient(Vec(1, 0, 0), Vec(0, 1, 0)));
  EXPECT_EQ(RawAs<Flt>(turned.x), (std::array<Flt, 3>{0, 0, -1}));

  Matrix placed(OrientP(Vec(0, 0, 2), Vec(0, 3, 1), Vec(7, 8, 9)));
  EXPECT_EQ(RawAs<Flt>(placed), (std::array<Flt, 12>{6, 0, 0, 0, 3, 1, 0, 0, 2, 7, 8, 9}));
}

TEST(MatrixConversions, FourByFourEmbedsAndDropsTheFourthColumn) {
  EXPECT_EQ(RawAs<Flt>(Matrix4(Counting())),
            (std::array<Flt, 16>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1}));
  // The cast selects the conversion from axes alone, so the last row is 0, 0, 0, 1 and the
  // position 10, 11, 12 is gone.
  EXPECT_EQ(RawAs<Flt>(Matrix4(static_cast<const Matrix3 &>(Counting()))),
            (std::array<Flt, 16>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1}));

  // The perspective terms of the fourth column are lost.
  EXPECT_EQ(RawAs<Flt>(Matrix(Counting4())), (std::array<Flt, 12>{1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}));
  EXPECT_EQ(RawAs<Flt>(Matrix3(Counting4())), (std::array<Flt, 9>{1, 2, 3, 5, 6, 7, 9, 10, 11}));
  // This direction loses nothing, because the embedded fourth column is always 0, 0, 0, 1.
  EXPECT_EQ(RawAs<Flt>(Matrix(Matrix4(Counting()))), RawAs<Flt>(Counting()));
}

TEST(MatrixConversions, AxesAloneGetZeroPosition) {
  Matrix3 axes = Counting();  // the Matrix3 of a Matrix is its first three fields
  EXPECT_EQ(RawAs<Flt>(axes), (std::array<Flt, 9>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(RawAs<Flt>(Matrix(axes)), (std::array<Flt, 12>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
  // The assignment slices off the position, and converting back fills in zeros rather than 10, 11,
  // 12.
  MatrixD3 axes_d = MatrixD(Counting());
  EXPECT_EQ(RawAs<Dbl>(MatrixD(axes_d)), (std::array<Dbl, 12>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0}));
}

TEST(MatrixConversions, GpuMatrixIsTransposed) {
  // Each run of four holds one coordinate of the three axes and the position: 1, 4, 7, 10 are the
  // x values.
  EXPECT_EQ(RawAs<Flt>(GpuMatrix(Counting())), (std::array<Flt, 12>{1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12}));
}

TEST(MatrixConversions, DoubleRoundTripIsExactAndNarrowingRoundsToNearest) {
  // Values that a careless conversion would disturb: a negative zero, the largest Flt, an
  // infinity, and fractions with no exact binary form.
  Matrix odd(Vec(0.1f, -1e-30f, FltMax), Vec(1.0f / 3, -0.0f, 5), Vec(6, 7, 8), Vec(FltInf, 1e-37f, 3e38f));
  EXPECT_EQ(RawAs<UInt>(Matrix(MatrixD(odd))), RawAs<UInt>(odd));
  EXPECT_EQ(RawAs<UInt>(Matrix3(MatrixD3(static_cast<const Matrix3 &>(odd)))),
            RawAs<UInt>(static_cast<const Matrix3 &>(odd)));
  EXPECT_EQ(MatrixD(odd).x.x, Dbl(0.1f));  // widened exactly, not re-read as 0.1

  // 1e300 lies beyond the Flt range and narrows to infinity, while 1e-300 is below the smallest
  // denormal and narrows to zero.
  MatrixD wide(VecD(0.1, 1e300, -1e300), VecD(1.0 / 3, 1e-300, 2.0), VecD(0, 0, 0), VecD(0, 0, 0));
  Matrix narrow(wide);
  EXPECT_EQ(narrow.x.x, 0.1f);
  EXPECT_EQ(narrow.x.y, FltInf);
  EXPECT_EQ(narrow.x.z, -FltInf);
  EXPECT_EQ(narrow.y.x, 1.0f / 3);
  EXPECT_EQ(narrow.y.y, 0.0f);
  EXPECT_EQ(Matrix3(static_cast<const MatrixD3 &>(wide)).x.y, FltInf);
}

TEST(MatrixConversions, IdentityAndZero) {
  // Starting from the counting values means that an element which identity() or zero() left unset
  // would still hold its old number.
  Matrix3 m3 = Counting();
  EXPECT_EQ(RawAs<Flt>(m3.identity()), (std::array<Flt, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(RawAs<Flt>(m3.zero()), (std::array<Flt, 9>{}));

  Matrix m = Counting();
  EXPECT_EQ(RawAs<Flt>(m.identity()), (std::array<Flt, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  // identity() changed m itself, so it is refilled before zero() is tested.
  m = Counting();
  EXPECT_EQ(RawAs<Flt>(m.zero()), (std::array<Flt, 12>{}));

  Matrix4 m4 = Counting4();
  EXPECT_EQ(RawAs<Flt>(m4.identity()), (std::array<Flt, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(RawAs<Flt>(m4.zero()), (std::array<Flt, 16>{}));

  MatrixD3 d3 = MatrixD3(static_cast<const Matrix3 &>(Counting()));
  EXPECT_EQ(RawAs<Dbl>(d3.identity()), (std::array<Dbl, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(RawAs<Dbl>(d3.zero()), (std::array<Dbl, 9>{}));

  MatrixD d = MatrixD(Counting());
  EXPECT_EQ(RawAs<Dbl>(d.identity()), (std::array<Dbl, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  d = MatrixD(Counting());
  EXPECT_EQ(RawAs<Dbl>(d.zero()), (std::array<Dbl, 12>{}));
}

TEST(TriConversions, CornersRoundTripAndNormalIsKept) {
  Tri2 flat;
  flat.p[0] = Vec2(0.1f, -0.0f);
  flat.p[1] = Vec2(FltMax, 1e-37f);
  flat.p[2] = Vec2(1.0f / 3, -7);
  // Copy-initialisation compiles only while the widening conversion is implicit; the narrowing one
  // below is spelled out.
  TriD2 flat_d = flat;
  EXPECT_EQ(flat_d.p[0].x, Dbl(0.1f));
  EXPECT_EQ(RawAs<UInt>(Tri2(flat_d)), RawAs<UInt>(flat));

  TriD2 wide;
  wide.p[0] = VecD2(0.1, 1e300);
  wide.p[1] = VecD2(1.0 / 3, -1e-300);
  wide.p[2] = VecD2(2, 3);
  // As with matrices, 1e300 becomes infinity and -1e-300 becomes a zero.
  EXPECT_EQ(RawAs<Flt>(Tri2(wide)), (std::array<Flt, 6>{0.1f, FltInf, 1.0f / 3, -0.0f, 2, 3}));

  // The normal does not fit the corners (and is not even unit length): it is converted as given.
  const VecD normal(0.1, 2, 0);
  TriD tri_d;
  tri_d.set(VecD(0, 0, 0), VecD(1, 0, 0), VecD(0, 1, 0), &normal);
  // A normal worked out from these corners would lie along z, so 0.1, 2, 0 proves that the stored
  // one was converted.
  EXPECT_EQ(RawAs<Flt>(Tri(tri_d)), (std::array<Flt, 12>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0.1f, 2, 0}));
}
