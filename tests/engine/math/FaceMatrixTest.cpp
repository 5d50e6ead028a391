/*
 * Checks the rotation frame for each of six face codes: z follows the face's direction, in the
 * order +x, -x, +y, -y, +z, -z.
 */
#include "math/FaceMatrix.h"

#include <gtest/gtest.h>

using namespace XN;

TEST(FaceMatrix, AxisDirectionFrames) {
  const Vec z[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  for (Int code = 0; code < 6; code++) {
    Matrix3 m = FaceMatrix3(code);
    EXPECT_EQ(m.z, z[code]) << code;
    EXPECT_EQ(Cross(m.x, m.y), m.z) << code;  // right-handed
  }
  EXPECT_EQ(FaceMatrix3(0).x, Vec(0, 0, -1));
  EXPECT_EQ(FaceMatrix3(2).y, Vec(0, 0, -1));
  // Codes outside 0..5 share the x axis of code 4.
  for (Int other : {-1, 4, 6}) EXPECT_EQ(FaceMatrix3(other).x, Vec(1, 0, 0)) << other;
}
