#include "animation/AnimatedSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "animation/AnimationCache.h"
#include "animation/SkelAnim.h"
#include "animation/SkeletonCache.h"
#include "engine/animation/SkeletonSupport.h"
#include "graphics/ObjectMatrices.h"
#include "math/Constants.h"
#include "memory/Memt.h"
#include "string/Str.h"
#include "support/BuiltData.h"
#include "support/ExactText.h"
#include "support/SafeSave.h"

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

namespace {
const Matrix Identity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));
const Orient AlongZ(Vec(0, 0, 1), Vec(0, 1, 0)), AlongX(Vec(1, 0, 0), Vec(0, 1, 0));

// Upper arm from the origin along x, forearm from (1, 0, 0) along x, a point at the hand
// (2, 0, 0) on the forearm.
Skeleton Arm() {
  Skeleton s = XNTest::TestSkeleton({{"upper", -1, Vec(0, 0, 0), Vec(1, 0, 0), 1}, {"fore", 0, Vec(1, 0, 0), Vec(1, 0, 0), 1}});
  s.sortBones();
  s.points.setNum(1);
  s.points[0].setName("hand");
  s.points[0].bone = 1;
  s.points[0].pos = Vec(2, 0, 0);
  s.points[0].dir = Vec(1, 0, 0);
  s.points[0].perp = Vec(0, 1, 0);
  return s;
}
// One key per given bone at time 0: an orientation, a position and a scale offset.
Animation Pose(const std::vector<std::pair<const char *, Orient>> &orns, const Vec &pos = Vec(0, 0, 0), const Vec &scale = Vec(0, 0, 0)) {
  Animation a;
  for (const auto &[name, orn] : orns) {
    AnimKeys &k = a.getBone(name).keys;
    k.orns.setNum(1);
    k.orns[0] = {0, orn};
    if (pos != Vec(0, 0, 0)) {
      k.poss.setNum(1);
      k.poss[0] = {0, pos};
    }
    if (scale != Vec(0, 0, 0)) {
      k.scales.setNum(1);
      k.scales[0] = {0, scale};
    }
  }
  return a;
}
void ExpectNear(const Vec &a, const Vec &b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}
bool SameMatrix(const Matrix &a, const Matrix &b) { return std::memcmp(&a, &b, sizeof(Matrix)) == 0; }
}  // namespace

TEST(AnimatedSkeleton, TwoBoneArmReachesTheComputedPoint) {
  // The upper arm turns 90 degrees about z; the forearm bends 90 degrees further (its key is in
  // the upper arm's bind space, whose z axis is the bone's direction).
  Skeleton s = Arm();
  Animation a = Pose({{"upper", Orient(Vec(0, 1, 0), Vec(-1, 0, 0))}, {"fore", Orient(Vec(0, 1, 0), Vec(0, 0, -1))}});
  SkelAnim bind(s, a);
  AnimatedSkeleton p;
  const Matrix body(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(10, 0, 0));
  p.create(&s, 1, body);
  p.clear();
  p.animate(bind, 0, 1);
  p.updateMatrix(body);
  ExpectNear(Vec(1, 0, 0) * p.bones[0].matrix, Vec(10, 1, 0));  // the elbow
  ExpectNear(Vec(2, 0, 0) * p.bones[1].matrix, Vec(9, 1, 0));   // the hand
  ExpectNear(p.points[0].pos, Vec(9, 1, 0));
  ExpectNear(p.points[0].dir, Vec(-1, 0, 0));
  ExpectNear(p.root.matrix.pos, Vec(10, 0, 0));
  // The skeleton scale scales about the body's origin.
  p.create(&s, 2, body);
  p.animate(bind, 0, 1);
  p.updateMatrix(body);
  ExpectNear(p.points[0].pos, Vec(8, 2, 0));
}

TEST(AnimatedSkeleton, BlendWeights) {
  Skeleton s = Arm();
  Animation a = Pose({{"upper", AlongZ}}, Vec(1, 2, 3), Vec(0.5f, 0, 0)), b = Pose({{"upper", AlongX}}, Vec(3, 2, 1), Vec(0, 1, 0));
  SkelAnim bind_a(s, a), bind_b(s, b);
  AnimatedSkeleton p;
  p.create(&s, 1, Identity);
  // A weight of 3.5e-5 or less changes nothing.
  p.animate(bind_a, 0, 3.5e-5f);
  p.animate(bind_a, 0, -1);
  EXPECT_EQ(p.bones[0].orn.dir, Vec(0, 0, 0));
  EXPECT_EQ(p.bones[0].pos, Vec(0, 0, 0));
  // Two at 0.5 each: the weighted sum, normalised into the matrix.
  p.animate(bind_a, 0, 0.5f);
  p.animate(bind_b, 0, 0.5f);
  EXPECT_EQ(p.bones[0].orn.dir, Vec(0.5f, 0, 0.5f));
  EXPECT_EQ(p.bones[0].orn.perp, Vec(0, 1, 0));
  EXPECT_EQ(p.bones[0].pos, Vec(2, 2, 2));
  EXPECT_EQ(p.bones[0].scale, Vec(0.25f, 0.5f, 0));
  p.bones[0].scale = Vec(0, 0, 0);
  p.bones[0].pos = Vec(0, 0, 0);
  p.updateMatrix(Identity);
  // The bind direction (1, 0, 0) turns to the normalised sum of (0, 0, 1) and (1, 0, 0).
  ExpectNear(Vec(1, 0, 0) * p.bones[0].matrix, Vec(std::sqrt(0.5f), 0, std::sqrt(0.5f)));
  // Replace with weight 1: the record becomes the sample.
  p.animate(bind_b, 0, 1, true);
  EXPECT_EQ(p.bones[0].orn, AlongX);
  EXPECT_EQ(p.bones[0].pos, Vec(3, 2, 1));
  EXPECT_EQ(p.bones[0].scale, Vec(0, 1, 0));
  // Replace with weight 0.25 fades the record by 0.75 first.
  p.animate(bind_a, 0, 0.25f, true);
  EXPECT_EQ(p.bones[0].pos, Vec(2.5f, 2, 1.5f));
  // Clearing by a fraction fades, fully ends manual and world transforms.
  p.clear(0.5f);
  EXPECT_EQ(p.bones[0].pos, Vec(1.25f, 1, 0.75f));
  p.clear(0);
  EXPECT_EQ(p.bones[0].pos, Vec(1.25f, 1, 0.75f));
  p.clear(1);
  EXPECT_EQ(p.bones[0].pos, Vec(0, 0, 0));
  // By motion: the weight through SmoothCube (0.5 stays 0.5).
  p.animate(AnimMotion{0, 0.5f, &bind_a});
  EXPECT_EQ(p.bones[0].pos, Vec(0.5f, 1, 1.5f));
}

TEST(AnimatedSkeleton, UnanimatedAndDisabledBonesTakeTheParentsMatrix) {
  Skeleton s = Arm();
  Animation a = Pose({{"upper", Orient(Vec(0, 1, 0), Vec(-1, 0, 0))}, {"fore", AlongX}}, Vec(0, 0, 1));
  SkelAnim bind(s, a);
  AnimatedSkeleton p;
  p.create(&s, 1, Identity);
  p.disable(1, true);
  p.disable(7, true);  // ignored
  p.animate(bind, 0, 1);
  EXPECT_EQ(p.bones[1].orn.dir, Vec(0, 0, 0));  // a disabled bone is not animated
  p.bones[1].orn = AlongX;                       // and ignores what its record holds
  p.updateMatrix(Identity);
  EXPECT_TRUE(SameMatrix(p.bones[1].matrix, p.bones[0].matrix));
  p.disable(1, false);
  p.bones[1].clear();
  p.updateMatrix(Identity);
  EXPECT_TRUE(SameMatrix(p.bones[1].matrix, p.bones[0].matrix));
  // disableChildren reaches the descendants once per change.
  p.disableChildren(0, true);
  EXPECT_TRUE(p.bones[1].disabled);
  EXPECT_FALSE(p.bones[0].disabled);
  p.bones[1].disabled = false;
  p.disableChildren(0, true);  // unchanged: nothing done
  EXPECT_FALSE(p.bones[1].disabled);
}

TEST(AnimatedSkeleton, ForcedAndWorldSpaceMatrices) {
  Skeleton s = Arm();
  AnimatedSkeleton p;
  p.create(&s, 1, Identity);
  p.updateMatrix(Identity);
  ExpectNear(p.points[0].pos, Vec(2, 0, 0));
  // A forced matrix on the upper arm moves the forearm and the hand.
  const Matrix lifted(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 5));
  p.forceMatrix(0, lifted, true);
  EXPECT_TRUE(SameMatrix(p.bones[0].matrix, lifted));
  ExpectNear(p.bones[1].matrix.pos, Vec(0, 0, 5));
  ExpectNear(p.points[0].pos, Vec(2, 0, 5));
  p.forceMatrix(9, lifted, true);  // ignored
  p.clear();
  EXPECT_FALSE(p.bones[0].manual);

  // Two world-space turns of 90 degrees about z about the forearm's start compose to 180.
  p.updateMatrix(Identity);
  Matrix3 quarter;
  quarter.setRotateZ(PI_2);
  p.transformInWorldSpace(1, quarter);
  p.transformInWorldSpace(1, quarter, true);
  ExpectNear(Vec(2, 0, 0) * p.bones[1].matrix, Vec(0, 0, 0));
  ExpectNear(p.points[0].pos, Vec(0, 0, 0));
  p.clear();
  p.updateMatrix(Identity);
  ExpectNear(p.points[0].pos, Vec(2, 0, 0));
  // The parent chain alone.
  p.forceMatrix(0, lifted);
  p.updateMatrixParents(Identity, 1);
  ExpectNear(p.bones[1].matrix.pos, Vec(0, 0, 5));
  ExpectNear(p.points[0].pos, Vec(2, 0, 0));  // points stay
}

TEST(AnimatedSkeleton, ThreeHundredBonesFillTheSlotsAndBindModulo256) {
  Skeleton s;
  s.bones.setNum(300);
  AnimatedSkeleton p;
  p.create(&s, 1, Identity);
  p.updateMatrix(Identity);
  for (Int i = 0; i < 300; i++) p.bones[i].matrix.pos = Vec(Flt(i), 0, 0);
  p.setMatrix();
  EXPECT_EQ(ObjMatrixNum, 256);
  EXPECT_EQ(ObjMatrixes[255].row[0].w, 254.0f);
  EXPECT_EQ(ObjMatrixes[1].row[0].w, 0.0f);
  SetOneMatrix(Identity);

  // Animation bone 256 drives the skeleton bone of binding entry 0.
  s.bones[3].setName("three");
  Animation a;
  a.bones.setNum(257);
  a.bones[0].set("three");
  a.bones[256].keys.poss.setNum(1);
  a.bones[256].keys.poss[0] = {0, Vec(0, 7, 0)};
  SkelAnim bind(s, a);
  p.clear();
  p.animate(bind, 0, 1);
  EXPECT_EQ(p.bones[3].pos, Vec(0, 7, 0));
  EXPECT_EQ(p.bones[255].pos, Vec(0, 0, 0));  // unbound bones drive nothing
}

TEST(AnimatedSkeleton, AnimationsByNameThroughTheBindings) {
  XNTest::TempFolder folder;
  Skeleton s = Arm();
  Animation a = Pose({{"fore", AlongX}}, Vec(1, 0, 0));
  a.keys.poss.setNum(1);
  a.keys.poss[0] = {0, Vec(0, 0, 4)};
  ASSERT_TRUE(a.save(XNTest::Name(folder / "reach.anim")));
  XNTest::BuiltData data(folder.path);
  AnimatedSkeleton p;
  p.create(&s, 1, Identity);
  p.animate(Str(u"reach.anim"), 0, 1);
  EXPECT_EQ(p.bones[1].pos, Vec(1, 0, 0));
  EXPECT_EQ(p.root.pos, Vec(0, 0, 4));
  EXPECT_EQ(p.findSkelAnim(Str(u"reach.anim")), p.getSkelAnim(Str(u"REACH.anim")));
  EXPECT_EQ(p.getSkelAnim(Str()), nullptr);
  p.animate(Str(), 0, 1);
  // Without a skeleton only the root, from the "Animation" cache.
  AnimatedSkeleton root_only;
  root_only.create(nullptr, 1, Identity);
  root_only.animate(Str(u"reach.anim"), 0, 0.5f);
  EXPECT_EQ(root_only.root.pos, Vec(0, 0, 2));
  EXPECT_EQ(root_only.findSkelAnim(Str(u"reach.anim")), nullptr);
  EXPECT_EQ(root_only.findBoneI("fore"), -1);
  EXPECT_EQ(p.findBoneI("FORE"), 1);
  EXPECT_EQ(p.findBone("fore"), &p.bones[1]);
  EXPECT_EQ(p.getPoint("hand"), &p.points[0]);
  s.skelAnims.del();
  Animations.del();
}

TEST(AnimatedSkeletonDeathTest, MissingNamesStopWithTheSkeletonsCacheName) {
  XNTest::TempFolder folder;
  ASSERT_TRUE(Arm().save(XNTest::Name(folder / "arm.skel")));
  XNTest::BuiltData data(folder.path);
  AnimatedSkeleton p;
  p.create(Skeletons.require(u"arm.skel"), 1, Identity);
  EXPECT_EQ(p.getBoneI("Fore"), 1);
  EXPECT_EXIT(p.getBoneI("leg"), testing::ExitedWithCode(255), XNTest::ExactLine("Bone \"leg\" not found in skeleton \"arm.skel\"."));
  EXPECT_EXIT(p.getPoint("foot"), testing::ExitedWithCode(255), XNTest::ExactLine("Point \"foot\" not found in skeleton \"arm.skel\"."));
  EXPECT_EXIT(p.getSkelAnim(Str(u"run.anim")), testing::ExitedWithCode(255),
              XNTest::ExactLine("SkelAnim \"run.anim\" not found in skeleton \"arm.skel\"."));
  Skeletons.del();
}
