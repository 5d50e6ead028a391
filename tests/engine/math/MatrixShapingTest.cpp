/*
 * Checks the operations that reshape an existing matrix: scaling in world space or along its own
 * axes, mirroring, setting axis lengths, conversion to and from plane coordinates, and comparison
 * within a tolerance. A typical test transforms a random vector by the reshaped matrix and
 * compares that with the same step applied to the already transformed vector. Steps in the frame's
 * own space are applied to the vector before the matrix instead. Bit equality is used where a call
 * must change nothing or must do the same arithmetic.
 */
#include <gtest/gtest.h>

#include "MatrixTesting.h"
#include "math/Matrix.h"
#include "math/MatrixCompare.h"
#include "math/MatrixD.h"
#include "math/VecGeometry.h"

using namespace XN;

namespace {
// The setter returns a reference to the temporary, which lives until the result has been copied
// out.
Matrix3 Diagonal(Flt x, Flt y, Flt z) { return Matrix3().setScale(Vec(x, y, z)); }
}  // namespace

TEST(MatrixShaping, ScaleActsInWorldSpaceAndScaleAxesInTheFramesOwn) {
  Matrix m(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9), Vec(10, 11, 12));
  Matrix doubled = m;
  doubled.scale(2);
  EXPECT_TRUE(SameBits(doubled, Matrix(Vec(2, 4, 6), Vec(8, 10, 12), Vec(14, 16, 18), Vec(20, 22, 24))));

  // Diagonal matrices commute, so here both kinds of scaling give the same matrix; the rotated one
  // below tells them apart.
  Matrix3 diagonal = Diagonal(2, 3, 4), by_world = diagonal, by_own = diagonal;
  by_world.scale(Vec(5, 6, 7));
  by_own.scaleAxes(Vec(5, 6, 7));
  EXPECT_TRUE(SameBits(by_world, by_own));
  Matrix3 rotated = Matrix3().setRotateXY(0.4f, 1.1f);
  by_world = by_own = rotated;
  by_world.scale(Vec(5, 6, 7));
  by_own.scaleAxes(Vec(5, 6, 7));
  EXPECT_GT(MaxDifference(by_world, by_own), 0.5);

  Random rnd(11, 11);
  for (Int i = 0; i < 100; i++) {
    Matrix f = RandomFrame(rnd), world = f;
    Vec s = RandomVec(rnd, 3), v = RandomVec(rnd, 5);
    world.scale(s);
    // World scaling comes after the frame, (v * f) * s, while scaleAxes comes before it, (v * s) *
    // f.
    EXPECT_LT(MaxDifference(v * world, (v * f) * s), 1e-3);
    Matrix3 own = f;
    own.scaleAxes(s);
    EXPECT_LT(MaxDifference(v * own, (v * s) * static_cast<const Matrix3 &>(f)), 1e-3);
    MatrixD fd(f), world_d = fd;
    world_d.scale(VecD(s));
    EXPECT_LT(MaxDifference(VecD(v) * world_d, (VecD(v) * fd) * VecD(s)), 1e-10);
  }
}

TEST(MatrixShaping, AffineScaleAxesScalesAboutTheOriginAlongTheAxes) {
  // For a rotation, a world point w becomes its coordinates along the axes, scaled, turned back.
  Random rnd(12, 12);
  for (Int i = 0; i < 100; i++) {
    Matrix3 r = RandomRotation(rnd);
    Matrix m(r);
    m.pos = RandomVec(rnd, 10);
    Vec s = RandomVec(rnd, 3), v = RandomVec(rnd, 5);
    // A factor of exactly 1 on one axis in every fourth round covers the case where that axis
    // needs no work.
    if (i % 4 == 0) s.y = 1;  // an axis left alone
    Matrix scaled = m;
    scaled.scaleAxes(s);
    Vec w = v * m;
    // Since div changes the vector it is called on, it runs on a copy of w. It yields the
    // coordinates along the axes, which are scaled and then turned back by r.
    EXPECT_LT(MaxDifference(v * scaled, (Vec(w).div(r, true) * s) * r), 1e-3);
  }
  Matrix unchanged(Matrix3().setRotateY(0.7f));
  unchanged.pos = Vec(1, 2, 3);
  Matrix same = unchanged;
  same.scaleAxes(Vec(1, 1, 1));
  EXPECT_TRUE(SameBits(same, unchanged));
}

TEST(MatrixShaping, DivisionMultipliesByTheReciprocal) {
  Matrix m(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9), Vec(10, 11, 12)), by_scalar = m, by_reciprocal = m;
  by_scalar /= 3;
  by_reciprocal.scale(1 / 3.0f);
  // Dividing by 3 must round just like scaling by 1 / 3.0f; dividing each entry separately could
  // differ in the last bit.
  EXPECT_TRUE(SameBits(by_scalar, by_reciprocal));
  Matrix3 by_vec = m;
  by_vec /= Vec(2, 4, 8);
  // Each column has its own divisor, so the first row is (1/2, 2/4, 3/8). Powers of two keep the
  // results exact.
  EXPECT_TRUE(SameBits(by_vec, Matrix3(Vec(0.5f, 0.5f, 0.375f), Vec(2, 1.25f, 0.75f), Vec(3.5f, 2, 1.125f))));
  Matrix with_pos = m;
  with_pos /= Vec(2, 4, 8);
  EXPECT_EQ(with_pos.pos, Vec(5, 2.75f, 1.5f));
  MatrixD3 d(VecD(1, 2, 3), VecD(4, 5, 6), VecD(7, 8, 9));
  d /= 4.0;
  EXPECT_EQ(d.z, VecD(1.75, 2, 2.25));
}

TEST(MatrixShaping, ScaleAlongAndWithinAPlane) {
  Random rnd(13, 13);
  for (Int i = 0; i < 100; i++) {
    Matrix f = RandomFrame(rnd);
    Vec dir = UnitVec(rnd), v = RandomVec(rnd, 5), w = v * f;
    Flt k = Flt(Uniform(rnd, -2, 3));
    Matrix along = f;
    along.scaleAlong(dir, k);
    // Only the part of w along dir is multiplied by k, so the change is dir * Dot(w, dir) * (k -
    // 1). Negative factors occur too and flip that part.
    EXPECT_LT(MaxDifference(v * along, w + dir * (Dot(w, dir) * (k - 1))), 2e-3);
    Matrix plane = f;
    plane.scalePlane(dir, k);
    // Here the part along dir is kept and the rest is multiplied by k, the counterpart of
    // scaleAlong.
    EXPECT_LT(MaxDifference(v * plane, w * k + dir * (Dot(w, dir) * (1 - k))), 2e-3);

    Matrix same = f;
    same.scaleAlong(dir, 1);
    EXPECT_TRUE(SameBits(same, f));
    Matrix flat = f;
    flat.scaleAlong(dir, 0);
    // A factor of 0 flattens the frame onto the plane through the origin, so no row keeps a part
    // along dir, the position included.
    for (const Vec &r : {flat.x, flat.y, flat.z, flat.pos}) EXPECT_NEAR(Dot(r, dir), 0, 1e-4);
  }
  Matrix3 m = Matrix3().setRotateZ(0.3f);
  m.scalePlane(Vec(0, 1, 0), 0);
  for (const Vec &r : {m.x, m.y, m.z}) EXPECT_EQ(r, Vec(0, 0, 0));
  MatrixD md = MatrixD(Matrix(Matrix3().setRotateX(0.5f)));
  md.pos = VecD(1, 2, 3);
  md.scaleAlong(VecD(0, 0, 1), 3);
  EXPECT_DOUBLE_EQ(md.pos.z, 9);
}

TEST(MatrixShaping, AxisLengths) {
  Matrix3 m = Diagonal(1, -3, 2);
  // Lengths carry no sign: the axis with -3 reports 3, and the average is (1 + 3 + 2) / 3 = 2.
  EXPECT_EQ(m.getScale(), Vec(1, 3, 2));
  EXPECT_EQ(m.maxScale(), 3);
  EXPECT_EQ(m.avgScale(), 2);
  EXPECT_EQ(Diagonal(5, 1, 2).maxScale(), 5);
  EXPECT_EQ(Diagonal(1, 1, 7).maxScale(), 7);
  EXPECT_EQ(Matrix3().zero().maxScale(), 0);
  EXPECT_EQ(MatrixD3(Diagonal(1, -3, 2)).avgScale(), 2);

  // A single axis without length makes normalize() give the whole identity, not just a replacement
  // for that axis.
  Matrix3 no_y(Vec(3, 0, 0), Vec(0, 0, 0), Vec(0, 0, 2));
  EXPECT_TRUE(SameBits(no_y.normalize(), Matrix3().identity()));  // although x was normalised first
  Random rnd(14, 14);
  Matrix3 r = RandomRotation(rnd), scaled = r;
  scaled.scaleAxes(Vec(2, 0.5f, 7));
  EXPECT_LT(MaxDifference(Matrix3(scaled).normalize(), r), 1e-6);

  // A zero matrix has no directions to keep, so the lengths are applied to the identity axes.
  EXPECT_TRUE(SameBits(Matrix3().zero().setAxisLengths(Vec(1, 2, 3)), Diagonal(1, 2, 3)));
  Matrix3 lengths = scaled;
  lengths.setAxisLengths(Vec(4, 5, 6));
  EXPECT_LT(MaxDifference(lengths.getScale(), Vec(4, 5, 6)), 1e-5);
  EXPECT_LT(MaxDifference(Matrix3(lengths).normalize(), r), 1e-6);
  lengths.setAxisLengths(2);
  EXPECT_LT(MaxDifference(lengths.getScale(), Vec(2, 2, 2)), 1e-5);
  MatrixD3 d(VecD(0, 0, 0), VecD(0, 2, 0), VecD(0, 0, 2));
  d.setAxisLengths(3.0);
  // The missing x axis comes back as the unit x direction times 3.
  EXPECT_EQ(d.x, VecD(3, 0, 0));
  EXPECT_EQ(d.y, VecD(0, 3, 0));
}

TEST(MatrixShaping, MirrorsReflectTheProduct) {
  Random rnd(15, 15);
  // Each row pairs a mirror with its effect on an already transformed vector. The lambdas capture
  // nothing, so they convert to plain function pointers.
  struct Case {
    const char *what;
    Matrix &(Matrix::*mirror)();
    Vec (*expect)(const Vec &);
  } cases[] = {
      {"x", &Matrix::mirrorX, [](const Vec &w) { return Vec(-w.x, w.y, w.z); }},
      {"y", &Matrix::mirrorY, [](const Vec &w) { return Vec(w.x, -w.y, w.z); }},
      {"z", &Matrix::mirrorZ, [](const Vec &w) { return Vec(w.x, w.y, -w.z); }},
      {"swap y z", &Matrix::swapYZ, [](const Vec &w) { return Vec(w.x, w.z, w.y); }},
  };
  for (Int i = 0; i < 50; i++) {
    Matrix f = RandomFrame(rnd);
    Vec v = RandomVec(rnd, 5), w = v * f;
    for (const Case &c : cases) {
      SCOPED_TRACE(c.what);
      Matrix m = f;
      (m.*c.mirror)();
      // Changing a sign or swapping two components involves no rounding, so the results have to
      // match bit for bit.
      EXPECT_TRUE(SameBits(v * m, c.expect(w)));
    }
    Plane plane{RandomVec(rnd, 5), UnitVec(rnd)};
    Matrix through_plane = f;
    through_plane.mirror(plane);
    EXPECT_LT(MaxDifference(v * through_plane, Reflect(w, plane.pos, plane.normal)), 1e-3);
    Matrix3 axes = f;
    // A Matrix3 has no position, so the normal alone is passed and the plane runs through the
    // origin.
    axes.mirror(plane.normal);
    EXPECT_LT(MaxDifference(v * axes, Reflect(v * static_cast<const Matrix3 &>(f), plane.normal)), 1e-3);
    // The two determinants must cancel. The bound is relative to det() because the frames differ
    // in scale.
    EXPECT_LT(std::fabs(axes.det() + f.det()), 1e-3 * std::fabs(f.det()));  // a mirror flips the handedness
  }
  MatrixD d(VecD(1, 2, 3), VecD(4, 5, 6), VecD(7, 8, 9), VecD(10, 11, 12));
  d.mirrorY();
  EXPECT_EQ(d.pos, VecD(10, -11, 12));
  d.mirror(PlaneD{VecD(0, 0, 1), VecD(0, 0, 1)});
  // The plane lies at z = 1, so z = 12 goes to 2*1 - 12 = -10. The axes are directions and ignore
  // the plane's offset, so 3 simply becomes -3.
  EXPECT_EQ(d.pos, VecD(10, -11, -10));
  EXPECT_EQ(d.x, VecD(1, -2, -3));
}

TEST(MatrixShaping, PlaneCoordinates) {
  Matrix3 m(Vec(2, 0, 0), Vec(0, 2, 0), Vec(0, 0, 2));
  Vec v = m.x * 2 + m.y * 3;
  // Here v is (4, 6, 0). With false the dot products with the axes, 8 and 12, are divided by the
  // squared length 4.
  EXPECT_EQ(m.convert(v, false), Vec2(2, 3));
  // With true the axes are taken as unit length and the plain dot products come back, so on this
  // scaled frame the result is 4 times too large for a round trip.
  EXPECT_EQ(m.convert(v, true), Vec2(8, 12));
  EXPECT_EQ(m.convert(Vec2(2, 3)), v);

  Random rnd(16, 16);
  for (Int i = 0; i < 50; i++) {
    Matrix f = RandomFrame(rnd);
    Vec2 p(Flt(Uniform(rnd, -5, 5)), Flt(Uniform(rnd, -5, 5)));
    Vec in_plane = f.convert(p);
    EXPECT_LT(MaxDifference(in_plane, f.pos + f.x * p.x + f.y * p.y), 1e-5);
    EXPECT_LT(MaxDifference(f.convert(in_plane, false), p), 1e-4);
    // A point off the plane maps to its foot in the plane.
    EXPECT_LT(MaxDifference(f.convert(Vec(in_plane + f.z * 3), false), p), 1e-4);
    Edge2 e2{{p, Vec2(1, -1)}};
    Edge e = f.convert(e2);
    EXPECT_TRUE(SameBits(e.p[0], in_plane) && SameBits(e.p[1], f.convert(Vec2(1, -1))));
    Edge2 back = f.convert(e, false);
    // An edge is converted end by end, so both ends must equal the result for a single point.
    EXPECT_TRUE(SameBits(back.p[0], f.convert(e.p[0], false)) && SameBits(back.p[1], f.convert(e.p[1], false)));

    MatrixD fd(MatrixD3().setRotateXY(Uniform(rnd, -3, 3), Uniform(rnd, -3, 3)));
    fd.scale(2.5);
    fd.pos = VecD(f.pos);
    VecD2 pd(p);
    EXPECT_LT(MaxDifference(fd.convert(fd.convert(pd), false), pd), 1e-12);
    // Converting fd to MatrixD3 drops the position, so these coordinates are measured from the
    // origin.
    EdgeD2 ed2 = MatrixD3(fd).convert(EdgeD{{VecD(1, 2, 3), VecD(-1, 0, 4)}}, true);
    EXPECT_EQ(ed2.p[1], MatrixD3(fd).convert(VecD(-1, 0, 4), true));
  }
}

TEST(MatrixShaping, ToleranceComparison) {
  Matrix3 a(Vec(1, 2, 3), Vec(4, 5, 6), Vec(7, 8, 9));
  // The offsets and the tolerance of 0.25 are exact in binary, so a difference of exactly 0.25
  // tests that the limit itself still counts as equal.
  struct Case {
    Int row, component;
    Flt offset;
    Bool equal;
  } cases[] = {{0, 0, 0.25f, true}, {1, 1, -0.25f, true}, {2, 2, 0.5f, false}, {0, 2, -0.5f, false}, {2, 0, 0.375f, false}};
  for (const Case &c : cases) {
    Matrix3 b = a;
    // The pointers lead into b, so a row and component number from the table can select the entry
    // to change.
    Vec *rows[3] = {&b.x, &b.y, &b.z};
    Flt *comp[3] = {&rows[c.row]->x, &rows[c.row]->y, &rows[c.row]->z};
    *comp[c.component] += c.offset;
    EXPECT_EQ(Equal(a, b, 0.25f), c.equal) << c.row << " " << c.component;
  }
  Matrix3 nan = a;
  nan.y.y = std::nanf("");
  // Comparisons with NaN are false, so a matrix holding one is not equal even to itself, however
  // large the tolerance.
  EXPECT_FALSE(Equal(nan, nan, 1e9f));

  Matrix m(a), n(a);
  n.pos = Vec(0.5f, 0, 0);
  // The first tolerance covers the axes and the second the position: the offset of 0.5 passes the
  // second at its limit, although the first is 0.
  EXPECT_TRUE(Equal(m, n, 0, 0.5f));
  EXPECT_FALSE(Equal(m, n, 0.4f, 0.25f));
  n.x.x += 0.125f;
  // Now the axes differ by 0.125, more than 0.0625, and a generous position tolerance cannot make
  // up for it.
  EXPECT_FALSE(Equal(m, n, 0.0625f, 1));

  Matrix4 p(m), q(m);
  EXPECT_TRUE(Equal(p, q, 0));
  q.z.w = 0.01f;  // the fourth column counts too
  EXPECT_FALSE(Equal(p, q, 0.005f));
  EXPECT_TRUE(Equal(p, q, 0.01f));
  q.pos.w = 2;
  // In a widened matrix pos.w is 1, so setting it to 2 makes a difference of 1, above the 0.5
  // allowed.
  EXPECT_FALSE(Equal(p, q, 0.5f));
}
