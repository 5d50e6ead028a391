// The car's drivetrain on its own: differential shares, the clutch during a change of gears, the
// engine's speed limits and the automatic box.
#include <gtest/gtest.h>

#include "physics/VehicleDrive.h"

using namespace XN;

TEST(VehicleDrive, DifferentialShares) {
  const struct {
    Int type;
    Flt speed[4], share[4];
  } cases[] = {
      {3, {10, 10, 10, 10}, {0.225f, 0.225f, 0.275f, 0.275f}},  // open four-wheel: 0.45 to the front
      {4, {10, 30, 10, 10}, {0.5f, 0.5f, 0, 0}},                // open front, whatever the speeds
      {5, {10, 10, 10, 10}, {0, 0, 0.5f, 0.5f}},                // open rear
      {0, {10, 10, 10, 10}, {0.225f, 0.225f, 0.275f, 0.275f}},  // limited slip at equal speeds: as open
      {1, {10, 26, 0, 0}, {0.75f, 0.25f, 0, 0}},                // front right twice the bias: its share halved
      {2, {0, 0, 0, 10}, {0, 0, 1, 0}},                         // rear right spinning, left still: all to the left
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    VehicleDifferential d;
    d.type = c.type;
    Flt share[4];
    d.shares(c.speed, share);
    for (Int i = 0; i < 4; i++) EXPECT_NEAR(share[i], c.share[i], 1e-5f) << i;
  }
}

// A change of gears opens the clutch for the switch time: no torque reaches the wheels, then the
// target is the current gear.
TEST(VehicleDrive, GearChangeOpensTheClutch) {
  VehicleDrive d;
  d.reset();
  d.auto_gear = false;
  const Flt still[4] = {0, 0, 0, 0};
  Flt torque[4];
  d.step(0.125f, 1, still, torque);
  EXPECT_GT(torque[0], 0);
  d.target = 3;
  for (Int i = 0; i < 3; i++) {  // 0.375 s of the 0.5
    d.step(0.125f, 1, still, torque);
    EXPECT_EQ(d.gear, 2);
    EXPECT_EQ(torque[0] + torque[1] + torque[2] + torque[3], 0);
  }
  d.step(0.125f, 1, still, torque);
  EXPECT_EQ(d.gear, 3);
  EXPECT_GT(torque[0], 0);
  d.gear = d.target = 0;  // reverse drives backwards
  d.step(0.125f, 1, still, torque);
  EXPECT_LT(torque[0], 0);
}

// Free of the wheels (neutral), full throttle takes the engine to its maximum speed and no
// further, even in long steps; with the automatic box on, throttle in neutral selects first.
TEST(VehicleDrive, EngineSpeedAndTheAutomaticBox) {
  VehicleDrive d;
  d.reset();
  d.auto_gear = false;
  d.gear = d.target = 1;
  const Flt still[4] = {0, 0, 0, 0};
  Flt torque[4];
  for (Int i = 0; i < 100; i++) d.step(0.5f, 1, still, torque);
  EXPECT_FLOAT_EQ(d.engine_speed, 600);
  for (Int i = 0; i < 100; i++) d.step(0.5f, 0, still, torque);
  EXPECT_LT(d.engine_speed, 1);
  d.auto_gear = true;
  d.step(0.01f, 1, still, torque);
  EXPECT_EQ(d.target, 2);

  // In first, wheels fast enough to spin the engine past 0.65 of its maximum: up to second.
  VehicleDrive up;
  up.reset();
  const Flt fast[4] = {30, 30, 30, 30};  // 30 x 4 x 4 = 480 rad/s at the gearbox
  for (Int i = 0; i < 120 && up.target == 2; i++) up.step(1.0f / 60, 1, fast, torque);
  EXPECT_EQ(up.target, 3);
}
