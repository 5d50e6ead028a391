// Actor state beyond the edge-case table (ActorEdgeCasesTest.cpp): a point impulse, the defaults,
// the angular speed limit, gravity and sleeping, kinematic targets, the centre of mass.
#include <gtest/gtest.h>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "math/MathConstants.h"
#include "math/MatrixRotations.h"
#include "physics/Actor.h"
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

// Dominance is stored; the angular speed limit starts at 7 and gravity on; an actor never created
// reads gravity on, mass 0 and no shape. The edge cases are ActorState.EdgeCaseTable's.
TEST(ActorState, DefaultsAndAnEmptyActor) {
  PhysicsWorld world;
  Actor a;
  a.create(Box(Vec(0, 0, 0), Vec(1, 1, 1)), 1);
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
