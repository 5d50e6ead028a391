// The actor's edge cases as one table: each row starts from fresh actors, sets them up, makes its
// calls and checks what they read back. Forces scaled by the last frame's time, static and
// kinematic actors that ignore them, the mass and inertia floors, group filter words, trigger and
// collision, continuous collision, ignore ids, lock combinations, material densities and the
// shape read back.
#include <gtest/gtest.h>

#include "geometry/Ball.h"
#include "geometry/Box.h"
#include "geometry/Capsule.h"
#include "physics/Actor.h"
#include "physics/PhysicsMaterial.h"
#include "physics/Physx.h"
#include "support/PhysicsWorld.h"
#include "support/VecClose.h"

using namespace XN;
using namespace XNTest;

// Inside a namespace of their own: a unity batch joins this file to others with helpers and
// tables of the same short names.
namespace ActorEdges {
namespace {
// What a row works on, in the physics scene the whole table shares: the actors it may make,
// materials of densities 0, 1 and 2, and a mass or a shape kept for the reading. The row's actors
// go at its end, which gives their ignore ids back (the pool starts again from 1), and the frame
// time goes back to 0.
struct Stage {
  PhysicsMaterial density[3];
  Actor a, b, c;
  Flt mass = 0;
  Shape shape;

  Stage() {
    for (int i = 0; i < 3; i++) density[i].reset().density(i);
  }
  ~Stage() { Physics.last_step_time = 0; }

  // Actor makers. A unit-mass ball at the origin, gravity off, undamped, over a frame of 1/60 s:
  void freeBall(Bool kinematic = false) {
    a.create(Ball(0.5f, Vec(0, 0, 0)), 1, nullptr, kinematic);
    a.gravity(false).damping(0).adamping(0).mass(1);
    Physics.last_step_time = 1.0f / 60;
  }
  // A unit cube with a corner at the origin and a ball of radius 0.5 at it, static at density 0.
  void cube(Flt density = 1) { a.create(Box(Vec(0, 0, 0), Vec(1, 1, 1)), density); }
  void ball(Flt density = 1) { a.create(Ball(0.5f, Vec(0, 0, 0)), density); }
  // Balls a at the origin and b at x 3, gravity off.
  void twoBalls() {
    a.create(Ball(0.5f, Vec(0, 0, 0)), 1).gravity(false);
    b.create(Ball(0.5f, Vec(3, 0, 0)), 1).gravity(false);
  }
};

using Step = void (*)(Stage &);

// One edge case: what it is, the set-up it starts from (nothing: no actors), the calls it makes
// (nothing: none) and the readings they must give.
struct EdgeCase {
  const char *name;
  Step setUp, calls, reading;
};

// Set-ups, calls and readings that several rows share. Forces, impulses and velocity changes,
// then the same and a step.
void Force(Stage &s) { s.a.addForce(Vec(0, 0, 10)); }
void Pushes(Stage &s) {
  Force(s);
  s.a.addImpulse(Vec(1, 0, 0)).addVel(Vec(0, 1, 0)).addTorque(Vec(0, 0, 60)).addAngVel(Vec(1, 0, 0));
}
void PushesAndAStep(Stage &s) {
  Pushes(s);
  PhysicsWorld::Run(1);
}
void KinematicBall(Stage &s) { s.freeBall(true); }
void StaticBall(Stage &s) {
  s.ball(0);
  Physics.last_step_time = 1.0f / 60;
}
void AtRest(Stage &s) { ExpectVecClose(s.a.vel(), Vec(0, 0, 0), "velocity", 1e-6f); }
void NoSpeed(Stage &s) {
  EXPECT_EQ(s.a.vel(), Vec(0, 0, 0));
  EXPECT_EQ(s.a.angVel(), Vec(0, 0, 0));
}
void InPlace(Stage &s) {
  EXPECT_EQ(s.a.pos(), Vec(0, 0, 0));
  EXPECT_EQ(s.a.orn().x, Vec(1, 0, 0));
}

void MakeCube(Stage &s) { s.cube(); }
void CcdInGroup5(Stage &s) { s.a.group(5).ccd(true); }
void TriggerThenCollision(Stage &s) {
  s.a.trigger(true);
  s.a.collision(true);
}

void MakeBall(Stage &s) { s.ball(); }
void LockYOnThenOff(Stage &s) {
  s.ball();
  s.a.lockPosY(true);
  s.a.lockPosY(false);
}
void LockYZAfterYOnAndOff(Stage &s) {
  LockYOnThenOff(s);
  s.a.lockPos(true).lockPosX(false);
}

void MakeTwoBalls(Stage &s) { s.twoBalls(); }
void IgnoredThenNot(Stage &s) {
  s.twoBalls();
  s.a.ignore(s.b, true);
  s.a.ignore(s.b, false);
}
void IgnoredAgainAndDeleted(Stage &s) {
  s.a.ignore(s.b, true);
  s.b.del();
}

void CubeOfDensity1(Stage &s) {
  s.cube();
  s.a.material(&s.density[1]);
  s.mass = s.a.mass();
}

const EdgeCase kEdgeCases[] = {
    {"a force over a frame of 0 s changes nothing",
     [](Stage &s) {
       s.freeBall();
       Physics.last_step_time = 0;
     },
     Force, AtRest},
    {"a force over a frame of 1/60 s is the impulse (0, 0, 1/6)", [](Stage &s) { s.freeBall(); }, Force,
     [](Stage &s) { ExpectVecClose(s.a.vel(), Vec(0, 0, 1.0f / 6), "velocity", 1e-6f); }},
    {"a kinematic actor: a force", KinematicBall, Force, AtRest},
    {"a kinematic actor: impulses and velocity changes", KinematicBall, Pushes, NoSpeed},
    {"a kinematic actor: a step after them", KinematicBall, PushesAndAStep, InPlace},
    {"a static actor: a force", StaticBall, Force, AtRest},
    {"a static actor: impulses and velocity changes", StaticBall, Pushes, NoSpeed},
    {"a static actor: a step after them, mass 0", StaticBall, PushesAndAStep,
     [](Stage &s) {
       InPlace(s);
       EXPECT_EQ(s.a.mass(), 0);
     }},

    {"mass(0) is raised to 3.5e-5", MakeCube, [](Stage &s) { s.a.mass(0); },
     [](Stage &s) { EXPECT_FLOAT_EQ(s.a.mass(), 3.5e-5f); }},
    {"inertia((0, 1, 0)) has its zeros raised to 3.5e-5", MakeCube, [](Stage &s) { s.a.mass(0).inertia(Vec(0, 1, 0)); },
     [](Stage &s) { EXPECT_EQ(s.a.inertia(), Vec(3.5e-5f, 1, 3.5e-5f)); }},
    {"group(31) sets query word 0x80000000", MakeCube, [](Stage &s) { s.a.group(31); },
     [](Stage &s) {
       EXPECT_EQ(s.a.actor->queryFilter().word0, 0x80000000u);
       EXPECT_EQ(s.a.group(), 31);
     }},
    {"group(32) after group(31) changes nothing", MakeCube, [](Stage &s) { s.a.group(31).group(32); },
     [](Stage &s) { EXPECT_EQ(s.a.group(), 31); }},
    {"ccd(true) in group 5 gives filter words 0x801 and 5", MakeCube, CcdInGroup5,
     [](Stage &s) {
       EXPECT_TRUE(s.a.ccd());
       EXPECT_EQ(s.a.actor->filter().word2, 0x801u);
       EXPECT_EQ(s.a.actor->filter().word0, 5u);
     }},
    {"ccd(false) clears filter word 2", MakeCube,
     [](Stage &s) {
       CcdInGroup5(s);
       s.a.ccd(false);
     },
     [](Stage &s) { EXPECT_EQ(s.a.actor->filter().word2, 0u); }},
    {"trigger(true) ends collision", MakeCube, [](Stage &s) { s.a.trigger(true); },
     [](Stage &s) {
       EXPECT_TRUE(s.a.trigger());
       EXPECT_FALSE(s.a.collision());
     }},
    {"collision(true) ends the trigger", MakeCube, TriggerThenCollision,
     [](Stage &s) {
       EXPECT_FALSE(s.a.trigger());
       EXPECT_TRUE(s.a.collision());
     }},
    {"ray(false) after them keeps collision", MakeCube,
     [](Stage &s) {
       TriggerThenCollision(s);
       s.a.ray(false);
     },
     [](Stage &s) {
       EXPECT_FALSE(s.a.ray());
       EXPECT_TRUE(s.a.collision());
     }},

    {"ignore hands out ids 1 and 2 and marks the pair both ways", MakeTwoBalls, [](Stage &s) { s.a.ignore(s.b, true); },
     [](Stage &s) {
       EXPECT_EQ(s.a.ignore_id, 1);
       EXPECT_EQ(s.b.ignore_id, 2);
       EXPECT_TRUE(s.a.ignored(s.b));
       EXPECT_TRUE(Physx.ignored(1, 2));
       EXPECT_TRUE(Physx.ignored(2, 1));
       EXPECT_EQ(s.a.actor->filter().word1, 1u);
     }},
    {"ignore(false) clears the pair and keeps the ids", nullptr, IgnoredThenNot,
     [](Stage &s) {
       EXPECT_FALSE(s.a.ignored(s.b));
       EXPECT_FALSE(Physx.ignored(1, 2));
       EXPECT_EQ(s.a.ignore_id, 1);
     }},
    {"del of an ignored actor clears the pair", IgnoredThenNot, IgnoredAgainAndDeleted,
     [](Stage &) { EXPECT_FALSE(Physx.ignored(1, 2)); }},
    {"del returns the id to the next actor that ignores",
     [](Stage &s) {
       IgnoredThenNot(s);
       IgnoredAgainAndDeleted(s);
     },
     [](Stage &s) {
       s.c.create(Ball(0.5f, Vec(9, 0, 0)), 1);
       s.c.ignore(s.a, true);
     },
     [](Stage &s) { EXPECT_EQ(s.c.ignore_id, 2); }},

    {"lockPosY on", MakeBall, [](Stage &s) { s.a.lockPosY(true); },
     [](Stage &s) {
       EXPECT_TRUE(s.a.lock_joint.created());
       EXPECT_TRUE(s.a.lockPosY());
       EXPECT_TRUE(s.a.lockPos());
       EXPECT_FALSE(s.a.lockPosX());
     }},
    {"lockPosY on then off leaves no joint", nullptr, LockYOnThenOff,
     [](Stage &s) {
       EXPECT_FALSE(s.a.lock_joint.created());
       EXPECT_FALSE(s.a.lockPos());
     }},
    {"lockPos then lockPosX off keeps y and z", LockYOnThenOff, [](Stage &s) { s.a.lockPos(true).lockPosX(false); },
     [](Stage &s) {
       EXPECT_FALSE(s.a.lockPosX());
       EXPECT_TRUE(s.a.lockPosY());
       EXPECT_TRUE(s.a.lockPosZ());
       EXPECT_TRUE(s.a.lockPos());
       EXPECT_FALSE(s.a.lockRot());
     }},
    {"lockRot on besides", LockYZAfterYOnAndOff, [](Stage &s) { s.a.lockRot(true); },
     [](Stage &s) { EXPECT_TRUE(s.a.lockRot()); }},
    {"del of a locked actor releases the joint", LockYZAfterYOnAndOff,
     [](Stage &s) {
       s.a.lockRot(true);
       s.a.del();
     },
     [](Stage &s) { EXPECT_FALSE(s.a.lock_joint.created()); }},
    {"a static actor gets no lock joint", [](Stage &s) { s.cube(0); },
     [](Stage &s) { s.a.lockPos(true); }, [](Stage &s) { EXPECT_FALSE(s.a.lock_joint.created()); }},

    {"material density 1 -> 2 doubles the mass", CubeOfDensity1, [](Stage &s) { s.a.material(&s.density[2]); },
     [](Stage &s) { EXPECT_FLOAT_EQ(s.a.mass(), s.mass * 2); }},
    {"material density 2 -> 0 leaves the mass", CubeOfDensity1,
     [](Stage &s) {
       s.a.material(&s.density[2]);
       s.a.material(&s.density[0]);
     },
     [](Stage &s) { EXPECT_FLOAT_EQ(s.a.mass(), s.mass * 2); }},

    {"shape(false) of a capsule r 0.5 h 3 standing up is the same capsule", nullptr,
     [](Stage &s) {
       s.a.create(Capsule(0.5f, 3, Vec(1, 2, 3), Vec(0, 1, 0)), 1);
       s.shape = s.a.shape(false);
     },
     [](Stage &s) {
       ASSERT_EQ(s.shape.type, SHAPE_CAPSULE);
       EXPECT_NEAR(s.shape.capsule.r, 0.5f, 1e-5f);
       EXPECT_NEAR(s.shape.capsule.h, 3, 1e-5f);
       ExpectVecClose(s.shape.capsule.pos, Vec(1, 2, 3), "capsule position");
       ExpectVecClose(s.shape.capsule.up, Vec(0, 1, 0), "capsule up");
     }},
    {"shape(true) of a ball r 2", nullptr,
     [](Stage &s) {
       s.a.create(Ball(2, Vec(0, 1, 0)), 1);
       s.shape = s.a.shape(true);
     },
     [](Stage &s) {
       ASSERT_EQ(s.shape.type, SHAPE_BALL);
       EXPECT_EQ(s.shape.ball.r, 2);
     }},
};
}  // namespace
}  // namespace ActorEdges

// One physics object for all the rows: making one for each would take most of the test's time.
TEST(ActorState, EdgeCaseTable) {
  PhysicsWorld world;
  for (const ActorEdges::EdgeCase &e : ActorEdges::kEdgeCases) {
    SCOPED_TRACE(e.name);
    ActorEdges::Stage stage;
    if (e.setUp) e.setUp(stage);
    if (e.calls) e.calls(stage);
    e.reading(stage);
  }
}
