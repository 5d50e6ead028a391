// The simple vehicle's per-frame update: the wheels' rays, springs and drive, the sideways grip
// and the brakes, all as forces and impulses on the chassis (SimpleVehicle.h).
#include <algorithm>
#include <cmath>

#include "geometry/PlanePoint.h"
#include "math/ScalarMath.h"
#include "physics/Physx.h"
#include "physics/QueryReport.h"
#include "physics/SimpleVehicle.h"
#include "physics/SolidShape.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"
#include "thread/ReadWriteLock.h"

namespace XN {
namespace {
// Ground for a wheel's ray: a colliding shape facing the chassis' up axis (normal . up at least
// 0.1) of an actor the chassis does not ignore (nor the chassis itself). The ray ends on the
// nearest such hit.
struct SimpleVehicleGround : Backend::RayFilter {
  const Backend::RigidActor *chassis = nullptr;
  Vec up{0, 1, 0};

  Bool accept(const Backend::RayHit &hit) const override {
    const Backend::RigidActor *a = hit.actor;
    if (!a || a->shape().trigger || !(a->shape().flags & Backend::SHAPE_SIMULATION)) return false;
    return Dot(hit.normal, up) >= 0.1f && !ActorsIgnored(chassis, a);
  }
};

Bool SimpleVehicleDrives(Byte drive, Int wheel) {
  if (drive == 1) return wheel < 2;
  if (drive == 2) return wheel >= 2;
  return true;
}
}  // namespace

void SimpleVehicle::update() {
  // One hold of the physics lock for the whole update: the chassis' reads and pushes go to its
  // backend actor directly (under the write hold they skip the backend's own lock).
  WriteLocker lock(Physics.lock);
  if (!actor.dynamic || !Physx.scene) return;
  const Flt t = Physics.last_step_time;
  if (!(t > 0)) return;
  Backend::RigidActor &body = *actor.dynamic;
  Matrix M;
  body.frame(M.x, M.y, M.z, M.pos);
  const Vec C = body.massFrame().pos * M;
  const Flt m = body.mass();
  const Flt drive_force =
      accel_ == 0 ? 0 : (drive_ == 0 ? 0.25f : 0.5f) * (accel_ > 0 ? accelForward_ : accelBackward_) * m * accel_;
  const Flt brake_value = brake_ == 0 ? 0 : brakeDecel_ * t * 0.5f * brake_;
  const UInt groups = Physics.collisionMask(Int(body.filter().word0));
  SimpleVehicleGround ground;
  ground.chassis = ground.skip = &body;
  ground.up = M.y;
  Vec mount[Wheels];
  Matrix3 steered[Wheels];
  // The pushes of each stage are gathered and given to the chassis at once (as a central
  // impulse and an angular one about the centre of mass): nothing in a stage reads the motion
  // its own pushes change, so the sum is the same as one push after another.
  Vec impulse(0, 0, 0), angular(0, 0, 0), velocity_change(0, 0, 0);
  const auto push = [&](const Vec &j, const Vec &at) {
    impulse += j;
    angular += Cross(at - C, j);
  };
  const auto apply = [&] {
    body.addImpulse(impulse);
    body.addAngularImpulse(angular);
    impulse = angular = Vec(0, 0, 0);
  };

  // Suspension and drive.
  for (Int i = Wheels - 1; i >= 0; i--) {
    Wheel &w = wheel_[i];
    const Flt r = w.radius, h = r * 0.5f;
    mount[i] = w.pos * M;
    const Vec from = mount[i] + M.y * h;
    Vec dir;
    Flt length;
    Backend::RayHit hit;
    const Bool held = groups && FiniteVec(from) && QueryDirection(-M.y * (r + h), dir, length) &&
                      Physx.scene->raycast(from, dir, length, groups, ground, hit);
    steered[i] = Matrix3(M);
    Flt c = 0;
    const Flt x = hit.dist - h - r;
    if (held && x < 0) {
      w.contactPos = hit.pos;
      w.contactNormal = hit.normal;
      c = std::min(-x / (suspCompression_ * r), 1.0f);
      const Flt a = maxAngle_ * angle_;
      if (i < 2 && a != 0) {
        Vec axis = steered[i].y;
        axis.normalize();
        steered[i].rotate(axis, a);
      }
      if (drive_force != 0 && SimpleVehicleDrives(drive_, i)) {
        Vec f = PointOnPlane(steered[i].z, w.contactNormal);
        f.setLength(drive_force);
        impulse += f * t;
      }
    }
    const Flt spring = ((c - w.compression) * suspDamping_ / t + suspSpring_ * c) * m;
    push(w.contactNormal * spring * t, mount[i]);
    w.compression = c;
  }

  apply();

  // Sideways grip: at the corners of a square about the centre of mass when slow, on the centre
  // of mass when fast.
  const Vec v = body.linearVelocity(), av = body.angularVelocity();
  const Flt s = Dot(M.z, v);
  const Flt k = std::clamp(1 - v.length() * 0.125f, -1.0f, 0.0f), q1 = k * 0.25f, q2 = (k + 1) * 0.25f;
  Flt e = 1 - sideDamping_;
  if (e > 0) e = Pow(e, t);
  const Flt limit = grip_ * t;
  for (Int i = Wheels - 1; i >= 0; i--) {
    Wheel &w = wheel_[i];
    if (w.compression <= 0) {
      w.spin *= Pow(0.9f, t);
    } else {
      w.spin = s / w.radius;
      const Vec o((i & 1) ? spread_ : -spread_, 0, i < 2 ? spread_ : -spread_);
      const Vec p = C + o * Matrix3(M);
      const Vec u = v + Cross(av, p - C);
      const Vec n = steered[i].x;
      const Vec l = n * Dot(n, u);
      Vec b = l * e;
      b.clampLength(limit);
      velocity_change += b * q1;
      push((l * (e - 1) - b * q2) * m, p);
    }
    w.angle += w.spin * t;
  }

  // Brakes.
  for (Int i = Wheels - 1; i >= 0 && brake_value != 0; i--) {
    const Wheel &w = wheel_[i];
    if (w.compression <= 0) continue;
    Vec g = PointOnPlane(v + Cross(av, mount[i] - C), w.contactNormal);
    g.clampLength(brake_value * (i < 2 ? brakeRatio_ : 1 - brakeRatio_));
    push(-g * m, mount[i]);
  }
  apply();
  body.addVelocityChange(velocity_change);
}
}  // namespace XN
