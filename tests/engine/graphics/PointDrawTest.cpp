/*
 * Checks how 2-D and 3-D points become squares on screen, by comparing the vertices caught by a
 * RecordingVtxInd with corners worked out by hand. The fixture supplies a camera under which a
 * view-space point lands at (x/z, y/z), so expected centres are simple divisions. The last test
 * runs without that fixture.
 */
#include <gtest/gtest.h>

#include "engine/graphics/ProjectedView.h"
#include "engine/graphics/RecordingVtxInd.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/ScreenProjection.h"
#include "math/Color.h"
#include "math/ColorConstants.h"
#include "math/MathConstants.h"
#include "math/Matrix.h"
#include "math/Vec.h"
#include "math/Vec2.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {

class PointDraw : public XNTest::ProjectedView {
 protected:

  // The four strip vertices of a square of half-size r around (x, y).
  static std::vector<Vec2> Square(Flt x, Flt y, Flt r) {
    // Strip order: both corners at y + r first, then both at y - r, with x - r leading each pair.
    // The comparisons are exact, so this order must match the draw code.
    return {Vec2(x - r, y + r), Vec2(x + r, y + r), Vec2(x - r, y - r), Vec2(x + r, y - r)};
  }

  const std::vector<std::string> squareCalls{"strip 4 255,128,0,255"};
};
}  // namespace

TEST_F(PointDraw, ScreenPointGivesFourStripVertices) {
  RecordingVtxInd device;
  Vec2(10, 20).draw(ORANGE, 2);
  EXPECT_EQ(device.batches, squareCalls);
  EXPECT_EQ(device.drawn, Square(10, 20, 2));

  // Clears the positions alone; batches keeps growing, so it is not compared again below.
  device.drawn.clear();
  VecD2(10.25, -3.5).draw(ORANGE, 0.5f);
  EXPECT_EQ(device.drawn, Square(10.25f, -3.5f, 0.5f));
}

TEST_F(PointDraw, SpacePointIsDrawnAroundItsProjection) {
  RecordingVtxInd device;
  Vec(2, 4, 2).draw(ORANGE, 1);
  EXPECT_EQ(device.batches, squareCalls);
  EXPECT_EQ(device.drawn, Square(1, 2, 1));

  device.drawn.clear();
  VecD(-3, 6, 3).draw(ORANGE, 1);
  EXPECT_EQ(device.drawn, Square(-1, 2, 1));
}

TEST_F(PointDraw, PointBehindTheCameraQueuesNothing) {
  RecordingVtxInd device;
  Vec(1, 1, -5).draw(ORANGE, 1);
  Vec(1, 1, 0.05f).draw(ORANGE, 1);  // before the near plane
  VecD(1, 1, -5).drawScaled(ORANGE, 1);
  // Moves depth 5 to 5 - 10 = -5, behind the camera.
  ViewMatrix.pos = Vec(0, 0, -10);  // the camera moved past the point
  Vec(0, 0, 5).draw(ORANGE, 1);
  EXPECT_TRUE(device.batches.empty());
  EXPECT_TRUE(device.drawn.empty());
}

TEST_F(PointDraw, ScaledSizeIsDividedByViewDepth) {
  RecordingVtxInd device;
  ObjMatrix.pos = Vec(0, 0, 2);
  ViewMatrix.pos = Vec(0, 0, 1);
  // The centre is (4/4, 8/4) = (1, 2) and the half-size 2/4 = 0.5.
  Vec(4, 8, 1).drawScaled(ORANGE, 2);  // view-space depth 1 + 2 + 1 = 4
  EXPECT_EQ(device.batches, squareCalls);
  EXPECT_EQ(device.drawn, Square(1, 2, 0.5f));

  // The depth is the view-space z: here the view turns the object's x axis into depth.
  device.drawn.clear();
  ObjMatrix = MatrixIdentity;
  ViewMatrix = Matrix(Vec(0, 0, 1), Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 0));
  // The view maps (8, 0, 0) to (0, 0, 8), so the half-size is 4/8 = 0.5 around the screen centre.
  VecD(8, 0, 0).drawScaled(ORANGE, 4);
  EXPECT_EQ(device.drawn, Square(0, 0, 0.5f));
}


TEST(PointDrawNoDevice, NothingHappens) {
  Vec2(1, 1).draw(RED, 1);
  Vec(0, 0, 5).draw(RED, 1);
}
