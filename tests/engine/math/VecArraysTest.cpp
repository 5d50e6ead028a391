/*
 * Exercises the array versions of the vector operations: normalising, negating, reversing index
 * order, changing handedness, transforming and finding extents. Small cases with known answers fix
 * the meaning of each operation, including null arrays and counts of zero or less. A larger test
 * then runs the array forms beside a loop over single elements and compares the bytes, since
 * processing in groups must not change a result. The operations work in place, except
 * NormalizeXYZ, which reads rows of four and writes to a separate array.
 */
#include "math/VecArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "math/Matrix.h"
#include "support/NonFinite.h"

using namespace XN;
using XNTest::NaN;

namespace {
}  // namespace

TEST(VecArrays, NullOrEmptyArraysAreLeftAlone) {
  Vec v[1] = {Vec(3, 4, 0)};
  // nullptr carries no element type, so the template argument has to be given.
  Normalize<Vec>(nullptr, 5);
  Negate<Vec2>(nullptr, 3);
  ChangeHandedness(nullptr, 2);
  ReverseOrder(static_cast<VecI *>(nullptr), 2);
  Normalize(v, 0);
  Negate(v, -1);
  NegateZ(v, 0);
  EXPECT_EQ(v[0], Vec(3, 4, 0));
}

TEST(VecArrays, NormalizeAndNegate) {
  Vec v[] = {Vec(3, 4, 0), Vec(0, 0, 0), Vec(0, 0, -2)};
  Normalize(v, 3);
  EXPECT_EQ(v[0], Vec(0.6f, 0.8f, 0));
  EXPECT_EQ(v[1], Vec(0, 0, 0));  // zero vectors stay
  EXPECT_EQ(v[2], Vec(0, 0, -1));
  VecD2 d[] = {VecD2(0, 1), VecD2(-2, 3)};
  Negate(d, 2);
  EXPECT_EQ(d[0], VecD2(0, -1));
  // The comparison above treats 0 and -0 as equal, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(d[0].x));  // 0 became -0
  EXPECT_EQ(d[1], VecD2(2, -3));
  VecD n[] = {VecD(0, 5, 0)};
  Normalize(n, 1);
  EXPECT_EQ(n[0], VecD(0, 1, 0));
}

TEST(VecArrays, NegateOneAxis) {
  Vec v[] = {Vec(1, 2, 3), Vec(-4, 5, -6)};
  NegateX(v, 2);
  EXPECT_EQ(v[0], Vec(-1, 2, 3));
  EXPECT_EQ(v[1], Vec(4, 5, -6));
  NegateY(v, 1);
  EXPECT_EQ(v[0], Vec(-1, -2, 3));
  NegateZ(v, 2);
  // The y of 5 also shows that NegateY with a count of 1 left the second vector alone.
  EXPECT_EQ(v[1], Vec(4, 5, 6));
  Vec2 p[] = {Vec2(1, 2)};
  NegateY(p, 1);
  NegateX(p, 1);
  EXPECT_EQ(p[0], Vec2(-1, -2));
}

TEST(VecArrays, ReverseOrderReversesWinding) {
  VecI4 quad[] = {VecI4(0, 1, 2, 3)};
  ReverseOrder(quad, 1);
  EXPECT_EQ(quad[0].x, 3);
  EXPECT_EQ(quad[0].y, 2);
  EXPECT_EQ(quad[0].z, 1);
  EXPECT_EQ(quad[0].w, 0);
  VecI tri[] = {VecI(0, 1, 2), VecI(5, 6, 7)};
  // In a triangle only x and z trade places; y is the middle index and stays.
  ReverseOrder(tri, 2);
  EXPECT_EQ(tri[0].x, 2);
  EXPECT_EQ(tri[0].z, 0);
  EXPECT_EQ(tri[1].x, 7);
  EXPECT_EQ(tri[1].y, 6);
  VecI2 edge[] = {VecI2(8, 9)};
  ReverseOrder(edge, 1);
  EXPECT_EQ(edge[0].x, 9);
  EXPECT_EQ(edge[0].y, 8);
}

TEST(VecArrays, ChangeHandedness) {
  Vec v[] = {Vec(1, 2, 3), Vec(0, -1, 5)};
  ChangeHandedness(v, 2);
  // (x, y, z) becomes (-x, z, -y), a mapping with determinant -1, which is what flips the
  // handedness.
  EXPECT_EQ(v[0], Vec(-1, 3, -2));
  EXPECT_EQ(v[1], Vec(0, 5, 1));
  EXPECT_TRUE(std::signbit(v[1].x));
}

// The array forms that work four elements at a time give, bit for bit (any NaN for a NaN), what
// the element's own operation gives, for every count around the steps and for values that stress
// them: zeros of both signs, lengths whose square underflows or overflows, denormals, infinities
// and NaNs.
TEST(VecArrays, ArrayFormsMatchTheElementForms) {
  const Flt specials[] = {0.0f, -0.0f, 1e-30f, -3e-39f, 1e30f, -std::numeric_limits<Flt>::infinity(), NaN, 2.5f, -7.0f, 0.125f, 3e-20f};
  std::vector<Vec> values;
  for (Int i = 0; i < 301; i++) {
    auto pick = [&](Int k) { return specials[size_t(k) % std::size(specials)]; };
    // Every fourth vector is made of special values alone, with indices advancing at different
    // rates to vary the combinations. The others put one special value between two ordinary ones.
    values.push_back(i % 4 ? Vec(Flt(i) * 0.37f - 40, pick(i * 5 + 1), Flt(i % 7) - 3.5f) : Vec(pick(i), pick(i / 4), pick(i / 16)));
  }
  // Counts 1 to 9 cover less than a group of four, whole groups and leftovers; 255 to 257 do the
  // same around a larger power of two.
  for (Int count : {1, 2, 3, 4, 5, 7, 8, 9, 255, 256, 257, 301}) {
    std::vector<Vec> array(values.begin(), values.begin() + count), one = array;
    // Rows of four whose w (never read) is a NaN or a large value.
    std::vector<Vec4> rows;
    // Either w would spoil the length if it leaked into the sum of squares.
    for (Int i = 0; i < count; i++) rows.push_back(Vec4(array[size_t(i)], i % 2 ? NaN : 1e30f));
    // The outputs start as (5, 5, 5), which is not of unit length, so an element that was never
    // written is noticed.
    std::vector<Vec> from_rows(size_t(count), Vec(5, 5, 5)), turned = from_rows;
    Normalize(array.data(), count);
    NormalizeXYZ(from_rows.data(), rows.data(), count);
    // The last argument asks for the change of handedness as well, hence the second reference
    // array, which normalises first and then turns.
    NormalizeXYZ(turned.data(), rows.data(), count, true);
    for (Vec &v : one) v.normalize();
    std::vector<Vec> one_turned = one;
    for (Vec &v : one_turned) v.changeHandedness();
    for (const auto &[form, got_array] :
         {std::pair{"Normalize", &array}, std::pair{"NormalizeXYZ", &from_rows}, std::pair{"NormalizeXYZ turned", &turned}})
      for (Int i = 0; i < count; i++) {  // a NaN's sign and payload are whichever operand the compiler put first
        const Vec &g = (*got_array)[size_t(i)], &w = (got_array == &turned ? one_turned : one)[size_t(i)];
        // memcmp tells -0 from 0, which == would not; NaNs are matched by kind only.
        for (const auto &[got, want] : {std::pair{g.x, w.x}, std::pair{g.y, w.y}, std::pair{g.z, w.z}})
          EXPECT_TRUE((std::isnan(got) && std::isnan(want)) || !std::memcmp(&got, &want, sizeof got)) << form << " " << count << " at " << i;
      }
    // Normalize overwrote the array, so both copies go back to the raw values.
    array.assign(values.begin(), values.begin() + count);
    one = array;
    ChangeHandedness(array.data(), count);
    for (Vec &v : one) v.changeHandedness();
    // No exception for NaN here: moving components and flipping signs involves no rounding, so
    // even NaN bits must agree.
    EXPECT_EQ(std::memcmp(array.data(), one.data(), size_t(count) * sizeof(Vec)), 0) << "ChangeHandedness " << count;
    NegateX(array.data(), count);
    for (Vec &v : one) v.x = -v.x;
    EXPECT_EQ(std::memcmp(array.data(), one.data(), size_t(count) * sizeof(Vec)), 0) << "NegateX " << count;
    std::vector<VecI> tris, swapped;
    for (Int i = 0; i < count; i++) tris.push_back(VecI(i * 3, -i, i * 3 + 2));
    swapped = tris;
    ReverseOrder(tris.data(), count);
    for (VecI &t : swapped) std::swap(t.x, t.z);
    EXPECT_EQ(std::memcmp(tris.data(), swapped.data(), size_t(count) * sizeof(VecI)), 0) << "ReverseOrder " << count;
  }
}

TEST(VecArrays, TransformByFrames) {
  Matrix m(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 2), Vec(10, 20, 30));
  Vec v[] = {Vec(1, 2, 3)};
  Transform(v, m, 1);
  // The components weight the axes: 1*(0, 1, 0) + 2*(-1, 0, 0) + 3*(0, 0, 2) = (-2, 1, 6), plus
  // the position (10, 20, 30).
  EXPECT_EQ(v[0], Vec(8, 21, 36));
  Transform(v, static_cast<const Matrix3 &>(m), 1);
  // Axes only, applied to the previous result (8, 21, 36), so no position is added.
  EXPECT_EQ(v[0], Vec(-21, 8, 72));
  Vec2 p[] = {Vec2(1, 2)};
  Transform(p, m, 1);
  // A 2D point acts as if z were 0 and takes x and y of the position.
  EXPECT_EQ(p[0], Vec2(8, 21));
}

TEST(VecArrays, MinMaxOfVectors) {
  // Recognisable starting values show that a false return leaves both outputs untouched.
  Vec lo(7, 7, 7), hi(8, 8, 8);
  EXPECT_FALSE(MinMax<Vec>(nullptr, 3, lo, hi));
  const Vec points[] = {Vec(1, 5, -1), Vec(3, -2, 0), Vec(-4, 6, 2)};
  EXPECT_FALSE(MinMax(points, 0, lo, hi));
  EXPECT_EQ(lo, Vec(7, 7, 7));
  EXPECT_EQ(hi, Vec(8, 8, 8));
  EXPECT_TRUE(MinMax(points, 1, lo, hi));
  EXPECT_EQ(lo, points[0]);
  EXPECT_EQ(hi, points[0]);
  EXPECT_TRUE(MinMax(points, 3, lo, hi));
  // Each component is found separately, so the corner need not be one of the points: x comes from
  // the third, y from the second, z from the first.
  EXPECT_EQ(lo, Vec(-4, -2, -1));
  EXPECT_EQ(hi, Vec(3, 6, 2));
  const VecD4 d[] = {VecD4(1, 2, 3, 4), VecD4(0, 5, 3, -4)};
  VecD4 dlo, dhi;
  EXPECT_TRUE(MinMax(d, 2, dlo, dhi));
  EXPECT_EQ(dlo, VecD4(0, 2, 3, -4));
  EXPECT_EQ(dhi, VecD4(1, 5, 3, 4));
}

TEST(VecArrays, MinMaxOfScalars) {
  Flt lo = 7, hi = 8;
  const Flt values[] = {3, 1, 1, 5, 5, NaN, -2};
  MinMax(values, 0, lo, hi);
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 8);
  MinMax(values, 7, lo, hi);
  // The -2 stands after the NaN, so the NaN must be passed over without ending or spoiling the
  // search.
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 5);
  Int min_index = -1, max_index = -1;
  MinMaxI(values, 0, min_index, max_index);
  EXPECT_EQ(min_index, -1);
  MinMaxI(values, 5, min_index, max_index);
  // On ties the first index wins: 1 occurs at 1 and 2, and 5 at 3 and 4.
  EXPECT_EQ(min_index, 1);
  EXPECT_EQ(max_index, 3);
  const Dbl d[] = {2, 9, -1, 9, -1};
  MinMaxI(d, 5, min_index, max_index);
  EXPECT_EQ(min_index, 2);
  EXPECT_EQ(max_index, 1);
}
