/*
 * Builds and controls a car that runs on the backend's raycast vehicle, with a dynamic chassis
 * actor and four wheel shapes that don't collide. tryCreate works in a fixed order: chassis, id,
 * mass and inertia, wheels, raycast vehicle, filters, and last a place in Physx.sdk_vehicles. The
 * setters do nothing unless the vehicle exists, and they return it so that calls can be chained.
 */
#include "physics/Vehicle.h"

#include <algorithm>
#include <cmath>

#include "geometry/Box.h"
#include "math/Constants.h"
#include "physics/PhysBody.h"
#include "physics/Physx.h"
#include "physics/backend/RaycastVehicle.h"
#include "physics/backend/RigidActor.h"
#include "services/ErrorExit.h"
#include "thread/ReadWriteLock.h"

namespace XN {
Bool Vehicle::makeWheels(const VehicleParams &params, Flt s, Flt mass, Flt depth) {
  // k is the rear axle's share of the mass; an offset towards +z moves load to the front. Depth 4
  // and a scaled offset of 0.4 give (4 - 1.2) x 0.5 / 4 = 0.35. A body without depth is split
  // evenly.
  Flt k = depth > 0 ? (depth - 3 * params.mass_offset.z * s) * 0.5f / depth : 0.5f;
  // Keeps at least a tenth of the mass on either axle, however large the offset.
  k = std::clamp(k, 0.1f, 0.9f);
  for (Int i = 0; i < Wheels; i++) {
    const VehicleWheel &in = params.wheel[i];
    Wheel &w = wheel_[i];
    const Bool front = i < 2;
    w.radius = in.radius * s;
    w.width = in.width * s;
    w.mass = params.wheel_mass;
    // A solid disc about its axle: mass 20 and radius 0.35 give 1.225.
    w.moi = 0.5f * params.wheel_mass * w.radius * w.radius;
    w.pos = in.pos * s;
    w.damping = Physics.mtrl_default.adamping();
    w.max_brake = 1500;
    // The hand brake holds the rear wheels only, and only the front wheels steer.
    w.max_hand_brake = front ? 0 : 4000;
    w.max_steer = front ? 1.0471976f : 0;
    w.spring = 35000;
    w.damper = 4500;
    w.max_compression = 0.75f * w.radius;
    w.max_droop = 0.25f * w.radius;
    // Half of the axle's share for each wheel, so the four add up to mass. With k = 0.35 and mass
    // 1500, a front wheel carries 487.5 and a rear one 262.5.
    w.sprung_mass = (front ? 1 - k : k) * mass * 0.5f;
    w.tire = Tire();
    // Written as !(x > 0) so that NaN fails too. Wheels already made stay in place on false;
    // tryCreate's del removes them.
    if (!(w.radius > 0) || !(w.width > 0) ||
        !w.shape.tryCreate(Physx.wheel, 0, Vec(w.width, w.radius, w.radius), false))
      return false;
    w.shape.collision(false);
  }
  // Relies on the wheel order: even indexes left, odd right, the first two in front.
  front_width_ = wheel_[1].pos.x - wheel_[0].pos.x;
  rear_width_ = wheel_[3].pos.x - wheel_[2].pos.x;
  axle_separation_ = wheel_[0].pos.z - wheel_[2].pos.z;
  return true;
}

Bool Vehicle::tryCreate(const PhysBody &body, const VehicleParams &params, Flt s) {
  WriteLocker lock(Physics.lock);
  del();
  // Asked after del, so a call with a bad scale still removes the earlier vehicle.
  if (!Physics.created() || !std::isfinite(s) || !(s > 0)) return false;
  if (!actor.tryCreate(body, 1, Vec(s, s, s), false) || !actor.dynamic || actor.kinematic()) {
    del();
    return false;
  }
  scale = s;
  id = Int(Physx.vehicle_ids.take());
  // The default material first: applying it must not rescale the mass given here.
  actor.material(nullptr);
  Box box = body.box;
  // A box of no size counts as not set, and the body's parts give one instead.
  if (box.min == box.max) body.partsBox(box);
  const Vec size = (box.max - box.min) * s;
  const Flt mass = params.mass;
  actor.mass(mass);
  // Inertia of a solid box, mass / 12 times the sums of squared sides: size (2, 1, 4) and mass
  // 1200 give (1700, 2000, 500).
  actor.inertia(Vec(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z, size.x * size.x + size.y * size.y) *
                (mass * 0.083333336f));
  Backend::Pose frame;
  // The offset is added to the centre of mass the actor computed, so it shifts that centre rather
  // than replacing it.
  frame.pos = actor.massCenterL() + params.mass_offset * s;
  actor.dynamic->massFrame(frame);
  if (!makeWheels(params, s, actor.mass(), size.z) || !(vehicle_ = Backend::RaycastVehicle::Create(*actor.dynamic, Wheels))) {
    del();
    return false;
  }
  pushSprings();
  // Has to follow the id and the wheel shapes, because group writes the id into the query filters
  // of the chassis and all four wheels.
  group(0);
  collision(true);
  drive_ = VehicleDrive();
  drive_.reset();
  Memc<PhysicsVehicle *> &list = Physx.sdk_vehicles;
  // The list is kept sorted by address, which is also how a duplicate is found. std::less is used
  // because a plain < on unrelated pointers has no guaranteed order.
  Int at = 0;
  while (at < list.elms() && std::less<PhysicsVehicle *>()(list[at], this)) at++;
  if (at == list.elms() || list[at] != this) list.NewAt(at) = this;
  vehicle_->poseWheels();
  placeWheels();
  return true;
}

Vehicle &Vehicle::create(const PhysBody &body, const VehicleParams &params, Flt s) {
  if (!tryCreate(body, params, s)) ErrorExit(u"Can't create Vehicle");
  return *this;
}

void Vehicle::del() {
  WriteLocker lock(Physics.lock);
  // Listed means the raycast vehicle and the id belong to the physics that still exists; after
  // Physics.del both went with it.
  Memc<PhysicsVehicle *> &list = Physx.sdk_vehicles;
  Bool listed = false;
  for (Int i = list.elms() - 1; i >= 0; i--)
    if (list[i] == this) list.remove(i, true), listed = true;
  if (listed && vehicle_) vehicle_->release();
  if (listed && id) Physx.vehicle_ids.free(UInt(id));
  vehicle_ = nullptr;
  id = 0;
  scale = 0;
  for (Wheel &w : wheel_) {
    w.shape.del();
    const Wheel empty;
    w.radius = empty.radius, w.width = empty.width, w.mass = empty.mass, w.moi = empty.moi, w.pos = empty.pos;
    w.damping = w.max_brake = w.max_hand_brake = w.max_steer = w.spring = w.damper = w.max_compression = w.max_droop =
        w.sprung_mass = w.forward_slip = w.side_slip = 0;
    w.tire = Tire();
  }
  // The chassis goes after the raycast vehicle, which was created on it.
  actor.del();
  accel_ = brake_ = hand_brake_ = angle_ = 0;
  front_width_ = rear_width_ = axle_separation_ = 0;
  drive_ = VehicleDrive();
}

Vehicle &Vehicle::accel(Flt a) {
  // From 0 up, unlike SimpleVehicle's accel, which also takes negative values.
  if (is()) accel_ = std::clamp(a, 0.0f, 1.0f);
  return *this;
}
Vehicle &Vehicle::brake(Flt b) {
  if (is()) brake_ = std::clamp(b, 0.0f, 1.0f);
  return *this;
}
Vehicle &Vehicle::handBrake(Flt b) {
  if (is()) hand_brake_ = std::clamp(b, 0.0f, 1.0f);
  return *this;
}
Vehicle &Vehicle::angle(Flt a) {
  if (is()) angle_ = std::clamp(a, -1.0f, 1.0f);
  return *this;
}

Vehicle &Vehicle::autoGear(Bool on) {
  if (is()) drive_.auto_gear = on;
  return *this;
}

namespace {
// Gear -1 is index 0, gear 0 is index 1 and so on: with a count of 7, gear 9 ends at index 6.
// count must be at least 1, since clamp needs its low bound not above its high one.
Int VehicleGearIndex(Int g, Int count) { return g < -1 ? 0 : std::clamp(g + 1, 0, count - 1); }
}  // namespace

Vehicle &Vehicle::gear(Int g) {
  // Changes at once: current and target gear agree and a switch under way is dropped. gearTarget
  // sets the target alone.
  if (is()) drive_.gear = drive_.target = VehicleGearIndex(g, drive_.gears.count), drive_.switch_left = 0;
  return *this;
}

Vehicle &Vehicle::gearTarget(Int g) {
  if (is()) drive_.target = VehicleGearIndex(g, drive_.gears.count);
  return *this;
}

Vehicle &Vehicle::reset() {
  if (!is()) return *this;
  // Stops the chassis where it stands; pedals and steering keep their values.
  actor.vel(Vec(0, 0, 0)).angVel(Vec(0, 0, 0));
  drive_.reset();
  for (Wheel &w : wheel_) w.forward_slip = w.side_slip = 0;
  return *this;
}

Vehicle &Vehicle::enginePeakTorque(Flt t) {
  if (is()) drive_.engine.peak_torque = std::max(t, 0.0f);
  return *this;
}

Vehicle &Vehicle::engineMaxSpeed(Flt s) {
  if (is()) drive_.engine.max_speed = std::max(s, 0.0f);
  return *this;
}

Vehicle &Vehicle::subSteps(Flt threshold_speed, Int low_steps, Int high_steps) {
  if (is()) sub_threshold_ = threshold_speed, sub_low_ = low_steps, sub_high_ = high_steps;
  return *this;
}

Int Vehicle::differential() const {
  // A stored type outside 0 to 5 is reported as 0, while the setter ignores such a value.
  const Int t = is() ? drive_.differential.type : 0;
  return t >= 0 && t <= 5 ? t : 0;
}

Vehicle &Vehicle::differential(Int type) {
  if (is() && type >= 0 && type <= 5) drive_.differential.type = type;
  return *this;
}

Vehicle &Vehicle::material(PhysicsMaterial *m) {
  if (!is()) return *this;
  // The chassis keeps the mass and inertia it was given.
  const Flt mass = actor.mass();
  const Vec inertia = actor.inertia();
  actor.material(m);
  actor.mass(mass).inertia(inertia);
  return *this;
}

PhysicsMaterial *Vehicle::wheelMaterial() const { return is() ? wheel_[0].shape.material() : nullptr; }

Vehicle &Vehicle::wheelMaterial(PhysicsMaterial *m) {
  if (!is()) return *this;
  for (Wheel &w : wheel_) w.shape.material(m);
  // Replaces any wheel damping set before. Null takes the default material's value, the same one
  // makeWheels starts with.
  return wheelDamping((m ? *m : Physics.mtrl_default).adamping());
}

Vehicle &Vehicle::group(Byte g) {
  // The group becomes one bit of a 32-bit word, so 31 is the highest that fits.
  if (!is() || g >= 32) return *this;
  WriteLocker lock(Physics.lock);
  Backend::FilterData query;
  query.word0 = 1u << g;
  query.word1 = UInt(id);
  actor.group(g);
  actor.actor->queryFilter(query);
  for (Wheel &w : wheel_) {
    w.shape.group(g);
    w.shape.actor->queryFilter(query);
  }
  return *this;
}

Vehicle &Vehicle::ccd(Bool on) {
  if (!is()) return *this;
  actor.ccd(on);
  // Applies the same group again, which writes the query filters anew after the change.
  return group(group());
}

Vehicle &Vehicle::collision(Bool on) {
  if (!is()) return *this;
  actor.collision(on);
  // Only the chassis follows on; the wheel shapes stay off either way.
  for (Wheel &w : wheel_) w.shape.collision(false);
  return *this;
}

// Comes from the raycast vehicle, not from the chassis' velocity as in SimpleVehicle.
Flt Vehicle::speed() const { return is() ? vehicle_->forwardSpeed() : 0; }
Flt Vehicle::sideSpeed() const { return is() ? vehicle_->sidewaysSpeed() : 0; }
}  // namespace XN
