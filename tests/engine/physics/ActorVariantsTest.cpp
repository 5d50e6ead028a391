/*
 * Builds one capsule through tryCreate with and without an anchor and compares position, shape
 * offset, mass and body kind with a table. Density and the kinematic flag together decide whether
 * the actor is dynamic.
 */
#include <gtest/gtest.h>

#include "geometry/Capsule.h"
#include "math/Constants.h"
#include "physics/Actor.h"
#include "physics/ActorShapes.h"
#include "physics/PhysPose.h"
#include "physics/backend/RigidActor.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

// Capsules: the editor's build goes through a one-shape list and moves the actor to the anchor
// after; both builds end with the same actor.
TEST(ActorCapsuleVariants, CapsuleAtItsAnchor) {
  PhysicsWorld world;
  const Capsule capsule(0.5f, 3, Vec(2, 4, 0), Vec(0, 0, 1));
  // The height 3 includes both caps, so the cylinder is 3 - 2 x 0.5 = 2 long and the mass at
  // density 1 is about 2.094.
  const Flt mass = PI * 0.25f * 2 + 4.0f / 3 * PI * 0.125f;  // cylinder of length 2 and two caps
  const Vec anchor(1, 4, 0);
  struct Case {
    const Vec *anchor;
    Flt density;
    Bool kinematic;
    Vec pos, local;
    Bool dynamic;
    Flt mass;
  } cases[] = {
      {nullptr, 2, false, capsule.pos, Vec(0, 0, 0), true, 2 * mass},
      {&anchor, 1, false, anchor, Vec(1, 0, 0), true, mass},
      {&anchor, 0, false, anchor, Vec(1, 0, 0), false, 0},
      {nullptr, 0, true, capsule.pos, Vec(0, 0, 0), true, mass},
  };
  // Density 0 gives a static actor unless it is kinematic, which then weighs as at density 1. The
  // shape's offset is capsule centre minus anchor: (2, 4, 0) - (1, 4, 0) = (1, 0, 0).
  for (const Case &c : cases) {
    SCOPED_TRACE(c.density);
    Actor actor;
    ASSERT_TRUE(actor.tryCreate(capsule, c.density, c.anchor, c.kinematic));
    EXPECT_NEAR((actor.pos() - c.pos).length(), 0, 1e-5f);
    EXPECT_EQ(actor.dynamic != nullptr, c.dynamic);
    EXPECT_EQ(actor.kinematic(), c.kinematic);
    ASSERT_EQ(actor.actor->shapes(), 1);
    Matrix local = PoseToMatrix(actor.actor->shape().local);
    EXPECT_NEAR((local.pos - c.local).length(), 0, 1e-5f);
    EXPECT_NEAR((local.x - capsule.up).length(), 0, 1e-5f);
    EXPECT_NEAR(actor.actor->mass(), c.mass, 1e-4f);
  }
  EXPECT_FALSE(Actor().tryCreate(Capsule(-1, 3, Vec(0, 0, 0), Vec(0, 1, 0)), 1, nullptr, false));
}
