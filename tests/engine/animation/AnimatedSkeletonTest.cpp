#include "animation/AnimatedSkeleton.h"

#include <gtest/gtest.h>

#include "animation/Skeleton.h"
#include "graphics/ObjectMatrices.h"
#include "memory/Memt.h"

using namespace XN;

TEST(AnimatedSkeleton, MatricesRootFirst) {
  Skeleton skel;
  skel.bones.setNum(2);
  AnimatedSkeleton a;
  const Matrix placed(Vec(2, 0, 0), Vec(0, 3, 0), Vec(0, 0, 0), Vec(5, 6, 7));
  a.create(&skel, 0.5f, placed);
  // An axis of length 0: the orientation becomes scale times the identity.
  EXPECT_EQ(a.root.matrix.x, Vec(0.5f, 0, 0));
  EXPECT_EQ(a.root.matrix.z, Vec(0, 0, 0.5f));
  EXPECT_EQ(a.root.matrix.pos, Vec(5, 6, 7));
  a.create(&skel, 2, Matrix(Vec(4, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  EXPECT_EQ(a.root.matrix.x, Vec(2, 0, 0));
  ASSERT_EQ(a.bones.elms(), 2);
  a.bones[1].matrix.pos = Vec(9, 9, 9);
  Memt<Matrix> list;
  a.getMatrixes(list);
  ASSERT_EQ(list.elms(), 3);
  EXPECT_EQ(list[0].x, Vec(2, 0, 0));
  EXPECT_EQ(list[2].pos, Vec(9, 9, 9));
  a.setMatrix();
  EXPECT_EQ(ObjMatrixNum, 3);
  EXPECT_EQ(ObjMatrix.x, Vec(2, 0, 0));
  SetOneMatrix(Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  a.create(nullptr, 1, placed);
  EXPECT_EQ(a.bones.elms(), 0);
}
