/*
 * Checks how physics actors are created from shapes, shape lists and cooked parts, and what state
 * they hold afterwards. Creation is driven through two routes: tryCreate, which answers true or
 * false and lets the test go on, and create, which ends the program with a report when it fails.
 * The results are read back both from the actor's own getters and from the backend body behind it:
 * shapes, local poses, mass, centre and inertia. Tests that need physics hold a PhysicsWorld for
 * their whole scope, while the last one depends on none being alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>

#include "geometry/Shape.h"
#include "math/Constants.h"
#include "math/MathConstants.h"
#include "mesh/MeshBase.h"
#include "physics/Actor.h"
#include "physics/ActorShapes.h"
#include "physics/PhysPart.h"
#include "physics/PhysPose.h"
#include "physics/backend/RigidActor.h"
#include "support/ExactText.h"
#include "support/HeightGrids.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
// Stands in for any non-finite input; the table feeds it in once as a density and once as an
// anchor coordinate.
const Flt CreateNan = std::numeric_limits<Flt>::quiet_NaN();
Flt BallVolume(Flt r) { return 4.0f / 3 * PI * r * r * r; }


// One row of the table: a call made on an actor that already holds a body, and the state it must
// leave behind.
struct EdgeCase {
  const char *name;
  std::function<Bool(Actor &)> create;
  // result and created are separate because success does not imply a body: an empty list answers
  // true and leaves no actor. A static body has created set and dynamic clear; a kinematic one has
  // both set.
  Bool result, created, dynamic, kinematic;
  Vec pos;
  // Expected mass of the whole body, 0 for a static body and for no body at all.
  Flt mass;
};
}  // namespace

// The edge cases of creation: what each call answers and what kind of actor it leaves.
TEST(ActorCreate, EdgeCaseTable) {
  // Declared before the actors, so it is destroyed after them.
  PhysicsWorld world;
  MeshBase flat;  // a 4 x 4 grid of height 0
  // The callback gives the height of each grid point; a constant 0 is enough here, since the mesh
  // rows check only the kind of body, its place and its mass.
  XNTest::HeightGrid(flat, 4, [](Int, Int) { return 0.0f; });
  // The rows capture this ball, the anchor and the mesh by reference, so all three have to outlive
  // the table.
  const Ball ball(0.5f, Vec(1, 2, 3));
  const Vec anchor(1, 0, 0);
  // Masses are worked out by hand. The scaled ball part has radius 0.5 x 2 = 1 and density 2 x 1.5
  // = 3, so it weighs 3 x 4.1888. The tube's boxes have half sizes 0.7071, 1, 0.7071, so each has
  // volume 8 x 0.5 = 4; four of them at density 0.3927 weigh 6.283, which is the volume of a
  // cylinder of radius 1 and height 2. In a list, one entry of density 0 makes the whole body
  // static. A kinematic ball of density 0 still gets a mass, the one it would have at density 1.
  const EdgeCase cases[] = {
      {"empty list", [](Actor &a) { ActorShapes s; return a.tryCreate(s, 1, false); }, true, false, false, false, Vec(0, 0, 0), 0},
      {"shape of kind none", [](Actor &a) { return a.tryCreate(Shape(), 1, nullptr, false); }, true, false, false, false, Vec(0, 0, 0), 0},
      {"ball of density 0", [&](Actor &a) { return a.tryCreate(ball, 0, nullptr, false); }, true, true, false, false, ball.pos, 0},
      {"kinematic ball of density 0", [&](Actor &a) { return a.tryCreate(ball, 0, nullptr, true); }, true, true, true, true, ball.pos, BallVolume(0.5f)},
      {"ball of density 3", [&](Actor &a) { return a.tryCreate(ball, 3, nullptr, false); }, true, true, true, false, ball.pos, 3 * BallVolume(0.5f)},
      {"negative density is static", [&](Actor &a) { return a.tryCreate(ball, -2, nullptr, false); }, true, true, false, false, ball.pos, 0},
      {"box with an anchor", [&](Actor &a) { return a.tryCreate(Box(Vec(0, 0, 0), Vec(2, 2, 2)), 1, &anchor, false); }, true, true, true, false, anchor, 8},
      {"triangle mesh part of density 5", [&](Actor &a) { PhysPart p; p.createMesh(flat); return a.tryCreate(p, 5, Vec(1, 1, 1), false); }, true, true, false, false, Vec(0, 0, 0), 0},
      {"kinematic triangle mesh part", [&](Actor &a) { PhysPart p; p.createMesh(flat); return a.tryCreate(p, 1, Vec(1, 1, 1), true); }, true, true, true, true, Vec(0, 0, 0), 1},
      {"part of no type", [](Actor &a) { return a.tryCreate(PhysPart(), 1, Vec(1, 1, 1), false); }, true, false, false, false, Vec(0, 0, 0), 0},
      {"ball part scaled by 2", [](Actor &a) { return a.tryCreate(PhysPart(Ball(0.5f, Vec(1, 0, 0)), 2), 1.5f, Vec(2, 2, 2), false); }, true, true, true, false, Vec(0, 0, 0), 3 * BallVolume(1)},
      {"ball part of density 0", [](Actor &a) { return a.tryCreate(PhysPart(Ball(0.5f, Vec(1, 0, 0)), 0), 1, Vec(1, 1, 1), false); }, true, true, false, false, Vec(0, 0, 0), 0},
      {"ball 2 then box 0", [](Actor &a) { ActorShapes s; s.add(Ball(1, Vec(0, 0, 0)), 2).add(Box(Vec(2, 0, 0), Vec(3, 1, 1)), 0); return a.tryCreate(s, 1, false); }, true, true, false, false, Vec(0, 0, 0), 0},
      {"ball 2 then box 1", [](Actor &a) { ActorShapes s; s.add(Ball(1, Vec(0, 0, 0)), 2).add(Box(Vec(2, 0, 0), Vec(3, 1, 1)), 1); return a.tryCreate(s, 1, false); }, true, true, true, false, Vec(0, 0, 0), 2 * BallVolume(1) + 1},
      {"tube as four boxes", [](Actor &a) { return a.tryCreate(Tube(1, 2, Vec(0, 5, 0), Vec(0, 1, 0)), 1, nullptr, false); }, true, true, true, false, Vec(0, 5, 0), 4 * 0.3927f * 8 * 0.70710677f * 0.70710677f},
      {"plane", [](Actor &a) { return a.tryCreate(Plane(Vec(0, 1, 0), Vec(0, 1, 0))); }, true, true, false, false, Vec(0, 0, 0), 0},
      {"torus shape", [](Actor &a) { return a.tryCreate(Shape(Torus(2, 0.5f, Vec(0, 0, 0), Vec(0, 1, 0))), 1, nullptr, false); }, false, false, false, false, Vec(0, 0, 0), 0},
      // Inputs that never reach the backend.
      {"negative radius", [](Actor &a) { return a.tryCreate(Ball(-1, Vec(0, 0, 0)), 1, nullptr, false); }, false, false, false, false, Vec(0, 0, 0), 0},
      {"flat box", [](Actor &a) { return a.tryCreate(Box(Vec(0, 0, 0), Vec(1, 0, 1)), 1, nullptr, false); }, false, false, false, false, Vec(0, 0, 0), 0},
      {"capsule shorter than its caps", [](Actor &a) { return a.tryCreate(Capsule(1, 1, Vec(0, 0, 0), Vec(0, 1, 0)), 1, nullptr, false); }, false, false, false, false, Vec(0, 0, 0), 0},
      {"non-finite density", [&](Actor &a) { return a.tryCreate(ball, CreateNan, nullptr, false); }, false, false, false, false, Vec(0, 0, 0), 0},
      {"non-finite anchor", [&](Actor &a) { Vec bad(CreateNan, 0, 0); return a.tryCreate(ball, 1, &bad, false); }, false, false, false, false, Vec(0, 0, 0), 0},
      {"tube of negative height", [](Actor &a) { return a.tryCreate(Tube(1, -2, Vec(0, 0, 0), Vec(0, 1, 0)), 1, nullptr, false); }, false, false, false, false, Vec(0, 0, 0), 0},
  };
  for (const EdgeCase &c : cases) {
    SCOPED_TRACE(c.name);
    Actor actor;
    // The place (9, 9, 9) matches no expected position, so a body left over from this call would
    // show up in the checks below.
    ASSERT_TRUE(actor.tryCreate(Ball(1, Vec(9, 9, 9)), 1, nullptr, false));  // replaced (or cleared) by the case
    EXPECT_EQ(c.create(actor), c.result);
    // Rows that answer false also expect null here: a failed creation does not keep the earlier
    // body.
    EXPECT_EQ(actor.actor != nullptr, c.created);
    EXPECT_EQ(actor.dynamic != nullptr, c.dynamic);
    EXPECT_EQ(actor.kinematic(), c.kinematic);
    // Without a body pos() gives the zero vector, so this check needs no branch for rows that
    // leave the actor empty.
    EXPECT_NEAR((actor.pos() - c.pos).length(), 0, 1e-5f);
    // Read through actor and not through dynamic, which is null for static bodies.
    Flt mass = actor.actor ? actor.actor->mass() : 0;
    // The tolerance is relative, so for an expected mass of 0 it is 0 too, and static bodies must
    // report exactly 0.
    EXPECT_NEAR(mass, c.mass, c.mass * 1e-5f);
    EXPECT_EQ(actor.group(), 0);
  }
  // Each pass destroys its own actor at the end of the loop body, so a count above 0 here means a
  // body was not released.
  EXPECT_EQ(Physics.actors(), 0);
}

// An anchor sets where the actor's origin lies, and the shape is shifted the other way so that it
// stays in place in the world.
TEST(ActorCreate, AnchorsAndShapePlaces) {
  PhysicsWorld world;
  Actor box;
  Vec anchor(1, 0, 0);
  box.create(Box(Vec(0, 0, 0), Vec(2, 2, 2)), 1, &anchor, false);
  ASSERT_EQ(box.actor->shapes(), 1);
  const Backend::ShapeDesc &s = box.actor->shape();
  EXPECT_EQ(s.type, Backend::SHAPE_BOX);
  // The box's centre (1, 1, 1) less the anchor (1, 0, 0).
  EXPECT_EQ(s.local.pos, Vec(0, 1, 1));
  // Half sizes: the box is 2 units long on each side.
  EXPECT_EQ(s.size, Vec(1, 1, 1));
  EXPECT_EQ(box.pos(), anchor);
  // The mass frame is relative to the actor's origin, so its position equals the shape's local one
  // and not the world centre (1, 1, 1).
  EXPECT_NEAR((box.actor->massFrame().pos - Vec(0, 1, 1)).length(), 0, 1e-6f);

  // A capsule lies along its up direction: its local x axis.
  Actor capsule;
  capsule.create(Capsule(0.5f, 3, Vec(0, 2, 0), Vec(0, 0, 1)), 1, nullptr, false);
  const Backend::ShapeDesc &c = capsule.actor->shape();
  EXPECT_EQ(c.type, Backend::SHAPE_CAPSULE);
  EXPECT_EQ(c.size.x, 0.5f);
  // Half the straight part without the caps: 3 / 2 - 0.5 = 1.
  EXPECT_EQ(c.size.y, 1.0f);
  Matrix local = PoseToMatrix(c.local);
  EXPECT_NEAR((local.x - Vec(0, 0, 1)).length(), 0, 1e-6f);
  // With no anchor the actor's origin is the capsule's own centre.
  EXPECT_EQ(capsule.pos(), Vec(0, 2, 0));
}

// The backend shapes seen in these tests include no tube, so the list stores one as four boxes
// that share its axis. The entries can be read before any actor is made.
TEST(ActorCreate, TubeBecomesFourTurnedBoxes) {
  PhysicsWorld world;
  ActorShapes shapes;
  shapes.add(Tube(1, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 2);
  ASSERT_EQ(shapes.shapes.elms(), 4);
  for (Int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    const ActorShapes::ShapeEntry &e = shapes.shapes[i];
    ASSERT_EQ(e.shape.type, SHAPE_OBOX);
    // The density given to add, 2, times the factor for each box: 0.7854. The boxes overlap, and
    // the factor keeps their summed mass equal to the tube's.
    EXPECT_FLOAT_EQ(e.density, 2 * 0.3927f);
    // Half sizes of 0.7071 in x and z put the box's long edges at distance 1 from the axis, which
    // is the tube's radius.
    EXPECT_NEAR(e.shape.obox.box.max.x, 0.7071f, 1e-4f);
    EXPECT_EQ(e.shape.obox.box.max.y, 1.0f);
    EXPECT_NEAR(e.shape.obox.box.max.z, 0.7071f, 1e-4f);
    // The box's x axis turned by i * 22.5 degrees about the tube's axis.
    Vec x = e.shape.obox.matrix.x;
    // The absolute values fold the angle into 0 to 90 degrees, so the sense of the turn does not
    // matter; the four boxes read 0, 22.5, 45 and 67.5.
    Flt angle = std::atan2(std::fabs(x.z), std::fabs(x.x)) * 180 / PI;
    EXPECT_NEAR(angle, i * 22.5f, 1e-3f);
    EXPECT_NEAR(x.y, 0, 1e-6f);
  }
}

// Mass properties are the analytic ones and the actor's pose is the one given, wherever the
// centre of mass lies.
TEST(ActorCreate, MassProperties) {
  PhysicsWorld world;
  Actor box;
  box.create(Box(Vec(0, 0, 0), Vec(1, 2, 3)), 2, nullptr, false);
  // Volume 1 x 2 x 3 = 6 at density 2.
  EXPECT_FLOAT_EQ(box.dynamic->mass(), 12);
  Vec inertia = box.dynamic->inertia();
  // For a solid box each moment is mass / 12 times the sum of the other two sides squared. With
  // mass 12 that leaves 4 + 9 = 13 here, then 1 + 9 = 10 and 1 + 4 = 5.
  EXPECT_NEAR(inertia.x, 13, 1e-4f);
  EXPECT_NEAR(inertia.y, 10, 1e-4f);
  EXPECT_NEAR(inertia.z, 5, 1e-4f);

  // A heavy ball at x = 0 and a light one at x = 4: the centre lies a fifth of the way.
  ActorShapes pair;
  pair.add(Ball(1, Vec(0, 0, 0)), 4).add(Ball(1, Vec(4, 0, 0)), 1);
  Actor balls;
  balls.create(pair, 1, false);
  // Equal volumes weighted 4 to 1: (4 x 0 + 1 x 4) / 5 = 0.8.
  EXPECT_NEAR((balls.dynamic->massFrame().pos - Vec(0.8f, 0, 0)).length(), 0, 1e-5f);
  EXPECT_NEAR(balls.dynamic->mass(), 5 * BallVolume(1), 1e-4f);
  // A list has no anchor, so the origin stays at zero although the centre of mass is at x = 0.8.
  EXPECT_EQ(balls.pos(), Vec(0, 0, 0));
  Matrix m;
  m.setRotateY(0.7f);
  m.pos = Vec(3, 4, 5);
  // The matrix places the actor's origin, not its centre of mass; mixing the two up would move the
  // position read back by the 0.8 offset.
  balls.matrix(m);
  Matrix back = balls.matrix();
  EXPECT_NEAR((back.pos - m.pos).length(), 0, 1e-5f);
  EXPECT_NEAR((back.x - m.x).length(), 0, 1e-5f);
  EXPECT_NEAR((back.z - m.z).length(), 0, 1e-5f);

  // A hull of a cube weighs what the box does.
  const Vec corners[8] = {Vec(0, 0, 0), Vec(2, 0, 0), Vec(0, 1, 0), Vec(2, 1, 0), Vec(0, 0, 3), Vec(2, 0, 3), Vec(0, 1, 3), Vec(2, 1, 3)};
  MeshBase hull;
  hull.createConvex(corners, 8, 0);
  // All eight corners must survive as hull vertices, or the box formulas below would not apply.
  ASSERT_EQ(hull.vertexCount, 8);
  {
    PhysPart part;
    part.createConvex(hull, 2, true);
    ActorShapes shapes;
    shapes.add(part, 0.5f, Vec(1, 1, -1));  // a mirroring scale keeps the mass
    Actor a;
    a.create(shapes, 0.5f, false);  // densities 2 x 0.5 x 0.5
    // Volume 2 x 1 x 3 = 6 at the combined density 0.5 gives 3.
    EXPECT_NEAR(a.dynamic->mass(), 3, 1e-4f);
    // The cube's centre (1, 0.5, 1.5) with z mirrored by the scale.
    EXPECT_NEAR((a.dynamic->massFrame().pos - Vec(1, 0.5f, -1.5f)).length(), 0, 1e-5f);
    Vec i = a.dynamic->inertia();
    Flt sorted[3] = {i.x, i.y, i.z};
    // Sorted because the test does not rely on which principal axis comes first; the expected
    // moments are 1.25, 2.5 and 3.25.
    std::sort(sorted, sorted + 3);
    EXPECT_NEAR(sorted[0], 3.0f / 12 * (4 + 1), 1e-4f);
    EXPECT_NEAR(sorted[1], 3.0f / 12 * (1 + 9), 1e-4f);
    EXPECT_NEAR(sorted[2], 3.0f / 12 * (4 + 9), 1e-4f);
  }
}

// Walks one actor through its setters, its material, the kinematic switch and deletion, comparing
// the getters with the backend body where both hold the value.
TEST(ActorCreate, StateOfACreatedActor) {
  PhysicsWorld world;
  Actor a;
  a.create(Ball(0.5f, Vec(0, 0, 0)), 1, nullptr, false);
  a.group(5).user(&world).obj(&a);
  EXPECT_EQ(a.group(), 5);
  // The group number itself is stored in the filter word, not a bit mask made from it.
  EXPECT_EQ(a.actor->filter().word0, 5u);
  a.group(32);  // out of range: unchanged
  EXPECT_EQ(a.group(), 5);
  EXPECT_EQ(a.user(), &world);
  EXPECT_EQ(a.obj(), &a);
  // Null means that no material was set on the actor; the backend body uses the default one in
  // that case, as checked further down.
  EXPECT_EQ(a.material(), nullptr);
  PhysicsMaterial ice;
  ice.reset();
  ice.damping(0.25f);
  a.material(&ice);
  EXPECT_EQ(a.material(), &ice);
  EXPECT_EQ(a.actor->material(), ice.backend());
  // Returns the body to the default material before ice is deleted at the end of the test.
  a.material(nullptr);
  EXPECT_EQ(a.actor->material(), Physics.mtrl_default.backend());
  a.kinematic(true);
  EXPECT_TRUE(a.kinematic());
  a.kinematic(false);
  EXPECT_FALSE(a.kinematic());
  a.del();
  EXPECT_EQ(a.actor, nullptr);
  // After deletion the getters still answer, with zero values.
  EXPECT_EQ(a.pos(), Vec(0, 0, 0));
  EXPECT_EQ(a.group(), 0);
  a.del();  // empty: nothing
  ice.del();
}

// Each failing create ends the program with its own text, the densities as given.
TEST(ActorCreate, FatalTexts) {
  // The failing calls run in a child process started by EXPECT_EXIT, so the test itself carries on
  // after each of them.
  PhysicsWorld world;
  // Passed to the ball case to show that the report leaves the anchor's value out: only the ball,
  // the density and the kinematic flag are printed.
  Vec anchor(1, 2, 3);
  struct Case {
    std::function<void()> call;
    const char *text;
  } cases[] = {
      {[] { ActorShapes s; s.add(Ball(-1, Vec(0, 0, 0)), 1); Actor().create(s, -2, true); },
       "Can't create actor:\nActor.create(ActorShapes &shapes, Flt density, Bool kinematic);\ndensity = -2.000\nkinematic = 1"},
      {[&] { Actor().create(Ball(-1, Vec(0, 1, 0)), 2, &anchor, false); },
       "Can't create actor:\nActor.create(Ball &ball, Flt density, Vec *anchor, Bool kinematic);\nball = Radius: -1.000, Pos: 0.000, 1.000, 0.000\ndensity = 2.000\nkinematic = 0"},
      {[] { Actor().create(Box(Vec(0, 0, 0), Vec(1, 0, 1)), 1, nullptr, true); },
       "Can't create actor:\nActor.create(Box &box, Flt density, Vec *anchor, Bool kinematic);\nbox = Min: 0.000, 0.000, 0.000, Max: 1.000, 0.000, 1.000\ndensity = 1.000\nkinematic = 1"},
      {[] { Actor().create(Capsule(1, 1, Vec(0, 0, 0), Vec(0, 1, 0)), 0.5f, nullptr, false); },
       "Can't create actor:\nActor.create(Capsule &capsule, Flt density, Vec *anchor, Bool kinematic);\ncapsule = Radius: 1.000, Height: 1.000, Pos: 0.000, 0.000, 0.000, Up: 0.000, 1.000, 0.000\ndensity = 0.500\nkinematic = 0"},
      {[] { Actor().create(OBox{Box(Vec(0, 0, 0), Vec(-1, 1, 1)), MatrixIdentity}, 1, nullptr, false); },
       "Can't create actor:\nActor.create(OBox &obox, Flt density, Vec *anchor, Bool kinematic);\nobox = Min: 0.000, 0.000, 0.000, Max: -1.000, 1.000, 1.000\ndensity = 1.000\nkinematic = 0"},
      {[] { Actor().create(Tube(-1, 2, Vec(0, 0, 0), Vec(0, 1, 0)), 1, nullptr, false); },
       "Can't create actor:\nActor.create(Tube &tube, Flt density, Vec *anchor, Bool kinematic);\ntube = Radius: -1.000, Height: 2.000, Pos: 0.000, 0.000, 0.000, Up: 0.000, 1.000, 0.000\ndensity = 1.000\nkinematic = 0"},
      {[] { Actor().create(Shape(Vec(1, 2, 3)), 1, nullptr, false); },
       "Can't create actor:\nActor.create(Shape &shape, Flt density, Vec *anchor, Bool kinematic);\nshape = Point(1.000, 2.000, 3.000)\ndensity = 1.000\nkinematic = 0"},
      {[] { Actor().create(Plane(Vec(0, 0, 0), Vec(0, 0, 0))); },
       "Can't create actor:\nActor.create(Plane &plane);\nplane = Pos: 0.000, 0.000, 0.000, Normal: 0.000, 0.000, 0.000"},
      {[] { Actor().create(PhysPart(Ball(-1, Vec(0, 0, 0))), 2, Vec(1, 2, 3), false); },
       "Can't create actor:\nActor.create(PhysPart &part, Flt density, C Vec &scale, Vec *anchor,Bool kinematic);\ndensity = 2.000\nscale = 1.000, 2.000, 3.000\nkinematic = 0"},
      // Hull and mesh parts whose backend mesh cannot be made: the part report.
      {[] { PhysPart p; p.type = PHYS_CONVEX; p.mesh = PhysMesh::New(); p.mesh->type = PHYS_CONVEX; Actor().create(p, 1, Vec(1, 1, 1), false); },
       "Can't create actor from PHYS_CONVEX physical body.\nPhysics Engine Used: PhysX\nUniversal Data Available: No\nPhysX Data Available: No\n"
       "Bullet Data Available: No\nPhysX Mesh Available: No\nPhysBody file: \"\""},
      {[] {
         PhysPart p;
         p.type = PHYS_MESH;
         p.mesh = PhysMesh::New();
         p.mesh->type = PHYS_MESH;
         // Having cooked data but no usable mesh is what separates this report from the convex one
         // above: it says Yes for PhysX data and No for the PhysX mesh.
         p.mesh->cooked.setNum(8);  // no stream the parser takes
         Zero(p.mesh->cooked.data(), 8);
         Actor().create(p, 1, Vec(1, 1, 1), false);
       },
       "Can't create actor from PHYS_MESH physical body.\nPhysics Engine Used: PhysX\nUniversal Data Available: No\nPhysX Data Available: Yes\n"
       "Bullet Data Available: No\nPhysX Mesh Available: No\nPhysBody file: \"\""},
  };
  // Both the exit code and the error text must match; the text is compared through ExactLine.
  for (const Case &c : cases) EXPECT_EXIT(c.call(), testing::ExitedWithCode(255), XNTest::ExactLine(c.text));
}

// Holds no PhysicsWorld on purpose: tryCreate just answers false, while create ends the program.
TEST(ActorCreate, WithoutPhysicsStopsWithItsText) {
  // A precondition: physics left running by an earlier test would make the calls below check
  // something else.
  ASSERT_FALSE(Physics.created());
  Actor a;
  EXPECT_FALSE(a.tryCreate(Ball(1, Vec(0, 0, 0)), 1, nullptr, false));
  EXPECT_EXIT(a.create(Ball(1, Vec(0, 0, 0)), 1, nullptr, false), testing::ExitedWithCode(255),
              XNTest::ExactLine("Attempting to create an actor without creating Physics first."));
  // A torus is refused even when physics runs, yet the text here is the one about missing physics,
  // so that check comes ahead of the shape report.
  EXPECT_EXIT(a.create(Shape(Torus(2, 0.5f, Vec(0, 0, 0), Vec(0, 1, 0))), 1, nullptr, false), testing::ExitedWithCode(255),
              XNTest::ExactLine("Attempting to create an actor without creating Physics first."));
}
