// Vehicle's tuning: the per-wheel values its setters write and its getters read (Vehicle.h).
#include <algorithm>

#include "math/Constants.h"
#include "physics/Vehicle.h"
#include "physics/backend/RaycastVehicle.h"
#include "thread/ReadWriteLock.h"

namespace XN {
namespace {
// A fixed figure that only sizes the springs' push limit; the world's own gravity is not read
// here.
constexpr Flt VehicleSpringGravity = 9.8f;
constexpr Flt VehicleForceHeadroom = 4;  // a spring pushes at most this many times its wheel's share of the weight
// Keeps the tire graph above zero from slip1 on; friction0 alone may be 0.
constexpr Flt VehicleFrictionLeast = 3.5e-5f;
}  // namespace

// Runs set on wheels first to last, both included. An empty vehicle returns untouched, which is
// what makes the setters built on this do nothing then.
template <typename Set> Vehicle &Vehicle::eachWheel(Int first, Int last, Set set) {
  if (!is()) return *this;
  for (Int i = first; i <= last; i++) set(wheel_[i]);
  return *this;
}

// Copies every wheel's values, not just the changed one. It uses vehicle_ unchecked, so callers
// test is() first.
void Vehicle::pushSprings() {
  WriteLocker lock(Physics.lock);
  const Flt mass = actor.mass();
  // The chassis' mass is read at each push, so the rates fit that mass until the next push.
  // Without mass they become 0 instead of dividing by zero.
  const Flt per_mass = mass > 0 ? 1 / mass : 0;
  for (Int i = 0; i < Wheels; i++) {
    const Wheel &w = wheel_[i];
    Backend::RaycastWheel &r = vehicle_->wheel(i);
    r.pos = w.pos;
    r.radius = w.radius;
    r.max_compression = w.max_compression;
    r.max_droop = w.max_droop;
    // A spring of 35000 under a 1400 mass chassis goes in as 25.
    r.stiffness = w.spring * per_mass;
    r.damping_compression = r.damping_relaxation = w.damper * per_mass;
    // A sprung mass of 350 allows a push of 4 x 350 x 9.8 = 13720.
    r.max_force = VehicleForceHeadroom * w.sprung_mass * VehicleSpringGravity;
  }
}

Flt Vehicle::maxSteer() const { return is() ? wheel_[0].max_steer : 0; }
// No push into the raycast vehicle is needed: update reads the steering and brake limits from the
// wheels each time.
Vehicle &Vehicle::maxSteer(Flt a) { return eachWheel(0, 1, [a](Wheel &w) { w.max_steer = std::clamp(a, 0.0f, PI_2); }); }
Flt Vehicle::brakeTorque() const { return is() ? wheel_[2].max_brake : 0; }
Vehicle &Vehicle::brakeTorque(Flt t) { return eachWheel(0, 3, [t](Wheel &w) { w.max_brake = std::max(t, 0.0f); }); }
// Read from a rear wheel, since the setter leaves the front ones alone.
Flt Vehicle::handBrakeTorque() const { return is() ? wheel_[2].max_hand_brake : 0; }
Vehicle &Vehicle::handBrakeTorque(Flt t) { return eachWheel(2, 3, [t](Wheel &w) { w.max_hand_brake = std::max(t, 0.0f); }); }
Flt Vehicle::wheelDamping() const { return is() ? wheel_[0].damping : 0; }
Vehicle &Vehicle::wheelDamping(Flt d) { return eachWheel(0, 3, [d](Wheel &w) { w.damping = std::max(d, 0.0f); }); }

Flt Vehicle::suspSpring() const { return is() ? wheel_[0].spring : 0; }
Vehicle &Vehicle::suspSpring(Flt s) {
  eachWheel(0, 3, [s](Wheel &w) { w.spring = std::max(s, 0.0f); });
  // The raycast vehicle holds its own copy of the rates, so the new value has no effect until
  // pushed. The test is needed because eachWheel returns quietly on an empty vehicle.
  if (is()) pushSprings();
  return *this;
}
Flt Vehicle::suspDamping() const { return is() ? wheel_[0].damper : 0; }
Vehicle &Vehicle::suspDamping(Flt d) {
  eachWheel(0, 3, [d](Wheel &w) { w.damper = std::max(d, 0.0f); });
  if (is()) pushSprings();
  return *this;
}
// Stored as a length and answered as a fraction of wheel 0's radius; a radius of 0 answers 0
// rather than dividing by it.
Flt Vehicle::suspCompression() const { return is() && wheel_[0].radius > 0 ? wheel_[0].max_compression / wheel_[0].radius : 0; }
Vehicle &Vehicle::suspCompression(Flt c) {
  // Each wheel uses its own radius: 0.75 on a radius of 0.4 stores 0.3, so wheels of different
  // size get different travel.
  eachWheel(0, 3, [c](Wheel &w) { w.max_compression = std::clamp(c, 0.0f, 1.0f) * w.radius; });
  if (is()) pushSprings();
  return *this;
}
Flt Vehicle::suspDroop() const { return is() && wheel_[0].radius > 0 ? wheel_[0].max_droop / wheel_[0].radius : 0; }
Vehicle &Vehicle::suspDroop(Flt d) {
  eachWheel(0, 3, [d](Wheel &w) { w.max_droop = std::clamp(d, 0.0f, 1.0f) * w.radius; });
  if (is()) pushSprings();
  return *this;
}

Flt Vehicle::tireLatStiffX() const { return is() ? wheel_[0].tire.lat_stiff_x : 0; }
Vehicle &Vehicle::tireLatStiffX(Flt v) { return eachWheel(0, 3, [v](Wheel &w) { w.tire.lat_stiff_x = std::max(v, 0.0f); }); }
Flt Vehicle::tireLatStiffY() const { return is() ? wheel_[0].tire.lat_stiff_y : 0; }
Vehicle &Vehicle::tireLatStiffY(Flt v) { return eachWheel(0, 3, [v](Wheel &w) { w.tire.lat_stiff_y = std::max(v, 0.0f); }); }
Flt Vehicle::tireLongStiff() const { return is() ? wheel_[0].tire.long_stiff : 0; }
Vehicle &Vehicle::tireLongStiff(Flt v) { return eachWheel(0, 3, [v](Wheel &w) { w.tire.long_stiff = std::max(v, 0.0f); }); }
Flt Vehicle::tireCamberStiff() const { return is() ? wheel_[0].tire.camber_stiff : 0; }
Vehicle &Vehicle::tireCamberStiff(Flt v) { return eachWheel(0, 3, [v](Wheel &w) { w.tire.camber_stiff = std::max(v, 0.0f); }); }
Flt Vehicle::tireFriction0() const { return is() ? wheel_[0].tire.friction0 : 0; }
Vehicle &Vehicle::tireFriction0(Flt v) { return eachWheel(0, 3, [v](Wheel &w) { w.tire.friction0 = std::max(v, 0.0f); }); }
Flt Vehicle::tireSlip1() const { return is() ? wheel_[0].tire.slip1 : 0; }
// Not checked against slip2. If slip1 is the larger, the graph goes from friction1 straight to
// friction2 past slip1.
Vehicle &Vehicle::tireSlip1(Flt v) { return eachWheel(0, 3, [v](Wheel &w) { w.tire.slip1 = std::max(v, 0.0f); }); }
Flt Vehicle::tireFriction1() const { return is() ? wheel_[0].tire.friction1 : 0; }
Vehicle &Vehicle::tireFriction1(Flt v) { return eachWheel(0, 3, [v](Wheel &w) { w.tire.friction1 = std::max(v, VehicleFrictionLeast); }); }
Flt Vehicle::tireSlip2() const { return is() ? wheel_[0].tire.slip2 : 0; }
Vehicle &Vehicle::tireSlip2(Flt v) { return eachWheel(0, 3, [v](Wheel &w) { w.tire.slip2 = std::max(v, 0.0f); }); }
Flt Vehicle::tireFriction2() const { return is() ? wheel_[0].tire.friction2 : 0; }
Vehicle &Vehicle::tireFriction2(Flt v) { return eachWheel(0, 3, [v](Wheel &w) { w.tire.friction2 = std::max(v, VehicleFrictionLeast); }); }
Int Vehicle::tireType() const { return is() ? wheel_[0].tire.type : 0; }
Vehicle &Vehicle::tireType(Int type) { return eachWheel(0, 3, [type](Wheel &w) { w.tire.type = type; }); }

// The update multiplies this into the ground's friction, using the forward slip left by the
// previous update. With friction1 1.2 at slip 0.1 and friction2 0.8 at slip 1, a slip of 0.55 lies
// halfway and gives 1.
Flt Vehicle::Tire::friction(Flt slip) const {
  slip = std::abs(slip);
  // With slip1 at 0 the first stretch has no length: slip 0 answers friction1, and friction0 plays
  // no part.
  if (slip <= slip1) return slip1 > 0 ? friction0 + (friction1 - friction0) * slip / slip1 : friction1;
  if (slip <= slip2) return slip2 > slip1 ? friction1 + (friction2 - friction1) * (slip - slip1) / (slip2 - slip1) : friction2;
  return friction2;
}
}  // namespace XN
