#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/RecordingVtxInd.h"
#include "math/Plane.h"
#include "graphics/Camera.h"
#include "graphics/Display.h"
#include "graphics/ObjectMatrices.h"
#include "math/ColorConstants.h"
#include "math/Matrix.h"
#include "math/VecGeometry.h"

using namespace XN;
using XNTest::RecordingVtxInd;

namespace {
const Plane Floor{Vec(0, 0, 0), Vec(0, 1, 0)};  // its axes: x (-1, 0, 0), z (0, 0, -1)

class PlaneDraw : public testing::Test {
 protected:
  void SetUp() override { ActiveCamera.matrix.identity(); }
  void TearDown() override {
    ActiveCamera.matrix.identity();
    ObjMatrix.identity();
    D.view.range = 100;
  }

  // The lines of the grid that run along z (constant x) and along x (constant z).
  static void Split(const RecordingVtxInd &device, std::vector<Flt> &at_x, std::vector<Flt> &at_z) {
    for (const auto &line : device.lines) {
      if (line[0].x == line[1].x) at_x.push_back(line[0].x);
      if (line[0].z == line[1].z) at_z.push_back(line[0].z);
    }
  }
};
}  // namespace

TEST_F(PlaneDraw, GridOfResolutionCellsEachWay) {
  struct Case {
    Int resolution;
    size_t lines_each_way;
  };
  for (const Case &c : {Case{-1, 17}, Case{1, 3}, Case{0, 3}, Case{5, 6}}) {
    RecordingVtxInd device;
    Plane{Vec(10, 0, 0), Vec(0, 1, 0)}.draw(RED, 2, false, c.resolution);
    ASSERT_EQ(device.lines.size(), 2 * c.lines_each_way) << c.resolution;
    EXPECT_EQ(device.batches.front().substr(device.batches.front().rfind(' ') + 1), "255,0,0,255");
    // Every line spans the square of half-size 2 around (10, 0, 0), from edge to edge.
    for (const auto &line : device.lines) {
      EXPECT_EQ(Dist(line[0], line[1]), 4) << c.resolution;
      for (const Vec &end : line) {
        EXPECT_EQ(end.y, 0);
        EXPECT_LE(std::fabs(end.x - 10), 2);
        EXPECT_LE(std::fabs(end.z), 2);
      }
    }
  }
  // The first two lines are the far ones of the walk, the last two pass through the corner B.
  RecordingVtxInd device;
  Floor.draw(RED, 1, false, -1);
  EXPECT_EQ(device.lines.front(), (std::vector<Vec>{Vec(-1, 0, -1), Vec(-1, 0, 1)}));
  EXPECT_EQ(device.lines[1], (std::vector<Vec>{Vec(1, 0, -1), Vec(-1, 0, -1)}));
  EXPECT_EQ(device.lines[32], (std::vector<Vec>{Vec(1, 0, -1), Vec(1, 0, 1)}));
  EXPECT_EQ(device.lines[33], (std::vector<Vec>{Vec(1, 0, 1), Vec(-1, 0, 1)}));
}

TEST_F(PlaneDraw, FilledSquareIsOneQuad) {
  RecordingVtxInd device;
  Floor.draw(RED, 2, true, -1);
  EXPECT_EQ(device.batches, (std::vector<std::string>{"strip 4 255,0,0,255"}));
  EXPECT_EQ(device.drawn3D, (std::vector<Vec>{Vec(2, 0, -2), Vec(-2, 0, -2), Vec(2, 0, 2), Vec(-2, 0, 2)}));
}

TEST_F(PlaneDraw, InfiniteGridIsCutToTheViewRange) {
  RecordingVtxInd device;
  Floor.drawInfinite(RED, -1);  // 32 cells of 6.25 across twice the range of 100
  // The outermost lines only touch the view ball and are left out.
  std::vector<Flt> at_x, at_z;
  Split(device, at_x, at_z);
  EXPECT_EQ(at_x.size(), 31u);
  EXPECT_EQ(at_z.size(), 31u);
  for (Flt x : at_x) EXPECT_EQ(std::fmod(x, 6.25f), 0);
  for (const auto &line : device.lines)
    for (const Vec &end : line) EXPECT_NEAR(end.length(), 100, 1e-3);
}

TEST_F(PlaneDraw, InfiniteGridFollowsTheCameraInObjectSpace) {
  RecordingVtxInd device;  // its display starts with the identity object matrix
  ActiveCamera.matrix.pos = Vec(110, 5, 103);
  ObjMatrix.setPos(Vec(100, 0, 100));  // the camera lies at (10, 5, 3) of the plane's space
  Floor.drawInfinite(RED, -1);
  std::vector<Flt> at_x, at_z;
  Split(device, at_x, at_z);
  // The grid is centred on the whole cell nearest the camera: its lines stay on multiples of the
  // cell; the ball around the camera cuts the plane in a circle of radius 99.875 around (10, 3).
  EXPECT_EQ(at_x.size(), 32u);  // -87.5 to 106.25
  EXPECT_EQ(at_z.size(), 32u);  // -93.75 to 100
  for (Flt x : at_x) EXPECT_EQ(std::fmod(x, 6.25f), 0);
  for (Flt z : at_z) EXPECT_EQ(std::fmod(z, 6.25f), 0);
  for (const auto &line : device.lines)
    for (const Vec &end : line) EXPECT_NEAR(Dist(end, Vec(10, 5, 3)), 100, 1e-3);
}

TEST_F(PlaneDraw, InfiniteGridOfAGivenCellSize) {
  struct Case {
    Flt cell;
    size_t lines_each_way;
  };
  // 200/30 rounds up to 7 cells, made even: 8 cells, lines at -120 to 120, 7 of them inside.
  for (const Case &c : {Case{30, 7}, Case{25, 7}, Case{50, 3}}) {
    RecordingVtxInd device;
    Floor.drawInfinite(RED, c.cell);
    std::vector<Flt> at_x, at_z;
    Split(device, at_x, at_z);
    EXPECT_EQ(at_x.size(), c.lines_each_way) << c.cell;
    EXPECT_EQ(at_z.size(), c.lines_each_way) << c.cell;
  }
  // A cell that is not above 0 draws nothing.
  for (Flt cell : {0.0f, -1.0f, NAN}) {
    RecordingVtxInd device;
    Floor.drawInfinite(RED, cell);
    EXPECT_TRUE(device.batches.empty()) << cell;
  }
}
