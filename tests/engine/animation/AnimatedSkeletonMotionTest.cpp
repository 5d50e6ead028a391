#include <gtest/gtest.h>

#include <vector>

#include "animation/AnimatedSkeleton.h"
#include "animation/PhysicsStep.h"
#include "animation/SkeletonCache.h"
#include "engine/animation/SkeletonSupport.h"
#include "file/File.h"
#include "graphics/Camera.h"
#include "graphics/ObjectMatrices.h"
#include "graphics/Renderer.h"
#include "math/Matrix.h"
#include "platform/UID.h"
#include "services/Time.h"
#include "support/BuiltData.h"
#include "support/SafeSave.h"
#include "support/VecClose.h"

using namespace XN;
using namespace XNTest;

namespace {
const Matrix MotionIdentity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(0, 0, 0));

Matrix MovedTo(const Vec &pos) {
  Matrix m = MotionIdentity;
  m.pos = pos;
  return m;
}

// A body-part bone along z with a child that is not a body part; frames of 1/60 s.
struct MotionFixture : ::testing::Test {
  Skeleton skel = TestSkeleton({{"body", -1, Vec(0, 0, 0), Vec(0, 0, 1), 1, BONE_BODY_PART}, {"tail", 0, Vec(0, 0, 1), Vec(0, 0, 1), 1}});
  AnimatedSkeleton pose;
  Dbl savedDelta = Time.delta;

  void SetUp() override {
    Time.delta = 1.0 / 60;
    pose.create(&skel, 1, MotionIdentity);
    pose.updateMatrix(MotionIdentity);
  }
  void TearDown() override { Time.delta = savedDelta; }
};

// Physics that exists, with a step that advanced or not.
struct FakePhysicsStep : PhysicsStepCalls {
  Bool advanced = false;
  Flt step = 0.5f;
  FakePhysicsStep() { PhysicsStep.use(this); }
  ~FakePhysicsStep() { PhysicsStep.use(nullptr); }
  Bool created() override { return true; }
  Bool simulated() override { return advanced; }
  Flt lastStepTime() override { return step; }
};
}  // namespace

TEST_F(MotionFixture, VelocitiesFromTheMotionOfTheCentres) {
  pose.updateVelocities();
  EXPECT_EQ(pose.root.vel, Vec(0, 0, 0));
  EXPECT_EQ(pose.bones[0].vel, Vec(0, 0, 0));
  EXPECT_EQ(pose.bones[1].center, Vec(0, 0, 1.5f));
  // One unit in 1/60 s.
  pose.updateMatrix(MovedTo(Vec(1, 0, 0)));
  pose.updateVelocities();
  ExpectVecClose(pose.root.vel, Vec(60, 0, 0), "root", 1e-3f);
  ExpectVecClose(pose.bones[1].vel, Vec(60, 0, 0), "bone", 1e-3f);
  // move is no motion, offset of the same distance is.
  pose.move(Vec(1, 0, 0));
  pose.updateVelocities();
  ExpectVecClose(pose.root.vel, Vec(0, 0, 0), "moved", 1e-3f);
  ExpectVecClose(pose.bones[0].vel, Vec(0, 0, 0), "moved bone", 1e-3f);
  pose.offset(Vec(1, 0, 0));
  pose.updateVelocities();
  ExpectVecClose(pose.root.vel, Vec(60, 0, 0), "offset", 1e-3f);
  ExpectVecClose(pose.bones[1].vel, Vec(60, 0, 0), "offset bone", 1e-3f);
}

TEST_F(MotionFixture, BodyPartsOnlyAndTheFurTarget) {
  pose.furRetain = 0;  // the fur reaches its target at once
  pose.updateVelocities();
  // The tail alone moves up; with body_parts_only it reports its parent's motion exactly.
  pose.updateMatrix(MovedTo(Vec(1, 0, 0)));
  pose.bones[1].matrix.pos += Vec(0, 1, 0);
  pose.updateVelocities(false, true);
  EXPECT_EQ(pose.bones[1].vel, pose.bones[0].vel);
  EXPECT_EQ(pose.bones[1].center, pose.bones[0].center);
  EXPECT_EQ(pose.bones[1].furVel, pose.bones[0].furVel);
  // The target (-45, -1, 0) is shortened to 0.92 along itself.
  const Vec target = pose.root.vel * -0.75f + Vec(0, -1, 0);
  EXPECT_NEAR(pose.root.furVel.length(), 0.92f, 1e-5f);
  ExpectVecClose(pose.root.furVel, target * (0.92f / target.length()), "fur", 1e-5f);
  // A slow motion stays under the limit: the target itself.
  pose.updateMatrix(MovedTo(Vec(1.001f, 0, 0)));
  pose.updateVelocities();
  ExpectVecClose(pose.root.furVel, Vec(-0.045f, -1, 0) * 0.92f / Vec(-0.045f, -1, 0).length(), "slow", 1e-3f);
}

TEST_F(MotionFixture, PhysicsStepRate) {
  FakePhysicsStep physics;
  pose.updateVelocities(true);
  pose.updateMatrix(MovedTo(Vec(1, 0, 0)));
  pose.updateVelocities(true);  // physics did not advance: nothing changes
  EXPECT_EQ(pose.root.vel, Vec(0, 0, 0));
  EXPECT_EQ(pose.root.center, Vec(0, 0, 0));
  physics.advanced = true;
  pose.updateVelocities(true);  // one unit over a step of 0.5 s
  ExpectVecClose(pose.root.vel, Vec(2, 0, 0), "physics", 1e-5f);
  pose.updateMatrix(MovedTo(Vec(3, 0, 0)));
  physics.advanced = false;
  pose.updateVelocities(true);
  ExpectVecClose(pose.root.vel, Vec(2, 0, 0), "kept", 1e-5f);
}

TEST(AnimatedSkeletonState, SavedStateRoundTripsAndRefusesBadData) {
  AnimatedSkeleton s;
  s.create(nullptr, 2, Matrix(Vec(1, 0, 0), Vec(0, 0, 1), Vec(0, -1, 0), Vec(4, 5, 6)));
  s.furRetain = 0.5f;
  s.furGravity = -2;
  s.furVelFactor = 0.25f;
  File f;
  f.writeMem();
  ASSERT_TRUE(s.save(f));
  ASSERT_EQ(f.size(), 53 + 1 + 12);  // the block, the empty reference, the fur settings
  f.pos(0);
  std::vector<Byte> bytes(size_t(f.size()));
  f.get(bytes.data(), Int(bytes.size()));
  EXPECT_EQ(bytes[0], 0);   // version
  EXPECT_EQ(bytes[53], 0);  // no skeleton
  AnimatedSkeleton back;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(back.load(in));
  EXPECT_EQ(back.skeleton, nullptr);
  EXPECT_EQ(back.bones.elms(), 0);
  EXPECT_EQ(back.scale, 2);
  EXPECT_EQ(back.root.matrix.y, Vec(0, 0, 2));
  EXPECT_EQ(back.root.matrix.pos, Vec(4, 5, 6));
  EXPECT_EQ(back.furRetain, 0.5f);
  EXPECT_EQ(back.furGravity, -2);
  EXPECT_EQ(back.furVelFactor, 0.25f);
  // A skeleton outside the "Skeleton" cache is saved as no skeleton.
  Skeleton loose = TestSkeleton({{"a", -1}});
  s.create(&loose, 1, MotionIdentity);
  File g;
  g.writeMem();
  ASSERT_TRUE(s.save(g));
  EXPECT_EQ(g.size(), 66);
  // Version 1 and every cut: false and empty.
  std::vector<Byte> v1 = bytes;
  v1[0] = 1;
  std::vector<std::vector<Byte>> bad = {v1};
  for (size_t n = 0; n < bytes.size(); n++) bad.emplace_back(bytes.begin(), bytes.begin() + Long(n));
  for (const auto &b : bad) {
    back.create(&loose, 1, MotionIdentity);
    File cut(b.data(), Int(b.size()));
    EXPECT_FALSE(back.load(cut)) << b.size();
    EXPECT_EQ(back.skeleton, nullptr) << b.size();
    EXPECT_EQ(back.bones.elms(), 0) << b.size();
  }
}

TEST_F(MotionFixture, VelocitiesReachTheObjectSlots) {
  pose.root.matrix = Matrix(Vec(0, 0, -2), Vec(0, 2, 0), Vec(2, 0, 0), Vec(1, 2, 3));
  pose.root.furVel = Vec(1, 0, 0);
  pose.bones[1].furVel = Vec(0, 4, 0);
  pose.setFurVel();
  // In the matrix's axes, divided by its scale 2.
  ExpectVecClose(ObjVelocities[0], Vec(0, 0, 1), "root fur");
  ExpectVecClose(ObjVelocities[2], Vec(0, 4, 0), "bone fur");
  // While the renderer draws velocities, setMatrix hands them over in view space.
  const RENDER_MODE mode = Renderer.mode;
  pose.bones[0].vel = Vec(5, 0, 0);
  Renderer.mode = RM_SOLID;
  pose.setMatrix();
  Renderer.mode = mode;
  ExpectVecClose(ObjVelocities[1], (Vec(5, 0, 0) - ActiveCamera.vel) * static_cast<const Matrix3 &>(ViewMatrix), "bone velocity");
  SetOneMatrix(MotionIdentity);
}

TEST(AnimatedSkeletonState, SkeletonByItsIdentifierThroughTheCache) {
  XNTest::TempFolder folder;
  UID id;
  id.randomize().b[15] |= 1;  // all 16 bytes stored
  Char name[UID::FileNameLength + 1];
  id.fileName(name);
  Skeleton arm = TestSkeleton({{"upper", -1}, {"fore", 0}});
  arm.sortBones();
  std::string file(name, name + UID::FileNameLength);
  ASSERT_TRUE(arm.save(XNTest::Name(folder / file)));
  XNTest::BuiltData data(folder.path);
  AnimatedSkeleton s;
  s.create(Skeletons.require(id), 1, MotionIdentity);
  ASSERT_NE(s.skeleton, nullptr);
  File f;
  f.writeMem();
  ASSERT_TRUE(s.save(f));
  EXPECT_EQ(f.size(), 53 + 17 + 12);  // a length byte and the 16 bytes of the identifier
  f.pos(0);
  AnimatedSkeleton back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.skeleton, s.skeleton);
  EXPECT_EQ(back.bones.elms(), 2);
  Skeletons.del();
}
