#include "graphics/ViewDepth.h"

#include <gtest/gtest.h>

#include "graphics/Camera.h"
#include "graphics/ObjectMatrices.h"
#include "math/Vec.h"

using namespace XN;

TEST(ViewDepth, GoesThroughTheObjectMatrixThenTheViewMatrix) {
  // The object is moved by (0, 0, 3); the camera looks along world x from x = -2.
  ObjMatrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 3));
  ViewMatrix = Matrix(Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 2));
  EXPECT_EQ(ViewDepth(Vec(5, 7, 1)), 7);
  EXPECT_EQ(ViewDepth(Vec(-2, 0, -3)), 0);
  ObjMatrix = ViewMatrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
  EXPECT_EQ(ViewDepth(Vec(5, 7, 1)), 1);
}
