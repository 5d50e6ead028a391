/*
 * Builds, tunes and answers questions about a car whose only body is the chassis actor. tryCreate
 * makes the chassis, puts the settings at their defaults and folds the wheels' mass into the
 * chassis, so settings given before it are lost. The slip, axis and matrix getters combine the
 * wheel state that update or load wrote last with the chassis' present motion. tryCreate and del
 * take the physics lock for writing; the setters and getters here take none.
 */
#include "physics/SimpleVehicle.h"

#include <algorithm>
#include <cmath>

#include "math/Constants.h"
#include "math/VecGeometry.h"
#include "physics/PhysBody.h"
#include "services/ErrorExit.h"
#include "thread/ReadWriteLock.h"

namespace XN {
void SimpleVehicle::defaults() {
  drive_ = 0;
  accel_ = brake_ = angle_ = 0;
  accelForward_ = 10;
  accelBackward_ = 4.5f;
  brakeDecel_ = 12;
  brakeRatio_ = 0.43f;
  maxAngle_ = 1.0471976f;
  grip_ = 13;
  sideDamping_ = 0.3f;
  suspSpring_ = 20;
  suspDamping_ = 0.7f;
  suspCompression_ = 0.75f;
}

void SimpleVehicle::clearFields() {
  drive_ = 0;
  accel_ = brake_ = angle_ = accelForward_ = accelBackward_ = brakeDecel_ = brakeRatio_ = maxAngle_ = grip_ = sideDamping_ =
      suspSpring_ = suspDamping_ = suspCompression_ = scale_ = spread_ = 0;
  // Zeros are spelled out because a default Wheel has the contact normal (0, 1, 0), which is what
  // tryCreate starts from instead.
  for (Wheel &w : wheel_) w = Wheel{0, 0, 0, 0, Vec(0, 0, 0), Vec(0, 0, 0), Vec(0, 0, 0)};
}

Bool SimpleVehicle::tryCreate(const PhysBody &body, const VehicleWheel (&wheel)[Wheels], Flt density, Flt scale) {
  WriteLocker lock(Physics.lock);
  // Drops an earlier chassis and listing first, so a failure below leaves the vehicle unlisted.
  // del takes the lock again, so the lock has to allow its holder to re-enter.
  del();
  if (!actor.tryCreate(body, density, Vec(scale, scale, scale), false) || !actor.dynamic) {
    actor.del();
    clearFields();
    return false;
  }
  defaults();
  scale_ = scale;
  // The wheels as discs of their size at half the body's density, added to the chassis.
  const Flt d = body.density() * density * 0.5f;
  Flt mass = actor.mass(), total = mass;
  // centre gathers position times mass for the chassis and each wheel and is divided by the total
  // below; middle is the plain average of the mounting points.
  Vec centre = actor.massCenterL() * mass, middle(0, 0, 0);
  for (Int i = 0; i < Wheels; i++) {
    Wheel &w = wheel_[i];
    w = Wheel{};
    w.radius = wheel[i].radius * scale;
    w.pos = wheel[i].pos * scale;
    // Volume of a cylinder times density: radius 0.3, width 0.2 and d = 0.5 give PI x 0.09 x 0.2 x
    // 0.5, about 0.028.
    const Flt m = PI * w.radius * w.radius * (wheel[i].width * scale) * d;
    total += m;
    centre += w.pos * m;
    middle += w.pos;
  }
  // A massless body with massless wheels keeps what the actor had, as the division would fail.
  if (total != 0) {
    actor.massCenterL(centre / total);
    actor.mass(total);
  }
  middle /= Flt(Wheels);
  Flt spread = 0;
  for (const Wheel &w : wheel_) spread += Dist(w.pos, middle);
  // The mean distance to the middle times cos 45 degrees is half the side of a square with corners
  // that far out. Wheels at x and z of +-1 are 1.414 away and give 1.
  spread_ = spread * 0.25f * 0.7071067811865475f;
  Memc<PhysicsVehicle *> &list = Physics.vehicles;
  // del has already unlisted this vehicle; the search upholds the rule that the list has no
  // duplicates.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.add(this);
  return true;
}

SimpleVehicle &SimpleVehicle::create(const PhysBody &body, const VehicleWheel (&wheel)[Wheels], Flt density, Flt scale) {
  if (!tryCreate(body, wheel, density, scale)) ErrorExit(u"Can't create SimpleVehicle");
  return *this;
}

void SimpleVehicle::del() {
  // Off the list even when the chassis went already (a vehicle must never stay listed).
  WriteLocker lock(Physics.lock);
  Memc<PhysicsVehicle *> &list = Physics.vehicles;
  // Walks backwards so that a removal doesn't shift entries still to be visited.
  for (Int i = list.elms() - 1; i >= 0; i--)
    if (list[i] == this) list.remove(i, true);
  if (!actor.actor) return;
  actor.del();
  clearFields();
}

// The setters clamp without asking for a chassis: accel(-3) stores -1.
SimpleVehicle &SimpleVehicle::accel(Flt a) { accel_ = std::clamp(a, -1.0f, 1.0f); return *this; }
SimpleVehicle &SimpleVehicle::brake(Flt b) { brake_ = std::clamp(b, 0.0f, 1.0f); return *this; }
SimpleVehicle &SimpleVehicle::angle(Flt a) { angle_ = std::clamp(a, -1.0f, 1.0f); return *this; }
SimpleVehicle &SimpleVehicle::accelForward(Flt a) { accelForward_ = std::max(a, 0.0f); return *this; }
SimpleVehicle &SimpleVehicle::accelBackward(Flt a) { accelBackward_ = std::max(a, 0.0f); return *this; }
SimpleVehicle &SimpleVehicle::brakeDecel(Flt d) { brakeDecel_ = std::max(d, 0.0f); return *this; }
SimpleVehicle &SimpleVehicle::brakeRatio(Flt r) { brakeRatio_ = std::clamp(r, 0.0f, 1.0f); return *this; }
SimpleVehicle &SimpleVehicle::maxAngle(Flt a) { maxAngle_ = std::clamp(a, 0.0f, PI_2); return *this; }
SimpleVehicle &SimpleVehicle::grip(Flt g) { grip_ = std::max(g, 0.0f); return *this; }
SimpleVehicle &SimpleVehicle::sideDamping(Flt d) { sideDamping_ = std::clamp(d, 0.0f, 1.0f); return *this; }
SimpleVehicle &SimpleVehicle::suspSpring(Flt s) { suspSpring_ = std::max(s, 0.0f); return *this; }
SimpleVehicle &SimpleVehicle::suspDamping(Flt d) { suspDamping_ = std::max(d, 0.0f); return *this; }
SimpleVehicle &SimpleVehicle::suspCompression(Flt c) { suspCompression_ = std::clamp(c, 0.0f, 1.0f); return *this; }

// Signed: negative while the car rolls backwards.
Flt SimpleVehicle::speed() const { return Dot(actor.vel(), actor.orn().z); }
Flt SimpleVehicle::sideSpeed() const { return Dot(actor.vel(), actor.orn().x); }

Int SimpleVehicle::onGroundCount() const {
  Int n = 0;
  for (const Wheel &w : wheel_) n += w.compression > 0;
  return n;
}

Matrix3 SimpleVehicle::steering() const {
  Matrix3 m;
  m.setRotateY(angle_ * maxAngle_);
  return m;
}

Vec SimpleVehicle::wheelAxis(Int i) const {
  if (!valid(i)) return Vec(0, 0, 0);
  const Matrix3 orn = actor.orn();
  if (i >= 2) return orn.x;
  const Flt a = angle_ * maxAngle_;
  // Stays at right angles to wheelDir. With angle 0.5 and the default maxAngle, a is 30 degrees:
  // the axle is (0.866, 0, -0.5) and the direction (0.5, 0, 0.866) before the chassis turns them.
  return Vec(std::cos(a), 0, -std::sin(a)) * orn;
}

Vec SimpleVehicle::wheelDir(Int i) const {
  if (!valid(i)) return Vec(0, 0, 0);
  const Matrix3 orn = actor.orn();
  if (i >= 2) return orn.z;
  const Flt a = angle_ * maxAngle_;
  return Vec(std::sin(a), 0, std::cos(a)) * orn;
}

Matrix SimpleVehicle::wheelMatrix(Int i, Int mirror) const {
  Matrix m;
  if (!valid(i)) return m.identity();
  const Wheel &w = wheel_[i];
  Matrix3 orn;
  orn.setRotateX(w.angle);
  if (i < 2) {
    Matrix3 steered;
    // Roll first, then steer; the other way round a steered wheel would roll about the chassis' x
    // axis instead of its own axle.
    orn.mul(steering(), steered);
    orn = steered;
  }
  const Bool right = i & 1;
  // Negating two axes is a half turn and keeps the handedness; negating one would turn the mesh
  // inside out.
  if ((mirror > 0 && right) || (mirror < 0 && !right)) orn.x = -orn.x, orn.z = -orn.z;
  m = Matrix(orn);
  m.pos = w.pos + Vec(0, w.compression * w.radius * suspCompression_, 0);
  Matrix world;
  m.mul(actor.matrix(), world);
  return world;
}

Flt SimpleVehicle::sideSlip(Int i) const {
  // onGround also refuses a bad index, so wheel_[i] below is in range.
  if (!onGround(i)) return 0;
  const Vec v = actor.pointVelW(wheel_[i].contactPos);
  const Flt f = Dot(wheelDir(i), v);
  if (f == 0) return 0;
  // The absolute value makes the sign depend on the sideways motion alone, also in reverse: 1
  // sideways at 10 forwards or backwards gives atan(0.1).
  return std::atan(Dot(wheelAxis(i), v) / std::abs(f));
}

Flt SimpleVehicle::forwardSlip(Int i) const {
  if (!onGround(i)) return 0;
  const Vec v = actor.pointVelW(wheel_[i].contactPos);
  const Flt f = Dot(wheelDir(i), v), c = wheel_[i].spin * wheel_[i].radius;
  if (f == 0 && c == 0) return 0;
  // Positive when the tread outruns the ground: c = 5 and f = 4 give 1 / 6. The added 0.1 or 1
  // keeps the ratio small near standstill.
  return (c - f) / (std::abs(f) > std::abs(c) ? std::abs(f) + 0.1f : std::abs(c) + 1);
}
}  // namespace XN
