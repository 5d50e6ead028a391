#include <gtest/gtest.h>

#include "SkeletonSupport.h"
#include "animation/AnimatedSkeleton.h"
#include "math/Matrix.h"
#include "support/VecClose.h"

using namespace XN;
using namespace XNTest;

namespace {
// A root along x and a child leaning up, with offsets and a point on the child.
Skeleton GeometryArm() {
  Skeleton s = TestSkeleton({{"a", -1, Vec(1, 2, 3), Vec(1, 0, 0), 1}, {"b", 0, Vec(2, 2, 3), Vec(0.6f, 0.8f, 0), 0.5f}});
  s.bones[1].perp = Vec(0, 0, 1);
  s.bones[0].offset = Vec(0.1f, 0.2f, 0.3f);
  s.sortBones();
  s.setBoneShapes();
  s.points.setNum(1);
  s.points[0] = SkelPoint();
  s.points[0].pos = Vec(4, 5, 6);
  s.points[0].bone = 1;
  return s;
}
}  // namespace

TEST(SkeletonGeometry, MirrorThenRightToLeft) {
  Skeleton s = GeometryArm();
  const Capsule shape = s.bones[1].shape;
  s.mirrorX();
  EXPECT_EQ(s.bones[1].shape.pos, shape.pos);  // shapes stay until they are recomputed
  EXPECT_EQ(s.bones[1].shape.up, shape.up);
  s.rightToLeft();
  // mirrorX negates x, then (x, y, z) becomes (-x, z, -y): together (x, z, -y).
  const SkelBone &b = s.bones[1];
  EXPECT_EQ(b.pos, Vec(2, 3, -2));
  EXPECT_EQ(b.dir, Vec(0.6f, 0, -0.8f));
  EXPECT_EQ(b.perp, Vec(0, 1, 0));
  EXPECT_EQ(s.bones[0].offset, Vec(0.1f, 0.3f, -0.2f));
  EXPECT_EQ(s.points[0].pos, Vec(4, 6, -5));
  EXPECT_FLOAT_EQ(b.length, 0.5f);
  s.setBoneShapes();
  ExpectVecClose(s.bones[1].shape.up, Vec(0.6f, 0, -0.8f), "recomputed shape");
}

TEST(SkeletonGeometry, TransformsKeepUnitVectorsAndScaleLengths) {
  Skeleton s = GeometryArm();
  const Skeleton before = s;
  // Twice the size, turned a quarter about y and moved.
  const Matrix m(Vec(0, 0, -2), Vec(0, 2, 0), Vec(2, 0, 0), Vec(5, 0, 0));
  s *= m;
  const SkelBone &b = s.bones[1];
  ExpectVecClose(b.pos, Vec(11, 4, -4), "pos");
  ExpectVecClose(b.dir, Vec(0, 0.8f, -0.6f), "dir");
  EXPECT_NEAR(b.length, 1, 1e-5f);
  EXPECT_NEAR(Dot(b.dir, b.perp), 0, 1e-6f);
  EXPECT_NEAR(b.perp.length(), 1, 1e-6f);
  ExpectVecClose(s.bones[0].offset, Vec(0.6f, 0.4f, -0.2f), "offset by the axes only");
  for (Int i = 0; i < 2; i++) {
    s.bones[i] /= m;
    ExpectVecClose(s.bones[i].pos, before.bones[i].pos, "undone pos");
    ExpectVecClose(s.bones[i].dir, before.bones[i].dir, "undone dir");
    EXPECT_NEAR(s.bones[i].length, before.bones[i].length, 1e-5f);
    ExpectVecClose(s.bones[i].shape.pos, before.bones[i].shape.pos, "undone shape");
  }
  // A scale along x only: the child's dir (0.6, 0.8) becomes (1.8, 0.8), its length follows.
  s = GeometryArm();
  s.scaleMove(Vec(3, 1, 1), Vec(0, 0, 1));
  EXPECT_NEAR(s.bones[1].length, 0.5f * Vec(1.8f, 0.8f, 0).length(), 1e-5f);
  ExpectVecClose(s.bones[1].pos, Vec(6, 2, 4), "scaled and moved");
  ExpectVecClose(s.points[0].pos, Vec(12, 5, 7), "point scaled and moved");
  // Posing: every bone through its pose matrix, points replaced.
  AnimatedSkeleton pose;
  s = GeometryArm();
  pose.create(&s, 1, Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  for (PoseBone &p : pose.bones) p.matrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 10, 0));
  pose.points[0].pos = Vec(7, 7, 7);
  s.transform(pose);
  ExpectVecClose(s.bones[1].pos, Vec(2, 12, 3), "posed");
  EXPECT_EQ(s.points[0].pos, Vec(7, 7, 7));
}
