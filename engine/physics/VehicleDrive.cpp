/*
 * Turns the throttle and four wheel speeds into four drive torques, one time step per call. The
 * step first settles the gear, then asks the differential for shares, which serve twice: they
 * average the wheel speeds into one shaft speed and split the clutch's torque back over the
 * wheels. Engine speed, gear, target and two timers carry over between steps. The automatic box
 * runs last, so a target it picks starts its gear change in the next step.
 */
#include "physics/VehicleDrive.h"

#include <algorithm>
#include <cmath>

namespace XN {
namespace {
// A limited-slip pair: when one side turns faster than bias x the other, part of its share
// moves to the slower side.
void VehicleLimitSlip(Flt &share_a, Flt &share_b, Flt speed_a, Flt speed_b, Flt bias) {
  const Flt a = std::abs(speed_a), b = std::abs(speed_b);
  if (a > bias * b && a > 0) {
    // What one side loses the other gains, so the pair's sum stays. With shares of 0.5, speeds 20
    // and 10 and bias 1.3, cut is 0.5 x (1 - 13 / 20) = 0.175, giving 0.325 and 0.675.
    const Flt cut = share_a * (1 - bias * b / a);
    share_a -= cut, share_b += cut;
  } else if (b > bias * a && b > 0) {
    const Flt cut = share_b * (1 - bias * a / b);
    share_b -= cut, share_a += cut;
  }
}
}  // namespace

Flt VehicleEngine::torqueFactor(Flt x) const {
  if (x <= curve[0][0]) return curve[0][1];
  for (Int i = 1; i < 3; i++)
    if (x <= curve[i][0]) {
      const Flt span = curve[i][0] - curve[i - 1][0];
      // At x = 0.665 on the default curve, t is 0.5 between 0.33 and 1, and the factor is 0.9.
      const Flt t = span > 0 ? (x - curve[i - 1][0]) / span : 1;
      return curve[i - 1][1] + (curve[i][1] - curve[i - 1][1]) * t;
    }
  return curve[2][1];
}

void VehicleDifferential::shares(const Flt (&speed)[4], Flt (&share)[4]) const {
  const Bool limited = type >= 0 && type <= 2;
  // Types 3 to 5 repeat the layouts of 0 to 2 without the limiting; a type out of range acts as
  // open four-wheel.
  const Int kind = type >= 0 && type <= 5 ? type % 3 : 0;  // 0 four-wheel, 1 front, 2 rear
  Flt front = kind == 0 ? front_rear_split : kind == 1 ? 1 : 0, rear = 1 - front;
  if (limited && kind == 0)
    VehicleLimitSlip(front, rear, (speed[0] + speed[1]) * 0.5f, (speed[2] + speed[3]) * 0.5f, centre_bias);
  Flt fl = front_left_right, fr = 1 - front_left_right, rl = rear_left_right, rr = 1 - rear_left_right;
  if (limited) {
    VehicleLimitSlip(fl, fr, speed[0], speed[1], front_bias);
    VehicleLimitSlip(rl, rr, speed[2], speed[3], rear_bias);
  }
  share[0] = front * fl, share[1] = front * fr, share[2] = rear * rl, share[3] = rear * rr;
}

void VehicleDrive::reset() {
  engine_speed = 0;
  switch_left = 0;
  auto_wait = 0;
  gear = target = firstGear();
}

void VehicleDrive::step(Flt dt, Flt accel, const Flt (&wheel_speed)[4], Flt (&torque)[4]) {
  // Cleared before the early return, so the caller gets zeros rather than unset values.
  for (Flt &t : torque) t = 0;
  if (!(dt > 0) || gears.count <= 0) return;
  gear = std::clamp(gear, 0, gears.count - 1);
  target = std::clamp(target, 0, gears.count - 1);
  accel = std::clamp(accel, 0.0f, 1.0f);
  if (target != gear && switch_left <= 0) switch_left = gears.switch_time;
  if (switch_left > 0) {
    switch_left -= dt;
    // The clutch closes again in the same step that ends the change.
    if (switch_left <= 0) gear = target, switch_left = 0;
  }
  const Bool engaged = switch_left <= 0 && gears.ratio[gear] != 0;
  const Flt G = engaged ? gears.ratio[gear] * gears.final_ratio : 0;
  Flt share[4];
  differential.shares(wheel_speed, share);
  Flt wheels = 0;
  for (Int i = 0; i < 4; i++) wheels += share[i] * wheel_speed[i];
  const Flt w_g = G * wheels;
  const Flt inertia = engine.moi > 0 ? engine.moi : 1;
  const Flt T = accel * engine.peak_torque * engine.torqueFactor(engine.max_speed > 0 ? engine_speed / engine.max_speed : 0);
  const Flt d = accel * engine.damping_full + (1 - accel) * (engaged ? engine.damping_zero_engaged : engine.damping_zero_disengaged);
  const Flt K = engaged ? clutch_strength : 0;
  // Dividing by the clutch and damping terms keeps a stiff clutch from overshooting. From rest in
  // first gear (G = 16) at full throttle, dt 0.02: 8 / 1.203 = 6.65.
  engine_speed = (engine_speed + dt * (T + K * w_g) / inertia) / (1 + dt * (K + d) / inertia);
  engine_speed = std::clamp(engine_speed, 0.0f, std::max(engine.max_speed, 0.0f));
  // Negative in a forward gear when the wheels outrun the engine, which then brakes them.
  const Flt clutch = K * (engine_speed - w_g) * G;
  for (Int i = 0; i < 4; i++) torque[i] = clutch * share[i];

  // The automatic box.
  auto_wait -= dt;
  if (!auto_gear || gear != target || switch_left > 0 || auto_wait > 0) return;
  const Int first = firstGear();
  if (gear == 1 && accel > 0 && first > 1) target = first;
  else if (gear >= first && first >= 2 && gear < gears.count - 1 && engine_speed >= auto_up * engine.max_speed) target = gear + 1;
  else if (gear > first && first >= 2 && engine_speed <= auto_down * engine.max_speed) target = gear - 1;
  if (target != gear) auto_wait = auto_latency;
}
}  // namespace XN
