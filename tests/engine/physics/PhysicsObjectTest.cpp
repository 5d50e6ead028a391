/*
 * Checks the life of the global physics object and how it divides frame time into steps. Creation
 * must be repeatable without effect, and deletion must give back all backend allocations so that a
 * fresh creation can follow. The stepping tests start a simulation, read the scheduled steps while
 * it is running, then stop it and look at the results. State such as the accumulated time lives in
 * the one global object, so tests reset it before they rely on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/backend/Material.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

TEST(PhysicsObject, CreateWithoutLibrariesIsIdempotentAndDelReleasesEverything) {
  {
    PhysicsWorld world;
    ASSERT_TRUE(Physics.created());
    EXPECT_GT(Physx.allocations(), 0);
    Backend::Scene *scene = Physx.scene;
    Physics.create(u"no such folder/", 0, 0);  // a second create changes nothing
    EXPECT_TRUE(Physics.createTry(u"no such folder/", 1, 0));
    EXPECT_EQ(Physics.mode, 0);
    EXPECT_EQ(Physx.scene, scene);
    EXPECT_EQ(Physics.steps_per_second, 60);
    EXPECT_FLOAT_EQ(Physics.shape_offset, 0.005f);
    EXPECT_EQ(Physics.gravity().y, -9.8f);
    // Groups 29 and 31 ignore each other from the start, so each mask lacks the other's bit. Group
    // 32 has no bit in the mask and gives 0.
    EXPECT_EQ(Physics.collisionMask(29), ~(1u << 31));
    EXPECT_EQ(Physics.collisionMask(31), ~(1u << 29));
    EXPECT_EQ(Physics.collisionMask(3), 0xFFFFFFFFu);
    EXPECT_EQ(Physics.collisionMask(32), 0u);
    EXPECT_EQ(Physics.collisionMask(256 + 3), 0xFFFFFFFFu);  // taken as a byte
    // 40 is no valid group, so the call leaves group 3's mask whole. The valid pair below changes
    // both masks, and passing false restores them.
    Physics.ignore(3, 40);
    EXPECT_EQ(Physics.collisionMask(3), 0xFFFFFFFFu);
    Physics.ignore(3, 4);
    EXPECT_EQ(Physics.collisionMask(3), ~(1u << 4));
    EXPECT_EQ(Physics.collisionMask(4), ~(1u << 3));
    Physics.ignore(3, 4, false);
    EXPECT_EQ(Physics.collisionMask(3), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(Physics.mtrl_default.bounciness(), 0.3f);
    EXPECT_FLOAT_EQ(Physics.mtrl_default.frictionStatic(), 1.2f);
    EXPECT_FLOAT_EQ(Physics.mtrl_extra[0].frictionDynamic(), 2.5f);
    EXPECT_EQ(Physics.mtrl_extra[0].bouncinessMode(), 1);
    EXPECT_EQ(Physics.mtrl_extra[1].frictionMode(), 3);
    EXPECT_FLOAT_EQ(Physics.mtrl_extra[1].frictionStatic(), 12);
    // The ball is still in the scene when the world ends, so the allocation count below covers
    // actors too.
    PhysicsWorld::Ball(0.5f, Vec(0, 3, 0));
    EXPECT_EQ(Physics.actors(), 1);
  }
  EXPECT_FALSE(Physics.created());
  EXPECT_EQ(Physx.allocations(), 0);
  EXPECT_EQ(Physics.actors(), 0);
  Physics.gravity(Vec(1, 2, 3));  // no scene: nothing
  EXPECT_EQ(Physics.gravity().y, 0);
  // Created again after del: everything is made afresh.
  PhysicsWorld again(1);
  EXPECT_FLOAT_EQ(Physics.mtrl_extra[0].frictionStatic(), 0);
  EXPECT_EQ(Physics.mtrl_extra[0].frictionMode(), 1);
  EXPECT_NE(Physics.mtrl_default.backend(), nullptr);
}

TEST(PhysicsObject, SteppingTable) {
  PhysicsWorld world;
  struct Case {
    const char *name;
    int timestep_mode;
    float dt;
    bool simulated;
    int steps;
    float step_dt, accumulated;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // At 60 steps a second, 0.04 s holds 2.4 steps: two run and 0.04 - 2/60 s stays accumulated. 0.5
  // s would need 30, so the count stops at 16 and each step grows to 0.5 / 16 = 0.03125 s. In
  // variable mode 2.4 rounds to two steps of 0.02 s, and 0.001 s still gets one step.
  const Case cases[] = {
      {"two fixed steps", 0, 0.04f, true, 2, 1.0f / 60, 0.04f - 2.0f / 60},
      {"sixteen longer steps", 0, 0.5f, true, 16, 0.03125f, 0},
      {"zero", 0, 0, false, 0, 0, 0},
      {"negative", 0, -1, false, 0, 0, 0},
      {"not a number", 0, nan, false, 0, 0, 0},
      {"infinite", 0, inf, false, 0, 0, 0},
      {"below the least step time", 0, 3e-5f, false, 0, 0, 3e-5f},
      {"variable one step", 1, 0.001f, true, 1, 0.001f, 0},
      {"variable rounds", 1, 0.04f, true, 2, 0.02f, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Time left over from one case would otherwise be added to the next.
    Physics.accumulated = 0;
    Physics.step_dt = 0;
    Physics.timestepMode(c.timestep_mode);
    Physics.startSimulation(c.dt);
    // Must be read before the stop, which finishes the steps. One step is already running after
    // the start, hence the + 1 to those left.
    int steps = Physics.state == 2 && Physics.stepping ? Physics.steps_left + 1 : 0;
    Physics.stopSimulation();
    EXPECT_EQ(Physics.simulated, c.simulated);
    EXPECT_EQ(steps, c.steps);
    if (c.steps) {
      EXPECT_NEAR(Physics.step_dt, c.step_dt, 1e-6f);
    }
    EXPECT_NEAR(Physics.accumulated, c.accumulated, 1e-6f);
    EXPECT_EQ(Physics.state, 0);
  }
  Physics.timestepMode(7);
  EXPECT_EQ(Physics.timestep_mode, 1);
  Physics.precision(0);  // the refresh rate is not known: 60
  EXPECT_EQ(Physics.steps_per_second, 60);
  Physics.precision(-5);
  EXPECT_EQ(Physics.precision_requested, 0);
  EXPECT_EQ(Physics.steps_per_second, 60);
  Physics.precision(120);
  EXPECT_EQ(Physics.precision_requested, 120);
  EXPECT_FLOAT_EQ(Physics.step_time, 1.0f / 120);
}

TEST(PhysicsObject, SimulateStepsRunsTheScheduledStepsBeforeTheStop) {
  PhysicsWorld world;
  Backend::RigidActor *ball = PhysicsWorld::Ball(0.5f, Vec(0, 10, 0));
  Physics.accumulated = 0;
  int frames = Physics.simulated_frames;
  // The extra 0.001 s keeps rounding from losing the fourth step. One runs at once, which leaves
  // three.
  Physics.startSimulation(4.0f / 60 + 0.001f);
  EXPECT_EQ(Physics.steps_left, 3);
  // Two calls more than there are steps left, so the count must stay at 0 instead of going below
  // it.
  for (int i = 0; i < 5; i++) Physics.simulateSteps();
  EXPECT_EQ(Physics.steps_left, 0);
  Physics.stopSimulation();
  EXPECT_TRUE(Physics.simulated);
  EXPECT_EQ(Physics.simulated_frames, frames + 1);
  EXPECT_NEAR(Physics.last_step_time, 4.0f / 60, 1e-6f);
  // Four steps give about -0.653 and the bound is about -0.588, which three steps (-0.49) would
  // not reach.
  EXPECT_LT(ball->linearVelocity().y, -9.8f * 4 / 60 * 0.9f);  // four steps of free fall
}
