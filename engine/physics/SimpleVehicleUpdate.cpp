// The simple vehicle's per-frame update: the wheels' rays, springs and drive, the sideways grip
// and the brakes, all as forces and impulses on the chassis (SimpleVehicle.h).
#include <algorithm>
#include <cmath>

#include "geometry/PlanePoint.h"
#include "math/ScalarMath.h"
#include "physics/Physx.h"
#include "physics/SimpleVehicle.h"

namespace XN {
namespace {
// The nearest ground along a wheel's ray: hits on shapes that collide, facing the chassis' up
// axis (normal . up at least 0.1), of actors the chassis does not ignore (nor the chassis
// itself). Runs under the physics lock for reading.
struct SimpleVehicleCallback : PhysHitCallback {
  const Actor *chassis = nullptr;
  Bool held = false;
  Flt dist = 0;
  Vec pos{0, 0, 0}, normal{0, 0, 0}, up{0, 1, 0};

  Bool hit(PhysHit &hit) override {
    if (!hit.collision || (held && dist <= hit.dist) || Dot(hit.normal, up) < 0.1f) return true;
    if (hit.actor == chassis->actor || (hit.actor && ActorsIgnored(chassis->actor, hit.actor))) return true;
    held = true;
    dist = hit.dist, pos = hit.pos, normal = hit.normal;
    return true;
  }
};

Bool SimpleVehicleDrives(Byte drive, Int wheel) {
  if (drive == 1) return wheel < 2;
  if (drive == 2) return wheel >= 2;
  return true;
}
}  // namespace

void SimpleVehicle::update() {
  if (!actor.dynamic) return;
  const Flt t = Physics.last_step_time;
  if (!(t > 0)) return;
  const Matrix M = actor.matrix();
  const Vec C = actor.massCenterW();
  const Flt m = actor.mass();
  const Flt drive_force =
      accel_ == 0 ? 0 : (drive_ == 0 ? 0.25f : 0.5f) * (accel_ > 0 ? accelForward_ : accelBackward_) * m * accel_;
  const Flt brake_value = brake_ == 0 ? 0 : brakeDecel_ * t * 0.5f * brake_;
  const UInt groups = Physics.collisionMask(actor.group());
  Vec mount[Wheels];
  Matrix3 steered[Wheels];

  // Suspension and drive.
  for (Int i = Wheels - 1; i >= 0; i--) {
    Wheel &w = wheel_[i];
    const Flt r = w.radius, h = r * 0.5f;
    mount[i] = w.pos * M;
    SimpleVehicleCallback ground;
    ground.chassis = &actor;
    ground.up = M.y;
    Physics.ray(mount[i] + M.y * h, -M.y * (r + h), ground, groups);
    steered[i] = Matrix3(M);
    Flt c = 0;
    const Flt x = ground.dist - h - r;
    if (ground.held && x < 0) {
      w.contactPos = ground.pos;
      w.contactNormal = ground.normal;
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
        actor.addForce(f);
      }
    }
    const Flt spring = ((c - w.compression) * suspDamping_ / t + suspSpring_ * c) * m;
    actor.addForce(w.contactNormal * spring, mount[i]);
    w.compression = c;
  }

  // Sideways grip: at the corners of a square about the centre of mass when slow, on the centre
  // of mass when fast.
  const Vec v = actor.vel(), av = actor.angVel();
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
      actor.addVel(b * q1);
      actor.addImpulse((l * (e - 1) - b * q2) * m, p);
    }
    w.angle += w.spin * t;
  }

  // Brakes.
  if (brake_value == 0) return;
  for (Int i = Wheels - 1; i >= 0; i--) {
    const Wheel &w = wheel_[i];
    if (w.compression <= 0) continue;
    Vec g = PointOnPlane(v + Cross(av, mount[i] - C), w.contactNormal);
    g.clampLength(brake_value * (i < 2 ? brakeRatio_ : 1 - brakeRatio_));
    actor.addImpulse(-g * m, mount[i]);
  }
}
}  // namespace XN
