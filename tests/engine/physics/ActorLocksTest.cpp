// Axis locks (the masked fixed joint against the world) and pair ignoring.
#include <gtest/gtest.h>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "physics/Actor.h"
#include "physics/Physx.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

// Lock combinations: one axis on then off leaves no joint; all three then x off keeps y and z.
TEST(ActorLocks, Combinations) {
  PhysicsWorld world;
  Actor a;
  a.create(Ball(0.5f, Vec(0, 0, 0)), 1);
  a.lockPosY(true);
  EXPECT_TRUE(a.lock_joint.created());
  EXPECT_TRUE(a.lockPosY());
  EXPECT_TRUE(a.lockPos());
  EXPECT_FALSE(a.lockPosX());
  a.lockPosY(false);
  EXPECT_FALSE(a.lock_joint.created());
  EXPECT_FALSE(a.lockPos());

  a.lockPos(true).lockPosX(false);
  EXPECT_FALSE(a.lockPosX());
  EXPECT_TRUE(a.lockPosY());
  EXPECT_TRUE(a.lockPosZ());
  EXPECT_TRUE(a.lockPos());
  EXPECT_FALSE(a.lockRot());
  a.lockRot(true);
  EXPECT_TRUE(a.lockRot());
  a.del();
  EXPECT_FALSE(a.lock_joint.created());

  Actor fixed;
  fixed.create(Box(Vec(0, 0, 0), Vec(1, 1, 1)), 0);
  fixed.lockPos(true);
  EXPECT_FALSE(fixed.lock_joint.created());
}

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

// Ignoring hands out ids 1 and 2 and marks the pair both ways; un-ignoring clears the bits and
// keeps the ids; del gives an id back. Ignored actors pass through each other.
TEST(ActorLocks, IgnoredPairs) {
  PhysicsWorld world;
  Actor a, b;
  a.create(Ball(0.5f, Vec(0, 0, 0)), 1);
  b.create(Ball(0.5f, Vec(3, 0, 0)), 1);
  a.gravity(false);
  b.gravity(false);
  a.ignore(b, true);
  EXPECT_EQ(a.ignore_id, 1);
  EXPECT_EQ(b.ignore_id, 2);
  EXPECT_TRUE(a.ignored(b));
  EXPECT_TRUE(Physx.ignored(1, 2));
  EXPECT_TRUE(Physx.ignored(2, 1));
  EXPECT_EQ(a.actor->filter().word1, 1u);

  a.vel(Vec(6, 0, 0));
  PhysicsWorld::Run(60);
  EXPECT_GT(a.pos().x, 4);  // through b
  EXPECT_NEAR(b.pos().x, 3, 1e-4f);

  a.ignore(b, false);
  EXPECT_FALSE(a.ignored(b));
  EXPECT_FALSE(Physx.ignored(1, 2));
  EXPECT_EQ(a.ignore_id, 1);
  a.pos(Vec(0, 0, 0)).vel(Vec(6, 0, 0));
  PhysicsWorld::Run(60);
  EXPECT_LT(a.pos().x, b.pos().x - 0.9f);  // b pushed ahead
  EXPECT_GT(b.pos().x, 3.1f);

  a.ignore(b, true);
  b.del();
  EXPECT_FALSE(Physx.ignored(1, 2));
  Actor c;
  c.create(Ball(0.5f, Vec(9, 0, 0)), 1);
  c.ignore(a, true);
  EXPECT_EQ(c.ignore_id, 2);  // b's id came back
}
