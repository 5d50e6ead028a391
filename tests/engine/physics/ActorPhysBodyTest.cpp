// Actors made from physical bodies: one part through the part's own creation with the body's
// density and material, several through a shape list, the fatal texts of bodies.
#include <gtest/gtest.h>

#include <functional>

#include "engine/file/FileTestSupport.h"
#include "geometry/Shape.h"
#include "math/Constants.h"
#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/ActorShapes.h"
#include "physics/PhysBody.h"
#include "physics/backend/RigidActor.h"
#include "support/ExactText.h"
#include "support/HeightGrids.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
Flt BodyBallVolume(Flt r) { return 4.0f / 3 * PI * r * r * r; }
Flt BodyFlat(Int, Int) { return 0; }

// A body of the given parts, density and material.
PhysBody MakeBody(std::initializer_list<PhysPart> parts, Flt density, PhysicsMaterial *material = nullptr) {
  PhysBody body;
  body.density_value = density;
  body.material = material;
  body.parts.setNum(Int(parts.size()));
  Int i = 0;
  for (const PhysPart &p : parts) body.parts[i++] = p;
  return body;
}

PhysPart BodyMeshPart() {
  MeshBase flat;
  XNTest::HeightGrid(flat, 4, BodyFlat);
  PhysPart part;
  part.createMesh(flat);
  return part;
}
}  // namespace

TEST(ActorPhysBody, CreationTable) {
  PhysicsWorld world;
  PhysicsMaterial heavy;
  heavy.reset().density(3).damping(0.5f);
  const PhysPart ball(Ball(0.5f, Vec(1, 0, 0)), 2), box(Box(Vec(2, 0, 0), Vec(3, 1, 1)), 1), light_box(Box(Vec(2, 0, 0), Vec(3, 1, 1)), 0);
  struct Case {
    const char *name;
    PhysBody body;
    Flt density;
    Bool created, dynamic;
    Flt mass;
    PhysicsMaterial *material;
  } cases[] = {
      {"no parts", MakeBody({}, 1), 1, false, false, 0, nullptr},
      // One part: density x body density x material density x part density.
      {"ball part with a material", MakeBody({ball}, 2, &heavy), 1, true, true, 2 * 3 * 2 * BodyBallVolume(0.5f), &heavy},
      {"ball part, body density 0", MakeBody({ball}, 0), 1, true, false, 0, nullptr},
      {"mesh part with a material", MakeBody({BodyMeshPart()}, 1, &heavy), 1, true, false, 0, &heavy},
      // Several parts: one list, each entry body density x part density, times the density given.
      {"ball and box", MakeBody({ball, box}, 1.5f), 2, true, true, 2 * (3 * BodyBallVolume(0.5f) + 1.5f), nullptr},
      {"ball and a box of density 0", MakeBody({ball, light_box}, 1), 1, true, false, 0, nullptr},
      {"ball and box with a material", MakeBody({ball, box}, 1, &heavy), 1, true, true, 3 * 2 * BodyBallVolume(0.5f) + 3, &heavy},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Actor actor;
    ASSERT_TRUE(actor.tryCreate(Ball(1, Vec(9, 9, 9)), 1, nullptr, false));  // replaced (or cleared) by the case
    EXPECT_TRUE(actor.tryCreate(c.body, c.density, Vec(1, 1, 1), false));
    EXPECT_EQ(actor.actor != nullptr, c.created);
    EXPECT_EQ(actor.dynamic != nullptr, c.dynamic);
    Flt mass = actor.actor ? actor.actor->mass() : 0;
    EXPECT_NEAR(mass, c.mass, c.mass * 1e-5f);
    EXPECT_EQ(actor.material(), c.material);
  }
  EXPECT_EQ(Physics.actors(), 0);
  heavy.del();
}

// A list takes a body's material only when it has none; every part enters with the body's
// density() times its own, both clamped at 0.
TEST(ActorPhysBody, ListTakesTheBodysPartsAndMaterial) {
  PhysicsWorld world;
  PhysicsMaterial heavy, other;
  heavy.reset().density(2);
  other.reset();
  const PhysBody body = MakeBody({PhysPart(Ball(1, Vec(0, 0, 0)), 3), PhysPart(Box(Vec(0, 0, 0), Vec(1, 1, 1)), -1), BodyMeshPart()}, 1.5f, &heavy);
  ActorShapes list;
  list.add(body, Vec(2, 2, 2));
  EXPECT_EQ(list.material, &heavy);
  ASSERT_EQ(list.shapes.elms(), 2);
  EXPECT_EQ(list.shapes[0].density, 1.5f * 2 * 3);
  EXPECT_EQ(list.shapes[0].shape.ball.r, 2);  // scaled
  EXPECT_EQ(list.shapes[1].density, 0);
  ASSERT_EQ(list.triangle_meshes.elms(), 1);
  EXPECT_EQ(list.triangle_meshes[0].scale, Vec(2, 2, 2));
  EXPECT_EQ(list.mesh_refs.elms(), 1);

  ActorShapes own;
  own.material = &other;
  own.add(body, Vec(1, 1, 1));
  EXPECT_EQ(own.material, &other);
  heavy.del();
  other.del();
}

// A body that cannot be made stops with the report of its last hull or mesh part, walking from
// the last part, else with the body's own text; the report names the file of a body the cache
// holds.
TEST(ActorPhysBody, FatalTexts) {
  PhysicsWorld world;
  PhysPart hull_without_mesh;
  hull_without_mesh.type = PHYS_CONVEX;
  struct Case {
    PhysBody body;
    const char *text;
  } cases[] = {
      {MakeBody({hull_without_mesh}, 1),
       "Can't create actor from PHYS_CONVEX physical body.\nPhysics Engine Used: PhysX\nUniversal Data Available: No\nPhysX Data Available: No\n"
       "Bullet Data Available: No\nPhysX Mesh Available: No\nPhysBody file: \"\""},
      {MakeBody({BodyMeshPart(), PhysPart(Ball(-1, Vec(0, 0, 0)))}, 1),
       "Can't create actor from PHYS_MESH physical body.\nPhysics Engine Used: PhysX\nUniversal Data Available: No\nPhysX Data Available: Yes\n"
       "Bullet Data Available: No\nPhysX Mesh Available: Yes\nPhysBody file: \"\""},
      {MakeBody({PhysPart(Ball(-1, Vec(0, 0, 0)))}, 1),
       "Can't create actor:\nActor.create(PhysBody &phys, Flt density, C Vec &scale, Bool kinematic);\ndensity = -2.000\nscale = 1.000, 2.000, 3.000\n"
       "kinematic = 1\nphys = \"\""},
  };
  for (const Case &c : cases) EXPECT_EXIT(Actor().create(c.body, -2, Vec(1, 2, 3), true), testing::ExitedWithCode(255), XNTest::ExactLine(c.text));

  // A body the "PhysBody" cache holds: its file named in the part report.
  XNTest::TempFolder dir;
  const std::string path = dir / "hull.phys";
  ASSERT_TRUE(MakeBody({hull_without_mesh}, 1).save(XNTest::Name(path)));
  PhysBody *cached = PhysBodies.get(XNTest::Name(path));
  ASSERT_NE(cached, nullptr);
  const std::string text = "Can't create actor from PHYS_CONVEX physical body.\nPhysics Engine Used: PhysX\nUniversal Data Available: No\n"
                           "PhysX Data Available: No\nBullet Data Available: No\nPhysX Mesh Available: No\nPhysBody file: \"" + path + "\"";
  EXPECT_EXIT(Actor().create(*cached, 1, Vec(1, 1, 1), false), testing::ExitedWithCode(255), XNTest::ExactLine(text));
}
