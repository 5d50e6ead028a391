#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/math/MatrixTesting.h"
#include "geometry/Box.h"
#include "geometry/BoxCuts.h"
#include "geometry/BoxMath.h"
#include "geometry/Torus.h"
#include "math/Angles.h"
#include "math/Constants.h"
#include "math/ScalarMath.h"

using namespace XN;

namespace {
void ExpectNearVec(const Vec &a, const Vec &b, Flt tol = 1e-5f) { EXPECT_LE(MaxDifference(a, b), tol); }
Matrix Identity() {
  Matrix m;
  m.identity();
  return m;
}
// A box of the given local extent, turned about y by angle and placed at pos.
OBox TurnedY(const Box &local, Flt angle, const Vec &pos) {
  OBox o{local, Identity()};
  o.matrix.setRotateY(angle);
  o.matrix.pos = pos;
  return o;
}
const Box HalfCube(Vec(-0.5f, -0.5f, -0.5f), Vec(0.5f, 0.5f, 0.5f));
}  // namespace

TEST(OBox, BoundsAndCorners) {
  // Turned 45 degrees about y: about 1.414 in x and z, 1 in y.
  const OBox turned = TurnedY(Box(Vec(-1, -1, -1), Vec(1, 1, 1)), PI_2 * 0.5f, Vec(0, 0, 0));
  Box bounds;
  bounds.from(turned);
  ExpectNearVec(bounds.min, Vec(-1.4142136f, -1, -1.4142136f));
  ExpectNearVec(bounds.max, Vec(1.4142136f, 1, 1.4142136f));
  // The bounds are those of the eight world corners, which follow the corner numbering.
  const OBox odd = TurnedY(Box(Vec(-1, 0, 2), Vec(3, 0.5f, 4)), 0.7f, Vec(5, -6, 7));
  Vec world[8], local[8];
  odd.toCorners(world);
  odd.box.toCorners(local);
  for (Int i = 0; i < 8; i++) ExpectNearVec(world[i], local[i] * odd.matrix);
  Box from_corners;
  from_corners.from(world, 8);
  bounds.from(odd);
  ExpectNearVec(bounds.min, from_corners.min);
  ExpectNearVec(bounds.max, from_corners.max);
  ExpectNearVec(odd.center(), Vec(1, 0.25f, 3) * odd.matrix);
}

TEST(OBox, PointInside) {
  const OBox o = TurnedY(Box(Vec(0, 0, 0), Vec(2, 1, 1)), PI_2, Vec(10, 0, 0));
  // Local x runs along world -z here; a point on a face is inside.
  EXPECT_TRUE(Cuts(Vec(10, 0.5f, -1), o));
  EXPECT_TRUE(Cuts(Vec(10.5f, 1, -1), o));  // on the top face
  EXPECT_FALSE(Cuts(Vec(10.5f, 1.01f, -1), o));
  EXPECT_FALSE(Cuts(Vec(10.5f, 0.5f, 1), o));  // the unturned box would hold it
}

TEST(OBox, SeparatingAxes) {
  // Same matrix, local boxes sharing a face: they overlap.
  const Matrix frame(Vec(0, 0, -1), Vec(0, 1, 0), Vec(1, 0, 0), Vec(1, 2, 3));
  EXPECT_TRUE(Cuts(OBox{Box(Vec(0, 0, 0), Vec(1, 1, 1)), frame}, OBox{Box(Vec(1, 0, 0), Vec(2, 1, 1)), frame}));
  EXPECT_FALSE(Cuts(OBox{Box(Vec(0, 0, 0), Vec(1, 1, 1)), frame}, OBox{Box(Vec(1.001f, 0, 0), Vec(2, 1, 1)), frame}));
  // A unit cube and one turned 45 degrees about y reaching 0.7071 along x: 1.2 apart they
  // overlap, 1.25 apart they do not, whichever box is given first.
  const OBox straight{HalfCube, Identity()};
  struct Case {
    Flt gap;
    Bool cuts;
  };
  for (const Case &c : {Case{1.2f, true}, Case{1.25f, false}}) {
    const OBox turned = TurnedY(HalfCube, PI_2 * 0.5f, Vec(c.gap, 0, 0));
    EXPECT_EQ(Cuts(HalfCube, turned), c.cuts) << c.gap;
    EXPECT_EQ(Cuts(straight, turned), c.cuts) << c.gap;
    EXPECT_EQ(Cuts(turned, straight), c.cuts) << c.gap;
  }
  // Two long bars crossing at right angles, both turned about y, one 0.3 above the other.
  OBox bar = TurnedY(Box(Vec(-5, -0.1f, -0.1f), Vec(5, 0.1f, 0.1f)), PI_2 * 0.5f, Vec(0, 0, 0));
  OBox lifted = TurnedY(Box(Vec(-5, -0.1f, -0.1f), Vec(5, 0.1f, 0.1f)), -PI_2 * 0.5f, Vec(0, 0.3f, 0));
  EXPECT_FALSE(Cuts(bar, lifted));
  lifted.matrix.pos.y = 0.15f;
  EXPECT_TRUE(Cuts(bar, lifted));
}

TEST(OBox, TransformsMoveScaleIntoTheBox) {
  // A uniform scale of 2: normalized false keeps unit axes and doubles the box; true keeps the
  // box and leaves the axes 2 long.
  Matrix3 twice;
  twice.identity().scale(2);
  OBox o{Box(Vec(-1, 0, 1), Vec(2, 3, 4)), Identity()};
  OBox n = o;
  n.mul(twice, false);
  ExpectNearVec(n.matrix.x, Vec(1, 0, 0));
  EXPECT_EQ(n.box.min, Vec(-2, 0, 2));
  EXPECT_EQ(n.box.max, Vec(4, 6, 8));
  n = o;
  n.mul(twice, true);
  EXPECT_EQ(n.matrix.y, Vec(0, 2, 0));
  EXPECT_EQ(n.box.max, Vec(2, 3, 4));
  // The world corners of a transformed box are the transformed world corners.
  Matrix m = TurnedY(HalfCube, 1.1f, Vec(3, 2, 1)).matrix;
  m.y *= 3;
  OBox start = TurnedY(Box(Vec(-1, 0, 1), Vec(2, 3, 4)), -0.4f, Vec(0, 1, 0)), moved = start * m;
  ExpectNearVec(moved.matrix.y, NormalizedCopy(moved.matrix.y));
  Vec before[8], after[8];
  start.toCorners(before);
  moved.toCorners(after);
  for (Int i = 0; i < 8; i++) ExpectNearVec(after[i], before[i] * m, 4e-5f);
  // div undoes mul.
  moved.div(m, false);
  moved.toCorners(after);
  for (Int i = 0; i < 8; i++) ExpectNearVec(after[i], before[i], 4e-5f);
  OBox three = start * static_cast<const Matrix3 &>(m);
  three.div(static_cast<const Matrix3 &>(m), false);
  three.toCorners(after);
  for (Int i = 0; i < 8; i++) ExpectNearVec(after[i], before[i], 4e-5f);
}

TEST(OBox, ScalingMovingAndGrowing) {
  // Axes along the world's: scaling by (2, 3, 4) scales the local box and the position.
  const OBox o{Box(Vec(-1, 0, 1), Vec(2, 3, 4)), Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(1, 1, 1))};
  OBox s = o * Vec(2, 3, 4);
  EXPECT_EQ(s.box.min, Vec(-2, 0, 4));
  EXPECT_EQ(s.box.max, Vec(4, 9, 16));
  EXPECT_EQ(s.matrix.pos, Vec(2, 3, 4));
  EXPECT_EQ(s.matrix.x, Vec(1, 0, 0));
  s /= Vec(2, 3, 4);
  EXPECT_EQ(s.box.min, o.box.min);
  EXPECT_EQ(s.box.max, o.box.max);
  EXPECT_EQ(s.matrix.pos, o.matrix.pos);
  // A turned box: the world scale reaches the local extent through the axis' direction.
  OBox turned = TurnedY(Box(Vec(0, 0, 0), Vec(1, 1, 1)), PI_2 * 0.5f, Vec(0, 0, 0)) * Vec(2, 1, 2);
  EXPECT_NEAR(turned.box.max.x, 2, 1e-6f);
  EXPECT_NEAR(turned.box.max.y, 1, 1e-6f);
  s = o * 2.0f;
  EXPECT_EQ(s.box.max, Vec(4, 6, 8));
  EXPECT_EQ(s.matrix.pos, Vec(2, 2, 2));
  EXPECT_EQ(s.matrix.z, Vec(0, 0, 1));
  s = s / 2.0f + Vec(1, 0, 0);
  EXPECT_EQ(s.box.max, o.box.max);
  EXPECT_EQ(s.matrix.pos, Vec(2, 1, 1));
  EXPECT_EQ((s - Vec(1, 1, 1)).matrix.pos, Vec(1, 0, 0));
  s.extend(0.5f);
  EXPECT_EQ(s.box.min, Vec(-1.5f, -0.5f, 0.5f));
}

TEST(OBox, Mirrors) {
  const OBox o = TurnedY(Box(Vec(-1, 0, 1), Vec(2, 3, 4)), 0.6f, Vec(1, 2, 3));
  // Twice restores every bit.
  for (Int axis = 0; axis < 3; axis++) {
    OBox m = o;
    for (Int i = 0; i < 2; i++) axis == 0 ? m.mirrorX() : axis == 1 ? m.mirrorY() : m.mirrorZ();
    EXPECT_EQ(std::memcmp(&m, &o, sizeof m), 0) << axis;
  }
  // Once: the world bounds mirror, and the axes stay right-handed.
  OBox m = o;
  m.mirrorX();
  Box before, after;
  before.from(o);
  after.from(m);
  ExpectNearVec(after.min, Vec(-before.max.x, before.min.y, before.min.z));
  ExpectNearVec(after.max, Vec(-before.min.x, before.max.y, before.max.z));
  EXPECT_GT(Dot(Cross(m.matrix.x, m.matrix.y), m.matrix.z), 0);
  m = o;
  m.mirrorZ();
  after.from(m);
  ExpectNearVec(after.min, Vec(before.min.x, before.min.y, -before.max.z));
  m = o;
  m.mirrorY();
  after.from(m);
  ExpectNearVec(after.max, Vec(before.max.x, -before.min.y, before.max.z));
}

// The box of a torus holds the whole ring, its axis along up, and every face touches the ring.
TEST(OBox, FromTorus) {
  const Torus tori[] = {
      Torus(2, 0.5f, Vec(0, 0, 0), Vec(0, 1, 0)),
      Torus(3, 1, Vec(1, -2, 5), Vec(0, 0, 1)),
      Torus(1.5f, 0.25f, Vec(-4, 3, 2), Vec(0.48f, 0.6f, 0.64f)),
      Torus(0.5f, 2, Vec(10, 0, -1), Vec(-0.6f, 0, 0.8f)),
  };
  for (const Torus &torus : tori) {
    OBox box;
    box.from(torus);
    const Flt across = torus.R + torus.r;
    ExpectNearVec(box.box.min, Vec(-across, -torus.r, -across), 0);
    ExpectNearVec(box.box.max, Vec(across, torus.r, across), 0);
    ExpectNearVec(box.matrix.pos, torus.pos, 0);
    // y is up, x and z a unit pair across it: the ring lies in local x and z.
    const Vec &x = box.matrix.x, &y = box.matrix.y, &z = box.matrix.z;
    ExpectNearVec(y, torus.up);
    for (const Vec *axis : {&x, &z}) {
      EXPECT_NEAR(axis->length(), 1, 1e-5f);
      EXPECT_NEAR(Dot(*axis, torus.up), 0, 1e-5f);
    }
    ExpectNearVec(Cross(y, z), x);
    // Points over the torus's surface, around the ring and around the tube: all inside (with a
    // hair for rounding), and the farthest reach the faces on every side.
    OBox hair = box;
    hair.extend(1e-4f);
    Vec reach_min(0, 0, 0), reach_max(0, 0, 0);
    for (Int i = 0; i < 64; i++)
      for (Int j = 0; j < 32; j++) {
        Flt ring = PI2 * i / 64, tube = PI2 * j / 32;
        Vec out = x * Cos(ring) + z * Sin(ring);
        Vec point = torus.pos + out * (torus.R + torus.r * Cos(tube)) + torus.up * (torus.r * Sin(tube));
        EXPECT_TRUE(Cuts(point, hair));
        Vec d = point - torus.pos, local(Dot(d, x), Dot(d, y), Dot(d, z));
        reach_min = Vec(std::min(reach_min.x, local.x), std::min(reach_min.y, local.y), std::min(reach_min.z, local.z));
        reach_max = Vec(std::max(reach_max.x, local.x), std::max(reach_max.y, local.y), std::max(reach_max.z, local.z));
      }
    ExpectNearVec(reach_min, box.box.min, 1e-4f);
    ExpectNearVec(reach_max, box.box.max, 1e-4f);
    // Just past a face is outside.
    EXPECT_FALSE(Cuts(torus.pos + x * (across + 0.01f), box));
    EXPECT_FALSE(Cuts(torus.pos + y * (torus.r + 0.01f), box));
  }
}
