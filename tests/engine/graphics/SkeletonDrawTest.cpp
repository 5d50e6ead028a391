#include <gtest/gtest.h>

#include "animation/AnimatedSkeleton.h"
#include "animation/Skeleton.h"
#include "engine/graphics/RecordingVtxInd.h"
#include "math/ColorConstants.h"
#include "math/Matrix.h"

using namespace XN;
using XNTest::RecordingVtxInd;

TEST(SkeletonDraw, BonesAndPointsAsLinesInTheirColours) {
  Skeleton s;
  s.bones.setNum(1);
  SkelBone &b = s.bones[0];
  b.length = 2;
  b.frac = 0.5f;
  b.width = 0.5f;
  s.points.setNum(1);
  {
    RecordingVtxInd device;
    s.draw(ORANGE, GREEN, 1);
    // 13 bone lines (tip and start to 4 corners, the square, the up line), 5 point lines.
    EXPECT_EQ(device.batches, (std::vector<std::string>{"lines 26 255,128,0,255", "lines 10 0,255,0,255"}));
    ASSERT_EQ(device.lines.size(), 18u);
    // The corners lie a = width * length * sqrt(1/2) along perp (y) and across (x) at the middle.
    const Flt a = b.width * b.length * 0.7071067811865475f;
    const Vec tip(0, 0, 2), c1(-a, a, 1), c2(a, a, 1), pos(0, 0, 0);
    EXPECT_EQ(device.lines[0], (std::vector<Vec>{tip, c1}));
    EXPECT_EQ(device.lines[1], (std::vector<Vec>{pos, c1}));
    EXPECT_EQ(device.lines[8], (std::vector<Vec>{c1, c2}));
    EXPECT_EQ(device.lines[12], (std::vector<Vec>{pos, Vec(0, a, 0)}));
  }
  // A transparent colour leaves that part out.
  RecordingVtxInd device;
  s.draw(TRANSPARENT, GREEN, 1);
  s.draw(ORANGE, TRANSPARENT, 1);
  EXPECT_EQ(device.batches, (std::vector<std::string>{"lines 10 0,255,0,255", "lines 26 255,128,0,255"}));
}

TEST(SkeletonDraw, PosedBonesThroughTheirMatricesAndPoints) {
  Skeleton s;
  s.bones.setNum(1);
  s.bones[0].length = 2;
  s.points.setNum(1);
  AnimatedSkeleton pose;
  pose.create(&s, 1, Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0)));
  pose.bones[0].matrix = Matrix(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(5, 0, 0));
  RecordingVtxInd device;
  pose.draw(ORANGE, GREEN);
  EXPECT_EQ(device.batches, (std::vector<std::string>{"lines 26 255,128,0,255", "lines 10 0,255,0,255"}));
  ASSERT_EQ(device.lines.size(), 18u);
  EXPECT_EQ(device.lines[0][0], Vec(5, 0, 2));   // the tip, moved with the bone
  EXPECT_EQ(device.lines[13][0], Vec(0, 0, 0));  // the point where the pose holds it
  // Without a skeleton only the points; transparent colours draw nothing.
  pose.skeleton = nullptr;
  pose.draw(ORANGE, TRANSPARENT);
  pose.draw(TRANSPARENT, TRANSPARENT);
  EXPECT_EQ(device.batches.size(), 2u);
}
