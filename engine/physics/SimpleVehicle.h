#pragma once
// SimpleVehicle: a four-wheeled car of the engine's own making: one dynamic chassis actor made
// from a PhysBody and four virtual wheels, rays cast down from the chassis after each simulated
// frame. Springs, drive, steering, brakes and sideways grip act as forces and impulses on the
// chassis alone; no wheel has a body.
//
// Wheel order everywhere: 0 front left, 1 front right, 2 rear left, 3 rear right (front = the
// chassis' +z side, right = +x, up = +y). Wheel indexes above 3 (or negative) answer zero, false
// or the identity.
//
// A created vehicle is in Physics.vehicles (a set without duplicates), which updates it after
// every frame in which the simulation advanced; del, a failed tryCreate and the destructor take
// it off the list, so a vehicle destroyed without del is never updated again.
//
// Update, with t the frame's simulated time, M the chassis matrix, C its world centre of mass and
// m its mass:
// 1. drive force F = (drive 0 ? 0.25 : 0.5) x (accel > 0 ? accelForward : accelBackward) x m x
//    accel; brake value B = brakeDecel x t x 0.5 x brake.
// 2. Each wheel (3 down to 0; r its radius, h = r / 2): a ray from its mounting point raised by h
//    along M.y, of length r + h straight down M.y, against the chassis group's colliders. Ground
//    is the nearest hit on a colliding shape whose normal . M.y is at least 0.1 and whose actor
//    the chassis does not ignore. With ground at x = dist - h - r below 0: the contact is kept
//    and the compression c = min(-x / (suspCompression x r), 1); a driving wheel adds F along its
//    (steered) forward axis moved onto the contact's plane. Else c = 0. The spring
//    ((c - old c) x suspDamping / t + suspSpring x c) x m pushes along the contact normal at the
//    mounting point.
// 3. Sideways grip: below 8 units per second all of the correction acts as impulses at the
//    corners of a square (half side spread) about the centre of mass, from 16 on all of it as a
//    velocity change of the centre of mass, mixed between. Each wheel on ground removes its
//    sideways velocity damped by (1 - sideDamping)^t, at most grip x t; its spin is the forward
//    speed / r. A wheel in the air keeps spinning, slowed by 0.9 per second.
// 4. Brakes: each wheel on ground takes away its velocity along the ground, at most B x its
//    share (brakeRatio for the front wheels, 1 - brakeRatio for the rear).
//
// The state record (save/load): var-uint version 0, the chassis' record (Actor::save), drive (a
// byte), the 13 settings accel .. suspCompression, then per wheel compression, angle, spin,
// contact position and normal (floats, little-endian). Radius, mounting point, scale and spread
// are not stored: load expects a vehicle made from the same body and wheels. A version other
// than 0, a short record or a value that is not finite gives false and leaves the vehicle empty.
//
// Threads: tryCreate and del hold the physics lock; the update runs on the main thread after the
// frame's results were fetched.
#include "math/Matrix.h"
#include "physics/Actor.h"
#include "physics/Physics.h"
#include "physics/VehicleParams.h"

namespace XN {
class File;
struct PhysBody;

class SimpleVehicle : public PhysicsVehicle {
 public:
  struct Wheel {
    Flt radius = 0;       // scaled
    Flt compression = 0;  // 0..1, above 0 on ground
    Flt angle = 0;        // rolling angle, radians
    Flt spin = 0;         // rolling speed, radians per second
    Vec pos{0, 0, 0};     // mounting point in actor space
    Vec contactPos{0, 0, 0}, contactNormal{0, 1, 0};  // world
  };
  static constexpr Int Wheels = 4;

  Actor actor;  // the chassis

  SimpleVehicle() = default;
  SimpleVehicle(const SimpleVehicle &) = delete;
  SimpleVehicle &operator=(const SimpleVehicle &) = delete;
  ~SimpleVehicle() override { del(); }

  // The chassis from body (density x density, uniform scale), the settings at their defaults, the
  // wheels' discs (half the body's density) added to the chassis' mass and centre of mass, the
  // vehicle listed. create ends the program with "Can't create SimpleVehicle" where tryCreate
  // answers false.
  Bool tryCreate(const PhysBody &body, const VehicleWheel (&wheel)[Wheels], Flt density = 1, Flt scale = 1);
  SimpleVehicle &create(const PhysBody &body, const VehicleWheel (&wheel)[Wheels], Flt density = 1, Flt scale = 1);
  void del();  // off the list, the chassis deleted, every field back to zero
  Bool is() const { return actor.actor != nullptr; }

  // Inputs and settings, clamped as noted.
  Flt accel() const { return accel_; }
  SimpleVehicle &accel(Flt a);  // -1..1
  Flt brake() const { return brake_; }
  SimpleVehicle &brake(Flt b);  // 0..1
  Flt angle() const { return angle_; }
  SimpleVehicle &angle(Flt a);  // -1..1, the steering
  Byte drive() const { return drive_; }
  SimpleVehicle &drive(Byte d) { drive_ = d; return *this; }  // 0 all wheels, 1 front, 2 rear
  Flt accelForward() const { return accelForward_; }
  SimpleVehicle &accelForward(Flt a);  // negative becomes 0, and so the next six
  Flt accelBackward() const { return accelBackward_; }
  SimpleVehicle &accelBackward(Flt a);
  Flt brakeDecel() const { return brakeDecel_; }
  SimpleVehicle &brakeDecel(Flt d);
  Flt brakeRatio() const { return brakeRatio_; }
  SimpleVehicle &brakeRatio(Flt r);  // 0..1
  Flt maxAngle() const { return maxAngle_; }
  SimpleVehicle &maxAngle(Flt a);  // 0..pi/2
  Flt grip() const { return grip_; }
  SimpleVehicle &grip(Flt g);
  Flt sideDamping() const { return sideDamping_; }
  SimpleVehicle &sideDamping(Flt d);  // 0..1
  Flt suspSpring() const { return suspSpring_; }
  SimpleVehicle &suspSpring(Flt s);
  Flt suspDamping() const { return suspDamping_; }
  SimpleVehicle &suspDamping(Flt d);
  Flt suspCompression() const { return suspCompression_; }
  SimpleVehicle &suspCompression(Flt c);  // 0..1
  Flt scale() const { return scale_; }
  Flt spread() const { return spread_; }

  // The chassis' velocity along its z axis, and along its x axis.
  Flt speed() const;
  Flt sideSpeed() const;

  Bool onGround(Int i) const { return valid(i) && wheel_[i].compression > 0; }
  Bool onGroundAll() const { return onGroundCount() == Wheels; }
  Bool onGroundAny() const { return onGroundCount() > 0; }
  Int onGroundCount() const;
  Flt compression(Int i) const { return valid(i) ? wheel_[i].compression : 0; }
  Flt wheelRadius(Int i) const { return valid(i) ? wheel_[i].radius : 0; }
  Vec wheelContactPos(Int i) const { return valid(i) ? wheel_[i].contactPos : Vec(0, 0, 0); }
  Vec wheelContactNormal(Int i) const { return valid(i) ? wheel_[i].contactNormal : Vec(0, 0, 0); }
  const Wheel &wheel(Int i) const { return wheel_[valid(i) ? i : 0]; }
  // The axle (rear wheels: the chassis x axis; front wheels (cos a, 0, -sin a) turned by the
  // chassis, a = angle x maxAngle) and the rolling direction (rear: the chassis z axis; front
  // (sin a, 0, cos a) turned), in world space.
  Vec wheelAxis(Int i) const;
  Vec wheelDir(Int i) const;
  Vec wheelAngVel(Int i) const { return wheelAxis(i) * (valid(i) ? wheel_[i].spin : 0.0f); }
  Vec wheelVel(Int i) const { return valid(i) ? actor.pointVelL(wheel_[i].pos) : Vec(0, 0, 0); }
  // The wheel's rolling turn (about x), for the front wheels then the steering (about y), at its
  // mounting point raised by compression x radius x suspCompression, times the chassis matrix;
  // mirror > 0 turns the right wheels by 180 degrees about y, mirror < 0 the left ones.
  Matrix wheelMatrix(Int i, Int mirror = 0) const;
  // On ground only, else 0: with v the chassis' velocity at the contact and f = wheelDir . v:
  // sideSlip atan((wheelAxis . v) / |f|) (0 when f is 0); forwardSlip with c = spin x radius
  // (c - f) / (|f| + 0.1 when |f| > |c|, else |c| + 1) (0 when both are 0).
  Flt sideSlip(Int i) const;
  Flt forwardSlip(Int i) const;

  Bool save(File &f) const;
  Bool load(File &f);

  // The per-frame update (Physics.updateVehicles).
  void update() override;

 private:
  Byte drive_ = 0;
  Flt accel_ = 0, brake_ = 0, angle_ = 0;
  Flt accelForward_ = 0, accelBackward_ = 0, brakeDecel_ = 0, brakeRatio_ = 0, maxAngle_ = 0, grip_ = 0, sideDamping_ = 0,
      suspSpring_ = 0, suspDamping_ = 0, suspCompression_ = 0;
  Flt scale_ = 0, spread_ = 0;
  Wheel wheel_[Wheels];

  static Bool valid(Int i) { return i >= 0 && i < Wheels; }
  void defaults();
  Matrix3 steering() const;  // the front wheels' turn about y
  void clearFields();
};
}  // namespace XN
