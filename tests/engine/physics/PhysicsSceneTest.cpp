/*
 * Steps small worlds of balls and boxes and checks where the bodies end up, which callbacks fire,
 * and what ray casts, material combining and pose conversion return. The simulating tests open a
 * PhysicsWorld, place bodies, advance them with Run and then read poses or recorded calls. The
 * contact and trigger callbacks are plain functions, so they write to file-level vectors, which a
 * test clears before the steps it wants to judge. Bad input is checked in child processes, since
 * the error report ends the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "math/Constants.h"
#include "math/Matrix.h"
#include "physics/PhysPose.h"
#include "physics/backend/Material.h"
#include "physics/backend/PoseMath.h"
#include "support/ExactText.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
// The records are copied because the callback gets only a pointer and a count; a count of 0 leaves
// an empty vector, which marks a parted pair.
struct ContactCall {
  ActorInfo a, b;
  std::vector<PhysContact> contacts;
};
std::vector<ContactCall> SceneContacts;
void RecordSceneContact(const ActorInfo &a, const ActorInfo &b, const PhysContact *contacts, Int count) {
  SceneContacts.push_back({a, b, std::vector<PhysContact>(contacts, contacts + count)});
}
std::vector<int> SceneTriggerStates;
void RecordSceneTrigger(const ActorInfo &trigger, const ActorInfo &other, Int state) {
  EXPECT_FALSE(trigger.collision);
  EXPECT_TRUE(other.dynamic);
  SceneTriggerStates.push_back(state);
}

// The highest point a ball dropped onto a floor reaches after its first bounce.
float BounceHeight(float restitution) {
  PhysicsWorld world;
  Backend::Material *m = Backend::Material::Create(0.5f, 0.5f, restitution);
  PhysicsWorld::Floor(Vec(5, 0.5f, 5), Vec(0, -0.5f, 0), 0, m);
  Backend::RigidActor *ball = PhysicsWorld::Ball(0.5f, Vec(0, 3, 0), 0, m);
  float peak = 0;
  bool fell = false;
  for (int i = 0; i < 180; i++) {
    PhysicsWorld::Run(1);
    float y = ball->pose().pos.y;
    // Set at the first upward velocity, so the drop from height 3 does not enter the peak. Heights
    // are of the ball's centre: a ball lying still reads 0.5, its radius.
    if (ball->linearVelocity().y > 0) fell = true;
    if (fell) peak = std::max(peak, y);
  }
  PhysicsWorld::Scene().releaseActor(ball);
  m->release();
  return peak;
}
}  // namespace

TEST(PhysicsScene, BallRestsOnAStaticBox) {
  PhysicsWorld world;
  PhysicsWorld::Floor(Vec(5, 0.5f, 5), Vec(0, 1, 0));  // top at 1.5
  Backend::RigidActor *ball = PhysicsWorld::Ball(0.5f, Vec(0, 4, 0));
  PhysicsWorld::Run(120);
  // Floor top 1.5 plus radius 0.5 puts the resting centre at 2.
  EXPECT_NEAR(ball->pose().pos.y, 2.0f, 0.01f);
  EXPECT_NEAR(ball->pose().pos.x, 0, 0.01f);
}

TEST(PhysicsScene, GroupFilters) {
  PhysicsWorld world;
  PhysicsWorld::Floor(Vec(5, 0.5f, 5), Vec(0, -0.5f, 0), 31);
  // No ignore call precedes this: groups 29 and 31 already pass through each other in a new world,
  // while 30 and 31 collide.
  Backend::RigidActor *through = PhysicsWorld::Ball(0.5f, Vec(0, 2, 0), 29);
  Backend::RigidActor *stays = PhysicsWorld::Ball(0.5f, Vec(3, 2, 0), 30);
  PhysicsWorld::Run(90);
  // The floor spans y from -1 to 0, so a centre below -1 is past its underside.
  EXPECT_LT(through->pose().pos.y, -1);
  EXPECT_NEAR(stays->pose().pos.y, 0.5f, 0.01f);
  // An ignored pair parts at the next step; lifted again, the two collide once more.
  Physics.ignore(30, 31);
  PhysicsWorld::Run(30);
  EXPECT_LT(stays->pose().pos.y, 0);
  Physics.ignore(30, 31, false);
  Backend::RigidActor *again = PhysicsWorld::Ball(0.5f, Vec(-3, 2, 0), 30);
  PhysicsWorld::Run(90);
  EXPECT_NEAR(again->pose().pos.y, 0.5f, 0.01f);
}

TEST(PhysicsScene, ContactReports) {
  PhysicsWorld world;
  Physics.contactCallback(RecordSceneContact);
  PhysicsWorld::Floor(Vec(5, 0.5f, 5), Vec(0, -0.5f, 0), 2);
  Backend::RigidActor *ball = PhysicsWorld::Ball(0.5f, Vec(0, 1, 0), 1);
  SceneContacts.clear();
  PhysicsWorld::Run(60);
  EXPECT_TRUE(SceneContacts.empty());  // not reported without reportContact
  Physics.reportContact(1, 2, true);
  // The ball has had time to settle, so it is put back at height 1 to land again with reporting
  // on.
  ball->pose(Backend::Pose{0, 0, 0, 1, Vec(0, 1, 0)});
  PhysicsWorld::Run(60);
  ASSERT_FALSE(SceneContacts.empty());
  bool pushed = false;
  size_t with_records = 0;
  for (const ContactCall &call : SceneContacts) {
    with_records += !call.contacts.empty();  // a bounce may part the pair for a step: a call without
    ASSERT_LE(call.contacts.size(), size_t(PhysContactsMax));
    // The checks accept either order of the pair: with the floor first the normal points down, and
    // -1 times -1 still passes.
    const bool ball_first = call.a.actor == ball;
    EXPECT_EQ(ball_first ? call.b.group : call.a.group, 2);
    for (const PhysContact &c : call.contacts) {
      EXPECT_NEAR(std::fabs(c.normal.y), 1, 1e-3f);
      EXPECT_GT(c.normal.y * (ball_first ? 1 : -1), 0);  // from the second actor to the first
      if (std::fabs(c.force.y) > 0) pushed = true;
    }
  }
  EXPECT_TRUE(pushed);
  EXPECT_GT(with_records, SceneContacts.size() / 2);
  // A resting ball is held up by about its weight: force is the impulse over the step's length.
  float support = 0;
  // Several contact points may share the load, so the last call's records are summed; 9.8 is the
  // weight of a unit mass.
  for (const PhysContact &c : SceneContacts.back().contacts) support += std::fabs(c.force.y);
  EXPECT_NEAR(support, 9.8f, 1.0f);
  // Lifted off: one call without records, then nothing.
  SceneContacts.clear();
  ball->pose(Backend::Pose{0, 0, 0, 1, Vec(0, 3, 0)});
  PhysicsWorld::Run(2);
  ASSERT_EQ(SceneContacts.size(), 1u);
  EXPECT_TRUE(SceneContacts[0].contacts.empty());
  // A released actor's pair gives no call.
  PhysicsWorld::Run(60);
  // The 60 steps bring the ball back to the floor, so it is touching when released; clearing drops
  // the calls of that landing.
  SceneContacts.clear();
  Physics.lock.enterWrite();
  PhysicsWorld::Scene().releaseActor(ball);
  Physics.lock.leaveWrite();
  PhysicsWorld::Run(2);
  EXPECT_TRUE(SceneContacts.empty());
}

TEST(PhysicsScene, TriggerSequence) {
  PhysicsWorld world;
  Physics.triggerCallback(RecordSceneTrigger);
  PhysicsWorld::Body(Backend::SHAPE_BOX, Vec(2, 0.5f, 2), Vec(0, 0, 0), 0, 5, true);
  // The trigger spans y from -0.5 to 0.5, so with radius 0.25 the ball overlaps it while its
  // centre is between 0.75 and -0.75.
  Backend::RigidActor *ball = PhysicsWorld::Ball(0.25f, Vec(0, 2, 0), 6);
  SceneTriggerStates.clear();
  PhysicsWorld::Run(90);
  EXPECT_LT(ball->pose().pos.y, -2);  // no contact response
  ASSERT_GE(SceneTriggerStates.size(), 3u);
  EXPECT_EQ(SceneTriggerStates.front(), 0);
  EXPECT_EQ(SceneTriggerStates.back(), 2);
  for (size_t i = 1; i + 1 < SceneTriggerStates.size(); i++) EXPECT_EQ(SceneTriggerStates[i], 1);
}

TEST(PhysicsScene, RestitutionAndCombining) {
  float dead = BounceHeight(0), lively = BounceHeight(1);
  EXPECT_LT(dead, 0.6f);
  EXPECT_GT(lively, 2.0f);
  struct Case {
    Byte mode_a, mode_b;
    float expected;
  };
  // For 0.2 and 0.8 the average is 0.5, the minimum 0.2, the product 0.16 and the maximum 0.8, so
  // each result tells which mode was applied.
  const Case cases[] = {
      {Backend::COMBINE_AVERAGE, Backend::COMBINE_AVERAGE, 0.5f},
      {Backend::COMBINE_MIN, Backend::COMBINE_AVERAGE, 0.2f},
      {Backend::COMBINE_MIN, Backend::COMBINE_MULTIPLY, 0.16f},  // the higher mode wins
      {Backend::COMBINE_MAX, Backend::COMBINE_MIN, 0.8f},
  };
  for (const Case &c : cases) EXPECT_FLOAT_EQ(Backend::Combine(0.2f, c.mode_a, 0.8f, c.mode_b), c.expected);
  // The first argument is 0 in both, so the combined friction of 0.8 must come from the second.
  // Each material sets just one mode, which has to win over the other's default.
  Backend::Material *a = Backend::Material::Create(0, 0.2f, 0.2f), *b = Backend::Material::Create(0, 0.8f, 0.8f);
  a->frictionMode(Backend::COMBINE_MAX);
  b->restitutionMode(Backend::COMBINE_MIN);
  EXPECT_FLOAT_EQ(Backend::Material::CombinedFriction(*a, *b), 0.8f);
  EXPECT_FLOAT_EQ(Backend::Material::CombinedRestitution(*a, *b), 0.2f);
  a->release();
  b->release();
}

TEST(PhysicsScene, PoseRoundTrip) {
  Matrix m;
  m.identity();
  m.setRotateY(PI_2);
  m.pos = Vec(1, 2, 3);
  // A quarter turn one way sends this point to (3, 2.5, 4), the other way to (-1, 2.5, 2), so a
  // reversed rotation cannot pass.
  const Vec v(1, 0.5f, -2);
  Vec expected = v * m;
  Backend::Pose pose = MatrixToPose(m);
  Vec moved = Backend::TransformPoint(pose, v);
  EXPECT_NEAR(moved.x, expected.x, 1e-5f);
  EXPECT_NEAR(moved.y, expected.y, 1e-5f);
  EXPECT_NEAR(moved.z, expected.z, 1e-5f);
  Matrix back = PoseToMatrix(pose);
  Vec again = v * back;
  EXPECT_NEAR(again.x, expected.x, 1e-5f);
  EXPECT_NEAR(again.z, expected.z, 1e-5f);
}

TEST(PhysicsScene, RaycastHonoursTheGroupMask) {
  PhysicsWorld world;
  Backend::RigidActor *floor = PhysicsWorld::Floor(Vec(5, 0.5f, 5), Vec(0, -0.5f, 0), 3);
  Backend::RayHit hit;
  // The mask holds one bit per group, here bit 3 for the floor; from y = 5 to the top at 0 the
  // distance is 5.
  ASSERT_TRUE(PhysicsWorld::Scene().raycast(Vec(0, 5, 0), Vec(0, -1, 0), 10, 1u << 3, hit));
  EXPECT_EQ(hit.actor, floor);
  EXPECT_NEAR(hit.dist, 5, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_FALSE(PhysicsWorld::Scene().raycast(Vec(0, 5, 0), Vec(0, -1, 0), 10, ~(1u << 3), hit));
  // With a range of 4 the ray ends at y = 1, short of the floor.
  EXPECT_FALSE(PhysicsWorld::Scene().raycast(Vec(0, 5, 0), Vec(0, -1, 0), 4, 1u << 3, hit));
}

TEST(PhysicsScene, InvalidValuesAreReportedAsErrors) {
  // In this style the child runs the test program afresh instead of continuing from a bare fork,
  // which would lack the worker threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the dispatcher's workers run
  PhysicsWorld world;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EXIT(PhysicsWorld::Ball(nan, Vec(0, 0, 0)), testing::ExitedWithCode(255), XNTest::ExactText("Physx(4): Scene::createActor: a value is not finite"));
  EXPECT_EXIT(PhysicsWorld::Ball(0, Vec(0, 0, 0)), testing::ExitedWithCode(255), XNTest::ExactText("Physx(4): Scene::createActor: degenerate geometry"));
  EXPECT_EXIT(PhysicsWorld::Scene().simulate(nan), testing::ExitedWithCode(255), XNTest::ExactText("Physx(4): Scene::simulate: dt is not valid"));
}
