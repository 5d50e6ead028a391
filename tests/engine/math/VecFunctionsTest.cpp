/*
 * Pins the arithmetic, comparison, length, mirroring, clamping and transform functions of the
 * float, double, integer, byte and half vectors. Each test builds small values whose results can
 * be worked out by hand, and the tests share no state. Results are mostly compared exactly,
 * because the inputs were picked so that floats hold the answers; a tolerance appears where
 * rounding can't be avoided. Where the sign of a zero matters, SameBits takes the place of ==.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "geometry/Box.h"
#include "math/Color.h"
#include "math/Direction.h"
#include "math/Matrix.h"
#include "math/MatrixD.h"
#include "geometry/Rect.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/Vec4.h"
#include "math/VecCompare.h"
#include "math/VecGeometry.h"
#include "support/NonFinite.h"
#include "engine/math/MatrixTesting.h"

using namespace XN;
using XNTest::NaN;

namespace {

// Bitwise equality, which tells -0 from +0.
}  // namespace

TEST(VecFunctions, ArithmeticWorksPerComponent) {
  EXPECT_EQ(Vec(1, 2, 3) + Vec(4, 5, 6), Vec(5, 7, 9));
  EXPECT_EQ(Vec(1, 2, 3) - Vec(4, 5, 6), Vec(-3, -3, -3));
  EXPECT_EQ(Vec(1, 2, 3) * Vec(4, 5, 6), Vec(4, 10, 18));
  EXPECT_EQ(Vec2(1, 2) * 2 / 4, Vec2(0.5f, 1));
  EXPECT_EQ(3.0 * VecD4(1, 2, 3, 4), VecD4(3, 6, 9, 12));
  EXPECT_EQ(-VecD2(1, -2), VecD2(-1, 2));
  VecI2 i(7, -9);
  i += VecI2(1, 1);
  // The sum is (8, -8), so both halves are exact and the rounding of integer division plays no
  // part.
  i /= 2;
  EXPECT_EQ(i.x, 4);
  EXPECT_EQ(i.y, -4);
  EXPECT_EQ(Dot(Vec(1, 2, 3), Vec(4, 5, 6)), 32);
  EXPECT_EQ(Dot(VecI4(1, 2, 3, 4), VecI4(1, 1, 1, -1)), 2);
}

TEST(VecFunctions, ExactEqualityFailsOnNaN) {
  Vec2 v(NaN, 1);
  EXPECT_FALSE(v == v);
  EXPECT_TRUE(v != v);
  // == takes -0 and +0 as equal, so it can't show which of the two a function returned.
  EXPECT_TRUE(Vec(-0.0f, 0, 0) == Vec(0, 0, 0));
  EXPECT_FALSE(Vec4(1, 2, 3, 4) != Vec4(1, 2, 3, 4));
}

TEST(VecFunctions, CompareTakesTheFirstComponentThatDecides) {
  EXPECT_EQ(Compare(Vec2(NaN, 1), Vec2(0, 2)), -1);  // the NaN passes the decision on
  EXPECT_EQ(Compare(Vec2(1, NaN), Vec2(1, 2)), 0);   // also in the last component
  // 200 against 100 settles it in the first component; the larger values behind it no longer
  // count.
  EXPECT_EQ(Compare(Color(200, 0, 0, 0), Color(100, 255, 255, 255)), 1);
  EXPECT_EQ(Compare(VecB(1, 200, 0), VecB(1, 100, 255)), 1);  // bytes are unsigned
  EXPECT_EQ(Compare(VecI2(-1, 0), VecI2(0, -5)), -1);         // integers are signed
  EXPECT_EQ(Compare(VecD(1, 2, 3), VecD(1, 2, 3)), 0);
  EXPECT_EQ(Compare(VecD4(1, 2, 3, 4), VecD4(1, 2, 3, 5)), -1);
  EXPECT_EQ(Compare(VecI4(0, 0, 0, 1), VecI4(0, 0, 0, 0)), 1);
  EXPECT_EQ(Compare(Vec4(0, 0, 1, 0), Vec4(0, 0, 0, 9)), 1);
  EXPECT_EQ(Compare(VecB4(1, 2, 3, 4), VecB4(1, 2, 3, 4)), 0);
  // Halves compare as the floats they hold, not by their bits: -1 (0xBC00) is below 1 (0x3C00).
  EXPECT_EQ(Compare(Half{0xBC00}, Half{0x3C00}), -1);
  EXPECT_EQ(Compare(Half{0x8000}, Half{0x0000}), 0);  // -0 and +0
  EXPECT_EQ(Compare(VecH2(Half{0x3C00}, Half{0xBC00}), VecH2(Half{0x3C00}, Half{0x3C00})), -1);
  // The first pair holds a NaN and decides nothing, the second is equal, so the third settles it:
  // 2 (0x4000) is above 1 (0x3C00).
  EXPECT_EQ(Compare(VecH(Half{0x7E00}, Half{0}, Half{0x4000}), VecH(Half{0}, Half{0}, Half{0x3C00})), 1);
  EXPECT_EQ(Compare(VecH4(Half{0}, Half{0}, Half{0}, Half{0}), VecH4(Half{0}, Half{0}, Half{0}, Half{0x3C00})), -1);
}

TEST(VecFunctions, EqualIncludesTheTolerance) {
  EXPECT_TRUE(Equal(0.0f, 3.5e-5f));  // exactly EPS apart
  EXPECT_FALSE(Equal(0.0f, 3.6e-5f));
  EXPECT_FALSE(Equal(NaN, NaN));
  EXPECT_TRUE(Equal(1.0, 1 + EPSD));
  EXPECT_FALSE(Equal(1.0, 1 + 2 * EPSD));
  // The third argument replaces the default tolerance, and a difference equal to it still passes.
  EXPECT_TRUE(Equal(0.0f, 0.5f, 0.5f));
  EXPECT_TRUE(Equal(Vec(1, 2, 0), Vec(1, 2, 3.5e-5f)));
  EXPECT_FALSE(Equal(Vec2(1, 2), Vec2(1, 2.001f)));
  EXPECT_TRUE(Equal(Vec2(1, 2), Vec2(1, 2.001f), 0.01f));
  EXPECT_FALSE(Equal(Vec4(0, 0, 0, NaN), Vec4(0, 0, 0, NaN)));
  // Components are judged one by one: the points lie about 1.41 * EPSD apart, yet no single
  // difference exceeds EPSD.
  EXPECT_TRUE(Equal(VecD(0, 0, 0), VecD(EPSD, -EPSD, 0)));
  EXPECT_FALSE(Equal(VecD2(0, 0), VecD2(0, 1e-6)));
}

TEST(VecFunctions, NormalizeLeavesZeroAlone) {
  Vec zero(0, 0, 0);
  // normalize returns the length from before the call. A zero vector has no direction, so it must
  // come back unchanged instead of being divided by 0 into NaNs.
  EXPECT_EQ(zero.normalize(), 0);
  EXPECT_EQ(zero, Vec(0, 0, 0));
  Vec v(3, 0, 4);
  EXPECT_EQ(v.normalize(), 5);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_EQ(v.y, 0);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  // A zero check with a tolerance would skip this vector; it has to be scaled up to unit length
  // like a longer one.
  Vec tiny(1e-18f, 0, 0);  // squared length 1e-36, tiny but not 0
  EXPECT_GT(tiny.normalize(), 0);
  EXPECT_FLOAT_EQ(tiny.x, 1);
  Vec4 v4(2, 0, 0, 0);
  EXPECT_EQ(v4.normalize(), 2);
  EXPECT_EQ(v4, Vec4(1, 0, 0, 0));
  VecD2 d(0, -4);
  // The returned length is positive although the component is -4; the sign survives in the
  // direction.
  EXPECT_EQ(d.normalize(), 4);
  EXPECT_EQ(d, VecD2(0, -1));
  VecD4 d4(0, 0, 0, 0);
  EXPECT_EQ(d4.normalize(), 0);
}

TEST(VecFunctions, LengthControl) {
  Vec zero(0, 0, 0);
  EXPECT_EQ(zero.setLength(2), 0);
  EXPECT_EQ(zero, Vec(0, 0, 0));
  Vec2 v(3, 4);
  // Like normalize, setLength returns the old length, here 5. The factor is 10 / 5 = 2, which
  // gives (6, 8).
  EXPECT_EQ(v.setLength(10), 5);
  EXPECT_EQ(v, Vec2(6, 8));
  // The factor is -5 / 10 = -0.5, which turns (6, 8) into (-3, -4).
  EXPECT_EQ(v.setLength(-5), 10);  // a negative length reverses the direction
  EXPECT_EQ(v, Vec2(-3, -4));
  Vec2 c(3, 4);
  c.clampLength(10);
  EXPECT_EQ(c, Vec2(3, 4));
  // The length 5 is above the limit, so the vector shrinks by 2.5 / 5 = 0.5. The limit of 10
  // before it left the vector alone, since clamping doesn't lengthen.
  c.clampLength(2.5f);
  EXPECT_EQ(c, Vec2(1.5f, 2));
  VecD u(0, 0.5, 0);
  u.clampUnit();
  EXPECT_EQ(u, VecD(0, 0.5, 0));
  u = VecD(0, 0, -3);
  u.clampUnit();
  EXPECT_EQ(u, VecD(0, 0, -1));
  EXPECT_EQ(Vec(2, 3, 6).length(), 7);
  EXPECT_EQ(VecI(2, -3, 6).length(), 7);
  EXPECT_EQ(VecD4(1, 1, 1, 1).length(), 2);
}

TEST(VecFunctions, Distances) {
  EXPECT_EQ(Dist(VecI2(0, 0), VecI2(3, 4)), 5.0f);
  // Dist2 is the squared distance: 2*2 + 0*0 + 3*3 = 13.
  EXPECT_EQ(Dist2(VecI(1, 2, 3), VecI(-1, 2, 0)), 13);
  EXPECT_EQ(Dist(Vec(1, 2, 3), Vec(1, 2, 3)), 0);
  EXPECT_EQ(Dist(VecD2(1, 1), VecD2(4, 5)), 5);
  EXPECT_EQ(Dist2(Vec4(1, 1, 1, 1), Vec4(0, 0, 0, 0)), 4);
  // Farther is strict, so equal distances give false.
  EXPECT_FALSE(Farther(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, -1, 0)));
  // The first argument is the point measured from: (2, 0) is 2 away and (0, 1) is 1 away. The next
  // check swaps the two candidates and gets false.
  EXPECT_TRUE(Farther(VecD2(0, 0), VecD2(2, 0), VecD2(0, 1)));
  EXPECT_FALSE(Farther(Vec2(0, 0), Vec2(0, 1), Vec2(2, 0)));
}

TEST(VecFunctions, CrossProducts) {
  // In two dimensions the cross product is one number, x1 * y2 - y1 * x2, and swapping the
  // arguments flips its sign.
  EXPECT_EQ(Cross(Vec2(1, 0), Vec2(0, 1)), 1);
  EXPECT_EQ(Cross(VecD2(0, 1), VecD2(1, 0)), -1);
  EXPECT_EQ(Cross(VecD(1, 0, 0), VecD(0, 1, 0)), VecD(0, 0, 1));
  // The plain cross product is (0, 0, 6); CrossN scales it to unit length.
  EXPECT_EQ(CrossN(Vec(2, 0, 0), Vec(0, 3, 0)), Vec(0, 0, 1));
  EXPECT_EQ(CrossN(Vec(1, 2, 3), Vec(2, 4, 6)), Vec(0, 0, 0));  // parallel: returned as it is
  EXPECT_EQ(CrossN(VecD(0, 0, 0), VecD(1, 0, 0)), VecD(0, 0, 0));
}

TEST(VecFunctions, Perpendiculars) {
  // In two dimensions Perp gives (y, -x), a quarter turn clockwise with y up, so (3, 5) becomes
  // (5, -3) below.
  EXPECT_EQ(Perp(Vec2(1, 0)), Vec2(0, -1));
  // The -0 is part of the expected result, which is why this compares bits.
  EXPECT_TRUE(SameBits(Perp(Vec(1, 0, 0)), Vec(-0.0f, 1, 0)));
  EXPECT_EQ(Perp(Vec(0, 1, 0)), Vec(0, 0, -1));
  EXPECT_TRUE(SameBits(Perp(Vec(0, 0, 0)), Vec(-0.0f, 0, 0)));
  VecI2 pi = Perp(VecI2(3, 5));
  EXPECT_EQ(pi.x, 5);
  EXPECT_EQ(pi.y, -3);
  EXPECT_EQ(PerpN(Vec2(0, 5)), Vec2(1, 0));
  EXPECT_EQ(PerpN(VecD(0, 0, 2)), VecD(0, 1, 0));
  EXPECT_EQ(PerpN(Vec(0, 0, 0)), Vec(0, 0, 0));
  // Which perpendicular comes back is free here; what has to hold is a dot product of 0. The
  // tolerance covers inputs such as 0.1f, which a float can't hold exactly.
  for (Vec v : {Vec(1, 2, 3), Vec(-5, 0.1f, 0), Vec(0, 0, -1)}) EXPECT_NEAR(Dot(Perp(v), v), 0, 1e-6f);
}

TEST(VecFunctions, MirrorImages) {
  // The part along the normal is reversed: the dot product is -1, and taking away twice that along
  // (0, 1, 0) turns y from -1 to 1.
  EXPECT_EQ(Reflect(Vec(1, -1, 0), Vec(0, 1, 0)), Vec(1, 1, 0));
  // With a point on the line given, distances count from there: y = 5 is 4 above the line and
  // lands 4 below it, at -3.
  EXPECT_EQ(Reflect(Vec2(3, 5), Vec2(0, 1), Vec2(0, 1)), Vec2(3, -3));  // the line y = 1
  // The normal points down this time, but the plane z = 1 is the same, so 3 still goes to -1.
  EXPECT_EQ(Reflect(VecD(1, 2, 3), VecD(0, 0, 1), VecD(0, 0, -1)), VecD(1, 2, -1));
  // MirrorAbout is the counterpart of Reflect: the part along the given axis stays and the rest is
  // reversed.
  EXPECT_EQ(MirrorAbout(Vec(1, 1, 0), Vec(1, 0, 0)), Vec(1, -1, 0));
  // Half a turn about the line through pos along normal: points on it stay, others go round.
  Vec pos(2, 0, 5), normal(0, 1, 0);
  EXPECT_EQ(MirrorAbout(Vec(2, 7, 5), pos, normal), Vec(2, 7, 5));
  // The offset from pos is (1, 1, 0). Its y part lies along the line and stays, its x part flips,
  // which gives (2 - 1, 1, 5).
  EXPECT_EQ(MirrorAbout(Vec(3, 1, 5), pos, normal), Vec(1, 1, 5));
  EXPECT_EQ(MirrorAbout(VecD2(4, 0), VecD2(1, 0), VecD2(1, 0)), VecD2(4, 0));
  EXPECT_EQ(MirrorAbout(VecD2(1, 3), VecD2(1, 0), VecD2(1, 0)), VecD2(1, -3));
  // A line through the origin must give the same as the form without a position, here (5, -2, -1).
  EXPECT_EQ(MirrorAbout(Vec(5, 2, 1), Vec(0, 0, 0), Vec(1, 0, 0)), MirrorAbout(Vec(5, 2, 1), Vec(1, 0, 0)));
}

TEST(VecFunctions, SignOperations) {
  Vec a(-0.0f, 1, -2);
  a.abs();
  EXPECT_TRUE(SameBits(a, Vec(0, 1, 2)));
  Vec2 n(0, 1);
  n.negate();
  EXPECT_TRUE(SameBits(n, Vec2(-0.0f, -1)));
  // abs clears the sign bit even on a NaN, which a test such as "below 0, then negate" would miss.
  Vec4 nan(NaN, -NaN, 1, -1);
  nan.abs();
  EXPECT_FALSE(std::signbit(nan.x) || std::signbit(nan.y));
  EXPECT_TRUE(std::isnan(nan.y));
  VecI i(-2147483647 - 1, -3, 4);
  i.abs();
  EXPECT_EQ(i.x, -2147483647 - 1);  // the most negative Int stays
  EXPECT_EQ(i.y, 3);
  i.negate();
  EXPECT_EQ(i.z, -4);
  VecI2 s(5, -3);
  // sat limits to the range 0 to 1, for integers as well: 5 becomes 1 and -3 becomes 0.
  s.sat();
  EXPECT_EQ(s.x, 1);
  EXPECT_EQ(s.y, 0);
  Vec2 f(0.5f, 7);
  f.sat();
  EXPECT_EQ(f, Vec2(0.5f, 1));
  // A NaN is neither below 0 nor above 1, so it passes through both limits.
  VecD4 d(-1, NaN, 0.25, 2);
  d.sat();
  EXPECT_EQ(d.x, 0);
  EXPECT_TRUE(std::isnan(d.y));
  EXPECT_EQ(d.z, 0.25);
}

TEST(VecFunctions, FindAndRotateOrder) {
  EXPECT_EQ(VecB4(1, 2, 3, 2).find(2), 1);
  // 258 is 256 + 2 and would match the 2 if it were cut down to a byte first. In the same way -1
  // below must not match the byte 255.
  EXPECT_EQ(VecB4(1, 2, 3, 2).find(258), -1);
  EXPECT_EQ(VecB(0, 255, 7).find(255), 1);
  EXPECT_EQ(VecB(0, 255, 7).find(-1), -1);
  EXPECT_EQ(VecI(4, 5, 6).find(6), 2);
  EXPECT_EQ(VecI2(4, 5).find(7), -1);
  // With duplicates the lowest index is returned.
  EXPECT_EQ(VecI4(1, 1, 9, 9).find(9), 2);
  VecI4 q(1, 2, 3, 4);
  // The last component moves to the front and the others go up by one place.
  q.rotateOrder();
  EXPECT_EQ(q.x, 4);
  EXPECT_EQ(q.y, 1);
  EXPECT_EQ(q.w, 3);
  VecI t(1, 2, 3);
  t.rotateOrder();
  EXPECT_EQ(t.x, 3);
  EXPECT_EQ(t.y, 1);
  EXPECT_EQ(t.z, 2);
}

TEST(VecFunctions, DirectionCodes) {
  // The direction code indexes both tables. Codes come in opposite pairs, so the axis is half the
  // code, rounded down.
  CChar8 *names[] = {"Right", "Left", "Up", "Down", "Forward", "Back"};
  Int axes[] = {0, 0, 1, 1, 2, 2};
  for (Int dir = 0; dir < 6; dir++) {
    EXPECT_STREQ(DirToText(dir), names[dir]);
    EXPECT_EQ(DirToAxis(dir), axes[dir]);
  }
  EXPECT_EQ(DirToText(6), nullptr);
  EXPECT_EQ(DirToText(-1), nullptr);
  // A bad code gives axis 0, the same as Right and Left, so the axis alone can't reveal it; the
  // null text can.
  EXPECT_EQ(DirToAxis(-1), 0);
  EXPECT_EQ(DirToAxis(9), 0);
}

TEST(VecFunctions, ClampIntoRectanglesAndBoxes) {
  Vec2 p(-1, 5);
  p.clamp(Rect{Vec2(0, 0), Vec2(2, 3)});
  EXPECT_EQ(p, Vec2(0, 3));
  VecI2 i(7, -7);
  i.clamp(RectI{VecI2(0, 0), VecI2(4, 4)});
  EXPECT_EQ(i.x, 4);
  EXPECT_EQ(i.y, 0);
  Vec v(0.5f, 9, -9);
  v.clamp(Box{Vec(0, 0, 0), Vec(1, 1, 1)});
  EXPECT_EQ(v, Vec(0.5f, 1, 0));
  // With min above max the min test comes first: a value below min gets min, any other max.
  Vec inverted(0, 1.5f, 5);
  // 0 and 1.5 are below 2 and become 2; 5 passes the min test and is then cut to 1.
  inverted.clamp(Box{Vec(2, 2, 2), Vec(1, 1, 1)});
  EXPECT_EQ(inverted, Vec(2, 2, 1));
  VecI c(-5, 50, 5);
  c.clamp(BoxI{VecI(0, 0, 0), VecI(10, 10, 10)});
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.y, 10);
  EXPECT_EQ(c.z, 5);
}

TEST(VecFunctions, ClampIntoAnOrientedBox) {
  // A unit box turned a quarter turn about z and placed at (10, 0, 0): local x is world y.
  OBox obox{Box{Vec(-1, -1, -1), Vec(1, 1, 1)}, Matrix(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(10, 0, 0))};
  Vec p(10, 5, 0.5f);  // local (5, 0, 0.5)
  p.clamp(obox);
  // Local x is cut from 5 to 1 while 0 and 0.5 stay. Back in the world that is (10, 0, 0) + 1 *
  // (0, 1, 0) + 0.5 * (0, 0, 1).
  EXPECT_EQ(p, Vec(10, 1, 0.5f));
  Vec q(13, -4, -2);  // local (-4, -3, -2): every axis clamped
  q.clamp(obox);
  // Local (-1, -1, -1) maps back to the offset (1, -1, -1) from the box position.
  EXPECT_EQ(q, Vec(11, -1, -1));
  Vec inside(10.5f, 0.5f, 0);
  inside.clamp(obox);
  EXPECT_EQ(inside, Vec(10.5f, 0.5f, 0));
}

TEST(VecFunctions, TransformByFrames) {
  Matrix m(Vec(0, 2, 0), Vec(-2, 0, 0), Vec(0, 0, 2), Vec(1, 2, 3));  // quarter turn about z, scale 2
  Vec v(1, 2, 3);
  // Components weight the axes and the position is added: 1 * (0, 2, 0) + 2 * (-2, 0, 0) + 3 * (0,
  // 0, 2) + (1, 2, 3).
  v *= m;
  EXPECT_EQ(v, Vec(-3, 4, 9));
  // Seen as a Matrix3 the frame has no position, so only the axes act.
  EXPECT_EQ(Vec(1, 2, 3) * static_cast<const Matrix3 &>(m), Vec(-4, 2, 6));
  Vec back = v;
  // v - pos is (-4, 2, 6), and its dot products with the axes are 4, 8 and 12. Each is divided by
  // the squared axis length, 4; with true that division is left out.
  back.div(m, false);
  EXPECT_EQ(back, Vec(1, 2, 3));
  Vec unscaled = v;
  unscaled.div(m, true);  // the axes taken as unit: the scale stays in
  EXPECT_EQ(unscaled, Vec(4, 8, 12));
  Vec2 u(1, 2);
  // A Vec2 goes in with z = 0, and the z of the result is dropped.
  u *= m;
  EXPECT_EQ(u, Vec2(-3, 4));
  u.div(m, false);  // (x, y, 0) - pos: the position's z enters too
  EXPECT_EQ(u, Vec2(1, 2));
  EXPECT_EQ(Vec2(1, 2) * static_cast<const Matrix3 &>(m), Vec2(-4, 2));
  Matrix tilted(Vec(1, 0, 1), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 2));
  EXPECT_EQ(Vec2(3, 4).div(tilted, true), Vec2(1, 4));  // (3, 4, 0) - (0, 0, 2) against the axes
  MatrixD md(m);
  VecD d(1, 2, 3);
  d *= md;
  EXPECT_EQ(d, VecD(-3, 4, 9));
  d.div(md, false);
  EXPECT_EQ(d, VecD(1, 2, 3));
  VecD2 d2 = VecD2(1, 2) * md;
  EXPECT_EQ(d2, VecD2(-3, 4));
}

TEST(VecFunctions, PlanarRotation) {
  Vec2 v(1, 0);
  v.rotate(PI_2);
  // PI_2 is a rounded value, so the cosine comes out tiny instead of 0.
  EXPECT_NEAR(v.x, 0, 1e-7f);
  EXPECT_FLOAT_EQ(v.y, 1);
  Vec2 w(2, 1);
  // x becomes 2 * 0 - 1 * 1 and y becomes 2 * 1 + 1 * 0. Swapped arguments would leave (2, 1) as
  // it was.
  w.rotateSinCos(1, 0);  // sine first
  EXPECT_EQ(w, Vec2(-1, 2));
}
