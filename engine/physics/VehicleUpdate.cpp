// Vehicle's per-frame update and its wheels' state (Vehicle.h).
#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "physics/PhysPose.h"
#include "physics/Physx.h"
#include "physics/Vehicle.h"
#include "physics/backend/Material.h"
#include "physics/backend/RaycastVehicle.h"
#include "physics/backend/RigidActor.h"
#include "thread/ReadWriteLock.h"

namespace XN {
namespace {
const PhysicsMaterial &VehicleSurface(const Backend::RigidActor *actor) {
  const Backend::Material *m = actor ? actor->material() : nullptr;
  return m && m->userData ? *static_cast<const PhysicsMaterial *>(m->userData) : Physics.mtrl_default;
}
}  // namespace

Flt Vehicle::steerAngle(Int i) const {
  if (i >= 2) return 0;
  const Flt a = angle_ * wheel_[i].max_steer;
  if (a == 0 || !(axle_separation_ > 0)) return a;
  // Ackermann: both front wheels turn about one point on the rear axle's line; the inner one
  // (the right wheel in a right turn) turns further.
  const Flt radius = axle_separation_ / std::tan(std::abs(a));
  const Bool inner = (a > 0) == (i == 1);
  const Flt r = inner ? radius - front_width_ * 0.5f : radius + front_width_ * 0.5f;
  const Flt turned = r > 0 ? std::atan(axle_separation_ / r) : PI_2;
  return a > 0 ? turned : -turned;
}

void Vehicle::update() {
  // One hold of the physics lock for the whole update (rays, Bullet's step, the wheel actors):
  // the chassis' own calls under it skip the backend's lock.
  WriteLocker lock(Physics.lock);
  if (!is() || !actor.dynamic || !Physx.wheel_query) return;
  const Flt t = Physics.last_step_time;
  if (!(t > 0)) return;
  Backend::FilterData query;
  query.word1 = UInt(id);
  vehicle_->castRays(*Physx.wheel_query, query);

  Flt speeds[Wheels], torque[Wheels];
  for (Int i = 0; i < Wheels; i++) {
    Backend::RaycastWheel &r = vehicle_->wheel(i);
    const Wheel &w = wheel_[i];
    ActorInfo ground;
    ground.set(r.ground);
    const Flt factor = r.ground ? Physics.wheel_friction(VehicleSurface(r.ground), VehicleSurface(w.shape.actor), ground, i) : 1;
    r.friction = factor * w.tire.friction(w.forward_slip);
    speeds[i] = r.rotation_speed;
  }
  drive_.step(t, accel_, speeds, torque);
  Flt cut[Wheels];
  for (Int i = 0; i < Wheels; i++) {
    Backend::RaycastWheel &r = vehicle_->wheel(i);
    const Wheel &w = wheel_[i];
    // The tire passes at most friction x its load along the ground (Bullet limits only the sum
    // with the sideways grip, and not at all while nothing pushes sideways). A braking wheel is
    // not driven: Bullet brakes only the wheels without engine force.
    const Flt grip = r.friction * r.spring_force;
    const Flt brake = (brake_ * w.max_brake + hand_brake_ * w.max_hand_brake) / w.radius, drive = std::abs(torque[i]) / w.radius;
    const Flt wanted = brake > 0 ? brake : drive;
    cut[i] = wanted > grip && wanted > 0 ? 1 - grip / wanted : 0;
    r.brake = std::min(brake, grip) * t;
    r.engine_force = brake > 0 ? 0 : std::clamp(torque[i] / w.radius, -grip, grip);
    r.steering = steerAngle(i);
  }
  vehicle_->update(t);

  // The chassis' motion after the step, read once for the four slips.
  const Backend::RigidActor &body = *actor.dynamic;
  Matrix M;
  body.frame(M.x, M.y, M.z, M.pos);
  const Vec C = body.massFrame().pos * M, vel = body.linearVelocity(), ang_vel = body.angularVelocity();
  for (Int i = 0; i < Wheels; i++) {
    const Backend::RaycastWheel &r = vehicle_->wheel(i);
    Wheel &w = wheel_[i];
    w.forward_slip = w.side_slip = 0;
    if (!r.contact) continue;
    w.forward_slip = std::max(1 - r.skid, cut[i]);
    // Along the steered wheel's axes (its rolling turns neither the way it heads nor its axle).
    const Vec v = vel + Cross(ang_vel, r.contact_pos - C);
    const Flt f = Dot(r.forward, v), s = Dot(r.axle, v);
    w.side_slip = f == 0 && s == 0 ? 0 : std::atan2(s, std::abs(f));
  }
  placeWheels();
}

void Vehicle::placeWheels() {
  WriteLocker lock(Physics.lock);
  Backend::RigidActor *shapes[Wheels];
  for (Int i = 0; i < Wheels; i++) shapes[i] = wheel_[i].shape.actor;
  vehicle_->placeActors(shapes);
}

Bool Vehicle::onGround(Int i) const { return valid(i) && is() && vehicle_->wheel(i).contact; }

Bool Vehicle::onGroundAny() const {
  for (Int i = 0; i < Wheels; i++)
    if (onGround(i)) return true;
  return false;
}

Flt Vehicle::jounce(Int i) const { return onGround(i) ? vehicle_->wheel(i).jounce : 0; }
Flt Vehicle::compression(Int i) const { return onGround(i) && wheel_[i].max_compression > 0 ? jounce(i) / wheel_[i].max_compression : 0; }
Vec Vehicle::wheelContactPos(Int i) const { return valid(i) && is() ? vehicle_->wheel(i).contact_pos : Vec(0, 0, 0); }
Flt Vehicle::wheelSpin(Int i) const { return valid(i) && is() ? vehicle_->wheel(i).rotation_speed : 0; }

Matrix Vehicle::wheelMatrix(Int i) const {
  if (!valid(i) || !is()) return actor.matrix();
  Matrix m = PoseToMatrix(vehicle_->wheel(i).pose);
  if (!(i & 1)) m.x = -m.x, m.z = -m.z;
  return m;
}

Vec Vehicle::wheelAngVel(Int i) const {
  if (!valid(i) || !is()) return Vec(0, 0, 0);
  return vehicle_->wheel(i).axle * vehicle_->wheel(i).rotation_speed;
}

Vec Vehicle::wheelPos(Int i) const { return valid(i) && is() ? wheel_[i].pos : actor.pos(); }
}  // namespace XN
