#include <gtest/gtest.h>

#include "base/Variant.h"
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
