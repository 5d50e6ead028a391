#include <gtest/gtest.h>

#include "base/Variant.h"
#include "geometry/Box.h"
#include "math/VecGeometry.h"
#include "math/Plane.h"
#include "physics/PhysBody.h"
#include "physics/PhysPart.h"
#include "physics/Vehicle.h"
#include "physics/PhysicsErrors.h"
#include "support/ExactText.h"
#include "support/PhysicsWorld.h"

using namespace XN;
using XNTest::PhysicsWorld;

namespace {
struct CountingVehicle : PhysicsVehicle {
  int updates = 0;
  float time = 0;  // the simulated time the updates saw, summed
  void update() override { updates++, time += Physics.last_step_time; }
};
}  // namespace

// The editor's build updates the vehicles after every fetch of results, the tutorial's once
// after the stop; either way the updates cover the frame's simulated time once.
TEST(PhysicsVariants, StopWithThreePendingStepsUpdatesVehicles) {
  PhysicsWorld world;
  CountingVehicle vehicle;
  Physics.vehicles.add(&vehicle);
  Backend::RigidActor *ball = PhysicsWorld::Ball(0.5f, Vec(0, 10, 0));
  Physics.accumulated = 0;
  Physics.startSimulation(4.0f / 60 + 0.001f);
  ASSERT_EQ(Physics.steps_left, 3);
  Physics.stopSimulation();
  EXPECT_EQ(Physics.steps_left, 0);
  EXPECT_EQ(vehicle.updates, EditorBuild() ? 4 : 1);
  EXPECT_NEAR(vehicle.time, 4.0f / 60, 1e-6f);
  EXPECT_NEAR(Physics.last_step_time, 4.0f / 60, 1e-6f);
  EXPECT_NEAR(ball->pose().pos.y, 10 - 9.8f * (1 + 2 + 3 + 4) / (60.0f * 60), 0.01f);  // four steps ran
  Physics.vehicles.del();
}

// The car in frames of four steps, updated four times a frame in the editor's build (each update
// over its step) and once in the tutorial's (over the frame): it comes to rest on its springs
// and speeds up straight ahead under full throttle.
TEST(PhysicsVariants, VehiclesInFramesOfFourSteps) {
  PhysicsWorld world;
  Actor floor;
  floor.create(Plane(Vec(0, 0, 0), Vec(0, 1, 0)));
  PhysBody body;
  body.parts.setNum(1);
  body.parts[0] = PhysPart(Box(Vec(-0.8f, -0.3f, -2), Vec(0.8f, 0.3f, 2)));
  VehicleParams params;
  params.mass = 1500;
  params.wheel_mass = 20;
  const Vec pos[4] = {Vec(-0.9f, -0.35f, 1.4f), Vec(0.9f, -0.35f, 1.4f), Vec(-0.9f, -0.35f, -1.4f), Vec(0.9f, -0.35f, -1.4f)};
  for (Int i = 0; i < 4; i++) params.wheel[i] = VehicleWheel{0.4f, 0.3f, pos[i]};
  Vehicle car;
  ASSERT_TRUE(car.tryCreate(body, params));
  car.actor.pos(Vec(0, 0.75f, 0));
  const auto frames = [](Int count) {
    for (Int i = 0; i < count; i++) {
      Physics.startSimulation(4.0f / 60);
      Physics.stopSimulation();
    }
  };
  frames(45);  // three seconds
  // Updated after every step the springs hold the weight; updated once a frame, after the
  // frame's fall, the dampers share the load (and the springs compress less).
  const Flt rest = 1500 * 9.8f / (4 * 35000);
  for (Int i = 0; i < 4; i++) {
    EXPECT_TRUE(car.onGround(i));
    if (EditorBuild()) EXPECT_NEAR(car.jounce(i), rest, rest * 0.1f) << i;
    else EXPECT_NEAR(car.jounce(i), rest * 0.7f, rest * 0.1f) << i;
  }
  const Vec settled = car.actor.pos();
  frames(8);
  EXPECT_LT(Dist(car.actor.pos(), settled), 0.005f);  // at rest
  car.accel(1);
  frames(30);
  EXPECT_GT(car.speed(), 5);
  EXPECT_NEAR(car.actor.pos().x, 0, 0.2f);
}

TEST(PhysicsVariants, ErrorFilter) {
  struct Case {
    int code;
    const char *message;
    bool tutorial_stops, editor_stops;
  };
  const char *hull = "ConvexHullBuilder::CreateTrianglesFromPolygons: convex hull has a polygon with less than 3 vertices!";
  const Case cases[] = {
      {1, "debug info", false, false},
      {2, "debug warning", false, false},
      {128, "performance warning", false, false},
      {32, "Gu::ConvexMesh::loadConvexHull: convex hull init failed! more", false, false},
      {8, "Adjacencies::CreateDatabase: can't work on non-manifold meshes.", false, false},
      {8, "adjacencies::CreateDatabase: can't work on non-manifold meshes.", true, true},  // case counts
      {32, hull, true, false},
      {4, hull, true, true},
      {4, "Scene::simulate: dt is not valid", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    bool stops = EditorBuild() ? c.editor_stops : c.tutorial_stops;
    if (stops)
      EXPECT_EXIT(PhysicsErrors.reportError(c.code, c.message, "file", 1), testing::ExitedWithCode(255),
                  XNTest::ExactText("Physx(" + std::to_string(c.code) + "): " + c.message));
    else
      PhysicsErrors.reportError(c.code, c.message, "file", 1);
  }
}
