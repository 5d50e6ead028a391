// Actor state: forces scaled by the last frame's time, what static and kinematic actors ignore,
// the mass floor, group filter words, trigger and collision, continuous collision, material
// density changes, the shape read back, the angular speed limit, gravity and sleeping, kinematic
// targets.
#include <gtest/gtest.h>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "math/MathConstants.h"
#include "math/MatrixRotations.h"
#include "physics/Actor.h"
#include "physics/PhysicsMaterial.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using namespace XNTest;

namespace {
void ExpectNear(const Vec &a, const Vec &b, Flt eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A unit-mass ball at rest, gravity off, undamped.
void FreeBall(Actor &a, Bool kinematic = false) {
  a.create(Ball(0.5f, Vec(0, 0, 0)), 1, nullptr, kinematic);
  a.gravity(false).damping(0).adamping(0).mass(1);
}
}  // namespace

// addForce scaled by last_step_time: 0 changes nothing, 1/60 gives the impulse (0, 0, 1/6);
// static and kinematic actors are unmoved, by a step too; getters of a static actor answer zero.
TEST(ActorState, ForcesFollowTheLastFrameTime) {
  PhysicsWorld world;
  struct Case {
    const char *what;
    Flt step_time;
    Bool kinematic, dynamic;
    Vec vel;
  } cases[] = {
      {"frame of 0 s", 0, false, true, Vec(0, 0, 0)},
      {"frame of 1/60 s", 1.0f / 60, false, true, Vec(0, 0, 1.0f / 6)},
      {"kinematic", 1.0f / 60, true, true, Vec(0, 0, 0)},
      {"static", 1.0f / 60, false, false, Vec(0, 0, 0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Actor a;
    if (c.dynamic) FreeBall(a, c.kinematic);
    else a.create(Ball(0.5f, Vec(0, 0, 0)), 0);
    Physics.last_step_time = c.step_time;
    a.addForce(Vec(0, 0, 10));
    ExpectNear(a.vel(), c.vel, 1e-6f);
    a.addImpulse(Vec(1, 0, 0)).addVel(Vec(0, 1, 0)).addTorque(Vec(0, 0, 60)).addAngVel(Vec(1, 0, 0));
    if (c.kinematic || !c.dynamic) {
      EXPECT_EQ(a.vel(), Vec(0, 0, 0));
      EXPECT_EQ(a.angVel(), Vec(0, 0, 0));
      PhysicsWorld::Run(1);
      EXPECT_EQ(a.pos(), Vec(0, 0, 0));
      EXPECT_EQ(a.orn().x, Vec(1, 0, 0));
    }
    if (!c.dynamic) {
      EXPECT_EQ(a.mass(), 0);
    }
  }
  Physics.last_step_time = 0;
}

// A point impulse turns the body: (point - centre) x impulse over the inertia.
TEST(ActorState, ImpulseAtAPointTurns) {
  PhysicsWorld world;
  Actor a;
  FreeBall(a);
  a.inertia(Vec(1, 1, 1));
  a.addImpulse(Vec(0, 0, 1), Vec(1, 0, 0));
  ExpectNear(a.vel(), Vec(0, 0, 1), 1e-5f);
  ExpectNear(a.angVel(), Vec(0, -1, 0), 1e-5f);
  ExpectNear(a.pointVelW(Vec(1, 0, 0)), Vec(0, 0, 2), 1e-5f);
  EXPECT_NEAR(a.energy(), 0.5f * (1 + 1), 1e-5f);
  a.vel(Vec(0, 0, 0)).angVel(Vec(0, 0, 0));
  a.addVel(Vec(0, 0, 2), Vec(1, 0, 0));  // the impulse mass x 2 there
  ExpectNear(a.angVel(), Vec(0, -2, 0), 1e-5f);
}

// Mass and inertia floors, group filter words, trigger and collision, continuous collision.
TEST(ActorState, EdgeCaseTable) {
  PhysicsWorld world;
  Actor a;
  a.create(Box(Vec(0, 0, 0), Vec(1, 1, 1)), 1);
  a.mass(0);
  EXPECT_FLOAT_EQ(a.mass(), 3.5e-5f);
  a.inertia(Vec(0, 1, 0));
  EXPECT_EQ(a.inertia(), Vec(3.5e-5f, 1, 3.5e-5f));

  a.group(31);
  EXPECT_EQ(a.actor->queryFilter().word0, 0x80000000u);
  EXPECT_EQ(a.group(), 31);
  a.group(32);
  EXPECT_EQ(a.group(), 31);

  a.group(5).ccd(true);
  EXPECT_TRUE(a.ccd());
  EXPECT_EQ(a.actor->filter().word2, 0x801u);
  EXPECT_EQ(a.actor->filter().word0, 5u);
  a.ccd(false);
  EXPECT_EQ(a.actor->filter().word2, 0u);

  EXPECT_TRUE(a.collision());
  a.trigger(true);
  EXPECT_TRUE(a.trigger());
  EXPECT_FALSE(a.collision());
  a.collision(true);
  EXPECT_FALSE(a.trigger());
  EXPECT_TRUE(a.collision());
  a.ray(false);
  EXPECT_FALSE(a.ray());
  EXPECT_TRUE(a.collision());

  a.dominance(3);
  EXPECT_EQ(a.dominance(), 3);
  EXPECT_FLOAT_EQ(a.maxAngVel(), 7);
  EXPECT_TRUE(a.gravity());
  Actor empty;
  EXPECT_TRUE(empty.gravity());
  EXPECT_EQ(empty.mass(), 0);
  EXPECT_EQ(empty.shape(false).type, SHAPE_NONE);
}

// Material density 1 -> 2 doubles the mass; -> 0 leaves it.
TEST(ActorState, MaterialDensityScalesTheMass) {
  PhysicsWorld world;
  PhysicsMaterial one, two, zero;
  for (PhysicsMaterial *m : {&one, &two, &zero}) m->reset();
  one.density(1);
  two.density(2);
  zero.density(0);
  Actor a;
  a.create(Box(Vec(0, 0, 0), Vec(1, 1, 1)), 1);
  a.material(&one);
  Flt mass = a.mass();
  a.material(&two);
  EXPECT_FLOAT_EQ(a.mass(), mass * 2);
  a.material(&zero);
  EXPECT_FLOAT_EQ(a.mass(), mass * 2);
  a.del();
}

// shape(false) of a capsule of radius 0.5 and height 3 standing up: the same capsule.
TEST(ActorState, ShapeReadBack) {
  PhysicsWorld world;
  Actor a;
  a.create(Capsule(0.5f, 3, Vec(1, 2, 3), Vec(0, 1, 0)), 1);
  Shape s = a.shape(false);
  ASSERT_EQ(s.type, SHAPE_CAPSULE);
  EXPECT_NEAR(s.capsule.r, 0.5f, 1e-5f);
  EXPECT_NEAR(s.capsule.h, 3, 1e-5f);
  ExpectNear(s.capsule.pos, Vec(1, 2, 3), 1e-5f);
  ExpectNear(s.capsule.up, Vec(0, 1, 0), 1e-5f);
  Actor ball;
  ball.create(Ball(2, Vec(0, 1, 0)), 1);
  Shape b = ball.shape(true);
  ASSERT_EQ(b.type, SHAPE_BALL);
  EXPECT_EQ(b.ball.r, 2);
}

// The angular speed limit after each step; gravity off per body; a sleeping actor wakes on an
// impulse.
TEST(ActorState, StepsLimitsGravityAndSleep) {
  PhysicsWorld world;
  Actor spin, floating, falling;
  FreeBall(spin);
  spin.angVel(Vec(0, 20, 0));
  floating.create(Ball(0.5f, Vec(5, 0, 0)), 1);
  floating.gravity(false);
  falling.create(Ball(0.5f, Vec(-5, 0, 0)), 1);
  PhysicsWorld::Run(10);
  EXPECT_NEAR(spin.angVel().length(), 7, 1e-4f);
  EXPECT_NEAR(floating.pos().y, 0, 1e-6f);
  EXPECT_LT(falling.pos().y, -0.1f);

  floating.sleep(true);
  EXPECT_TRUE(floating.sleep());
  PhysicsWorld::Run(2);
  EXPECT_TRUE(floating.sleep());
  floating.addImpulse(Vec(1, 0, 0));
  EXPECT_FALSE(floating.sleep());
  PhysicsWorld::Run(2);
  EXPECT_GT(floating.pos().x, 5);
}

// Kinematic targets act at the next step and only then: the last target before a step wins,
// a position target keeps the orientation and an orientation target the position; a target
// after a step moves the actor again; a dynamic actor's target is ignored; an actor released
// with a target pending leaves the step to the others.
TEST(ActorState, KinematicTargetsActAtTheNextStep) {
  PhysicsWorld world;
  Actor moved, turned, free, released, still;
  moved.create(Ball(0.5f, Vec(0, 0, 0)), 1, nullptr, true);
  turned.create(Box(Vec(4.5f, -0.5f, -0.5f), Vec(5.5f, 0.5f, 0.5f)), 1, nullptr, true);
  FreeBall(free);
  free.pos(Vec(-5, 0, 0));
  released.create(Ball(0.5f, Vec(0, 5, 0)), 1, nullptr, true);
  still.create(Ball(0.5f, Vec(0, -5, 0)), 1, nullptr, true);
  const Matrix3 quarter = Matrix3().setRotateY(PI_2);

  moved.kinematicMoveTo(Vec(1, 0, 0)).kinematicMoveTo(Vec(2, 0, 3));
  turned.kinematicMoveTo(quarter);
  free.kinematicMoveTo(Vec(-5, 4, 0));
  released.kinematicMoveTo(Vec(0, 9, 0));
  released.del();
  ExpectNear(moved.pos(), Vec(0, 0, 0), 1e-6f);
  PhysicsWorld::Run(1);
  ExpectNear(moved.pos(), Vec(2, 0, 3), 1e-5f);
  ExpectNear(turned.pos(), Vec(5, 0, 0), 1e-5f);
  ExpectNear(turned.orn().x, quarter.x, 1e-5f);
  ExpectNear(free.pos(), Vec(-5, 0, 0), 1e-5f);
  ExpectNear(still.pos(), Vec(0, -5, 0), 1e-6f);

  PhysicsWorld::Run(1);
  ExpectNear(moved.pos(), Vec(2, 0, 3), 1e-5f);
  moved.kinematicMoveTo(Vec(2, 1, 3));
  PhysicsWorld::Run(1);
  ExpectNear(moved.pos(), Vec(2, 1, 3), 1e-5f);
}

// Moving the centre of mass leaves the actor, its shapes and its locks in place: a push through
// the new centre only slides the actor, one through the old centre turns it; the world form
// takes a world point; a static actor has no centre to move.
TEST(ActorState, MassCenterMovesWithoutTheActor) {
  PhysicsWorld world;
  Actor a;
  FreeBall(a);
  a.pos(Vec(1, 2, 3)).orn(Matrix3().setRotateY(0.7f));
  Matrix before = a.matrix();
  a.massCenterL(Vec(0.25f, 0, 0));
  ExpectNear(a.massCenterL(), Vec(0.25f, 0, 0), 1e-6f);
  ExpectNear(a.massCenterW(), Vec(0.25f, 0, 0) * before, 1e-5f);
  ExpectNear(a.matrix().pos, before.pos, 1e-5f);
  ExpectNear(a.matrix().x, before.x, 1e-5f);
  ExpectNear(a.shape(false).ball.pos, Vec(1, 2, 3), 1e-5f);
  a.massCenterW(Vec(1, 2.5f, 3));
  ExpectNear(a.massCenterL(), Vec(0, 0.5f, 0), 1e-5f);
  ExpectNear(a.pos(), Vec(1, 2, 3), 1e-5f);

  a.addImpulse(Vec(0, 0, 1), a.massCenterW());
  ExpectNear(a.angVel(), Vec(0, 0, 0), 1e-6f);
  a.addImpulse(Vec(0, 0, 1), a.pos());
  EXPECT_GT(a.angVel().length(), 0.1f);

  Actor held;
  held.create(Box(Vec(-0.5f, -0.5f, -0.5f), Vec(0.5f, 0.5f, 0.5f)), 1).lockPos(true);
  held.massCenterL(Vec(0, 0.4f, 0));
  PhysicsWorld::Run(60);
  ExpectNear(held.pos(), Vec(0, 0, 0), 1e-3f);

  Actor fixed;
  fixed.create(Ball(0.5f, Vec(0, 0, 0)), 0).massCenterL(Vec(1, 0, 0));
  EXPECT_EQ(fixed.massCenterL(), Vec(0, 0, 0));
}
