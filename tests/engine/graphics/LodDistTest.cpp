/*
 * Checks the squared camera distance used for choosing detail levels: the global factor over the
 * squared scale, times the squared distance from the camera to the transformed centre. The tests
 * steer it through the globals D and ActiveCamera, which TearDown resets for later tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/LodDist.h"
#include "math/Matrix.h"
#include "math/VecGeometry.h"

using namespace XN;

namespace {
class LodDist : public testing::Test {
 protected:
  void SetUp() override { D.lodCurrent = 2; }
  void TearDown() override {
    D.lodCurrent = 1;
    D.view.fovMode = 0;
    ActiveCamera.matrix.pos = Vec(0, 0, 0);
  }

  // Scaled by 2, turned a quarter about y, at (1, 0, 0).
  const Matrix placed{Vec(0, 0, -2), Vec(0, 2, 0), Vec(2, 0, 0), Vec(1, 0, 0)};
};
}  // namespace

TEST_F(LodDist, FactorOverScaleTimesSquaredCameraDistance) {
  ActiveCamera.matrix.pos = Vec(0, 0, -10);
  // The centre (0, 0, 1) lands at (3, 0, 0): 9 + 100 from the camera; factor 2 over scale 4.
  EXPECT_FLOAT_EQ(GetLodDist2(Vec(0, 0, 1), placed), 0.5f * 109);
  ActiveCamera.matrix.pos = Vec(3, 0, 0);
  EXPECT_EQ(GetLodDist2(Vec(0, 0, 1), placed), 0);
}

TEST_F(LodDist, OrthographicViewsIgnoreTheCamera) {
  for (Int mode : {3, 4, 5}) {
    D.view.fovMode = mode;
    for (const Vec &camera : {Vec(0, 0, -10), Vec(500, 7, 3)}) {
      ActiveCamera.matrix.pos = camera;
      // The distance drops out, leaving factor 2 / scale 4 = 0.5 for both camera positions.
      EXPECT_EQ(GetLodDist2(Vec(0, 0, 1), placed), 0.5f) << mode;
    }
  }
  D.view.fovMode = 2;  // the last perspective mode
  // The camera still stands at (500, 7, 3) from the loop, so the distance counts again.
  EXPECT_FLOAT_EQ(GetLodDist2(Vec(0, 0, 1), placed), 0.5f * Dist2(Vec(3, 0, 0), ActiveCamera.matrix.pos));
}

TEST_F(LodDist, ZeroScaleCountsAsInfinitelyFar) {
  ActiveCamera.matrix.pos = Vec(0, 0, -10);
  Matrix flat = placed;
  // One zero axis is enough to make the result infinite.
  flat.x = Vec(0, 0, 0);
  EXPECT_EQ(GetLodDist2(Vec(0, 0, 1), flat), INFINITY);
}
