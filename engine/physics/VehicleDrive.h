#pragma once
// VehicleDrive: the drivetrain of a four-wheel-drive car, the part of Vehicle that Bullet's
// raycast vehicle lacks: engine, clutch, gearbox with its automatic box, and differential. Each
// step turns the throttle and the wheels' rolling speeds into a drive torque per wheel.
//
// Step, with dt the step's length:
// 1. Gear change: a target gear other than the current one starts a change of gears.switch_time
//    seconds, during which the clutch is open; then the target becomes the current gear.
// 2. The clutch is engaged when no change runs and the gear's ratio is not 0; then
//    G = ratio x final ratio, else G = 0. The gearbox speed w_g = G x the wheels' speeds averaged
//    by their differential shares.
// 3. Engine (speed w, inertia I): torque T = accel x peak torque x the torque curve at
//    w / max speed (linear between its points), damping d = accel x damping_full +
//    (1 - accel) x (damping_zero_engaged or _disengaged), clutch K = clutch strength when
//    engaged else 0: w advances implicitly, w' = (w + dt (T + K w_g) / I) / (1 + dt (K + d) / I),
//    held in 0..max speed. The clutch passes K (w' - w_g) x G to the wheels by their shares.
// 4. Automatic box (when on, no change running, and auto_latency seconds after its last shift):
//    from neutral with throttle it goes to first; in a forward gear it shifts up from auto_up x
//    max speed and down from auto_down x max speed.
//
// Gears are the gearbox's indexes: 0 reverse, 1 neutral, 2 first, up to gears.count - 1.
// Differential types: 0 limited-slip four-wheel, 1 limited-slip front, 2 limited-slip rear,
// 3 open four-wheel, 4 open front, 5 open rear. An open one splits by its fixed shares
// (front_rear_split to the front, the left-right splits within each axle); a limited-slip one
// moves torque from the faster wheel (or axle) to the slower one whenever their speeds differ by
// more than the pair's bias, until the faster one's share is cut by bias / speed ratio.
#include "base/Types.h"

namespace XN {
struct VehicleEngine {
  Flt moi = 1, peak_torque = 500, max_speed = 600;
  Flt damping_full = 0.15f, damping_zero_engaged = 2, damping_zero_disengaged = 0.35f;
  Flt curve[3][2] = {{0, 0.8f}, {0.33f, 1}, {1, 0.8f}};  // (speed / max speed, torque / peak)

  Flt torqueFactor(Flt speed_ratio) const;
};

struct VehicleGears {
  static constexpr Int Max = 32;
  Flt ratio[Max] = {-4, 0, 4, 2, 1.5f, 1.1f, 1};
  Int count = 7;
  Flt final_ratio = 4, switch_time = 0.5f;
};

struct VehicleDifferential {
  Int type = 0;
  Flt front_rear_split = 0.45f, front_left_right = 0.5f, rear_left_right = 0.5f;
  Flt centre_bias = 1.3f, front_bias = 1.3f, rear_bias = 1.3f;

  // Each wheel's share of the drive torque (summing to 1) at the wheels' rolling speeds.
  void shares(const Flt (&wheel_speed)[4], Flt (&share)[4]) const;
};

struct VehicleDrive {
  VehicleEngine engine;
  VehicleGears gears;
  VehicleDifferential differential;
  Flt clutch_strength = 10;
  Bool auto_gear = true;
  Flt auto_up = 0.65f, auto_down = 0.5f, auto_latency = 2;

  Int gear = 2, target = 2;
  Flt engine_speed = 0;  // radians per second
  Flt switch_left = 0;   // seconds of the running change of gears
  Flt auto_wait = 0;     // seconds before the automatic box may shift again

  // Engine at rest, no change running, current and target gear first (or the highest there is).
  void reset();
  Int firstGear() const { return gears.count - 1 < 2 ? gears.count - 1 : 2; }
  // One step of dt seconds: accel 0..1, the wheels' rolling speeds (radians per second);
  // torque receives each wheel's drive torque.
  void step(Flt dt, Flt accel, const Flt (&wheel_speed)[4], Flt (&torque)[4]);
};
}  // namespace XN
