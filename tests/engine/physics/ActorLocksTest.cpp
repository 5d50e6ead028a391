// Axis locks (the masked fixed joint against the world) and pair ignoring at work; their
// combinations, ids and bits are in ActorState.EdgeCaseTable.
#include <gtest/gtest.h>

#include "geometry/Ball.h"
#include "physics/Actor.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

// A locked axis holds under a side force for a second while the free ones move; a teleported
// locked actor is pulled back; a locked rotation holds against a torque.
TEST(ActorLocks, LockedAxesHold) {
  PhysicsWorld world;
  Actor a;
  a.create(Ball(0.5f, Vec(0, 5, 0)), 1);
  a.gravity(false);
  a.lockPosX(true).lockRot(true);
  for (int i = 0; i < 60; i++) {
    a.addForce(Vec(10, 0, 10));
    PhysicsWorld::Run(1);
  }
  EXPECT_LT(std::fabs(a.pos().x), 1e-3f);
  EXPECT_GT(a.pos().z, 1);
  a.pos(Vec(2, a.pos().y, a.pos().z));
  PhysicsWorld::Run(60);
  EXPECT_LT(std::fabs(a.pos().x), 1e-2f);

  a.addTorque(Vec(0, 100, 0));
  PhysicsWorld::Run(30);
  Matrix3 o = a.orn();
  EXPECT_NEAR(o.x.x, 1, 1e-3f);
  EXPECT_NEAR(o.z.z, 1, 1e-3f);
}

// Ignored actors pass through each other until ignore(false), after which the pair collides
// again. The ids and bits behind it are in ActorState.EdgeCaseTable.
TEST(ActorLocks, IgnoredActorsPassThrough) {
  PhysicsWorld world;
  Actor a, b;
  a.create(Ball(0.5f, Vec(0, 0, 0)), 1);
  b.create(Ball(0.5f, Vec(3, 0, 0)), 1);
  a.gravity(false);
  b.gravity(false);
  a.ignore(b, true);
  a.vel(Vec(6, 0, 0));
  PhysicsWorld::Run(60);
  EXPECT_GT(a.pos().x, 4);  // through b
  EXPECT_NEAR(b.pos().x, 3, 1e-4f);

  a.ignore(b, false);
  a.pos(Vec(0, 0, 0)).vel(Vec(6, 0, 0));
  PhysicsWorld::Run(60);
  EXPECT_LT(a.pos().x, b.pos().x - 0.9f);  // b pushed ahead
  EXPECT_GT(b.pos().x, 3.1f);
}
