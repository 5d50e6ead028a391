#pragma once
// Vehicle: a four-wheel-drive car on Bullet's raycast vehicle (Backend::RaycastVehicle): a
// dynamic chassis actor made from a PhysBody, four wheels with springs, dampers and tires, and
// the engine's own drivetrain (VehicleDrive: engine, clutch, gears, automatic box,
// differential). Wheel order and axes as VehicleParams.h gives them.
//
// Making it (tryCreate): the chassis from the body (density 1, uniform scale), of params.mass
// with the inertia of its box (the body's box, computed from its parts when empty, times scale),
// its centre of mass moved by mass_offset x scale with the axes of the actor; an id from
// Physx.vehicle_ids; four query-only wheel actors (the wheel hull scaled to width, radius,
// radius; never colliding, drawn by debug drawing) placed at the wheels after every update.
// Sprung masses: k = (depth - 3 x mass_offset.z x scale) x 0.5 / depth held in 0.1..0.9, the
// front wheels carry (1 - k) x mass / 2 each and the rear ones k x mass / 2; each wheel's
// suspension pushes with at most four times its sprung mass under 9.8 units of gravity.
// Defaults: brake torque 1500, hand brake 4000 on the rear wheels, steering pi/3 on the front
// ones, springs 35000, dampers 4500, compression 0.75 and droop 0.25 of the radius, the tire's
// stiffnesses (2, 17.904932, 1000, 5.729578), its graph (0, 1), (0.1, 1), (1, 1), type 0; the
// drivetrain's defaults (VehicleDrive.h); first gear, automatic box on.
//
// Springs and dampers reach Bullet per unit of chassis mass (Bullet multiplies by it): rate /
// mass, compression and relaxation damping both damper / mass. A wheel's travel: its centre at
// pos when relaxed, suspCompression x radius up, suspDroop x radius down.
//
// Update (Physics.updateVehicles, before the simple vehicles), t = Physics.last_step_time:
// 1. The wheel rays through Physx.wheel_query with query words {0, id}: every shape whose query
//    word 1 is the vehicle's id (its chassis and wheel actors) is skipped.
// 2. Each wheel's friction: Physics.wheel_friction (the ground's and the wheel's materials,
//    Physics.mtrl_default standing for none, the ground's ActorInfo, the wheel's index) times
//    the tire's friction-versus-slip graph at the wheel's last forward slip.
// 3. The drivetrain's step: wheel torque / radius drives each wheel; brake x brake torque plus
//    hand brake x hand-brake torque, over the radius, brakes it (a braking wheel is not driven);
//    either force is held to the grip, friction x the spring's last push; steering angle x
//    maxSteer, the inner front wheel turned further by Ackermann's rule.
// 4. Bullet's step of t; the wheel actors follow.
// Slips: forward slip the larger of 1 - Bullet's skid factor and the share of the drive or
// brake force the grip held back (0 while gripping); side slip atan(sideways / |forward|) of the
// chassis' velocity at the contact along the steered wheel's axes (not turned by its rolling);
// 0 in the air.
//
// Without effect on the simulation (Bullet has no counterpart): wheel damping, the tire's
// lateral, longitudinal and camber stiffnesses and its type, the sub-step settings and the
// materials' effect on the wheels' surface beyond wheel_friction. They are stored and read back.
//
// del (also run by the destructor, so a vehicle that goes without it leaves nothing listed):
// the raycast vehicle leaves Physx.sdk_vehicles and is freed, the id goes back, the wheel actors
// and the chassis are deleted. Setters of an empty vehicle do nothing; getters answer 0.
// Threads: tryCreate and del hold the physics lock; the update runs on the main thread where
// the physics object updates its vehicles.
#include "math/Matrix.h"
#include "physics/Actor.h"
#include "physics/Physics.h"
#include "physics/VehicleDrive.h"
#include "physics/VehicleParams.h"

namespace XN {
class PhysicsMaterial;
namespace Backend {
class RaycastVehicle;
}

class Vehicle : public PhysicsVehicle {
 public:
  static constexpr Int Wheels = 4;
  struct Tire {
    Flt lat_stiff_x = 2, lat_stiff_y = 17.904932f, long_stiff = 1000, camber_stiff = 5.729578f;
    Flt friction0 = 1, slip1 = 0.1f, friction1 = 1, slip2 = 1, friction2 = 1;
    Int type = 0;
    // The friction-versus-slip graph at slip: linear between its points, flat beyond them.
    Flt friction(Flt slip) const;
  };
  struct Wheel {
    Flt radius = 0, width = 0, mass = 0, moi = 0;
    Vec pos{0, 0, 0};  // scaled, actor space
    Flt damping = 0, max_brake = 0, max_hand_brake = 0, max_steer = 0;
    Flt spring = 0, damper = 0, max_compression = 0, max_droop = 0, sprung_mass = 0;
    Tire tire;
    Flt forward_slip = 0, side_slip = 0;  // of the last update
    Actor shape;                          // the query-only wheel actor
  };

  Int id = 0;
  Flt scale = 0;
  Actor actor;  // the chassis

  Vehicle() = default;
  Vehicle(const Vehicle &) = delete;
  Vehicle &operator=(const Vehicle &) = delete;
  ~Vehicle() override { del(); }

  Bool tryCreate(const PhysBody &body, const VehicleParams &params, Flt scale = 1);
  // Ends the program with "Can't create Vehicle" where tryCreate answers false.
  Vehicle &create(const PhysBody &body, const VehicleParams &params, Flt scale = 1);
  void del();
  Bool is() const { return vehicle_ != nullptr; }

  // Driver inputs.
  Flt accel() const { return is() ? accel_ : 0; }
  Vehicle &accel(Flt a);  // 0..1
  Flt brake() const { return is() ? brake_ : 0; }
  Vehicle &brake(Flt b);  // 0..1
  Flt handBrake() const { return is() ? hand_brake_ : 0; }
  Vehicle &handBrake(Flt b);  // 0..1
  Flt angle() const { return is() ? angle_ : 0; }
  Vehicle &angle(Flt a);  // -1..1, positive to the right

  // Gears: -1 reverse, 0 neutral, 1 first ...; gear sets the current and the target gear.
  Bool autoGear() const { return is() && drive_.auto_gear; }
  Vehicle &autoGear(Bool on);
  Int gear() const { return is() ? drive_.gear - 1 : 0; }
  Vehicle &gear(Int g);
  Int gearTarget() const { return is() ? drive_.target - 1 : 0; }
  Vehicle &gearTarget(Int g);
  Int gears() const { return is() ? drive_.gears.count - 2 : 0; }  // the forward gears
  // At rest (no velocity), engine stopped, in first gear.
  Vehicle &reset();

  // Engine.
  Flt engineSpeed() const { return is() ? drive_.engine_speed : 0; }
  Flt enginePeakTorque() const { return is() ? drive_.engine.peak_torque : 0; }
  Vehicle &enginePeakTorque(Flt t);  // negative becomes 0, and for the next
  Flt engineMaxSpeed() const { return is() ? drive_.engine.max_speed : 0; }
  Vehicle &engineMaxSpeed(Flt s);
  const VehicleDrive &drive() const { return drive_; }

  Flt speed() const;      // along the chassis' z axis
  Flt sideSpeed() const;  // along its x axis

  Vehicle &subSteps(Flt threshold_speed, Int low_steps, Int high_steps);
  // Differential type 0..5 (VehicleDrive.h); others change nothing. The getter answers 0 for any
  // type outside 0..5.
  Int differential() const;
  Vehicle &differential(Int type);

  // Tuning, written to the wheels named and read from one (in brackets).
  Flt maxSteer() const;                 // (0)
  Vehicle &maxSteer(Flt a);             // front wheels, 0..pi/2
  Flt brakeTorque() const;              // (2)
  Vehicle &brakeTorque(Flt t);          // all, >= 0
  Flt handBrakeTorque() const;          // (2)
  Vehicle &handBrakeTorque(Flt t);      // rear wheels, >= 0
  Flt wheelDamping() const;             // (0)
  Vehicle &wheelDamping(Flt d);         // all, >= 0
  Flt suspSpring() const;               // (0)
  Vehicle &suspSpring(Flt s);           // all, >= 0
  Flt suspDamping() const;              // (0)
  Vehicle &suspDamping(Flt d);          // all, >= 0
  Flt suspCompression() const;          // (0) max compression / radius
  Vehicle &suspCompression(Flt c);      // all, 0..1 of each wheel's radius
  Flt suspDroop() const;                // (0) max droop / radius
  Vehicle &suspDroop(Flt d);            // all, 0..1 of each wheel's radius
  Flt tireLatStiffX() const;            // (0) the tire's values, all wheels, >= 0
  Vehicle &tireLatStiffX(Flt v);
  Flt tireLatStiffY() const;
  Vehicle &tireLatStiffY(Flt v);
  Flt tireLongStiff() const;
  Vehicle &tireLongStiff(Flt v);
  Flt tireCamberStiff() const;
  Vehicle &tireCamberStiff(Flt v);
  Flt tireFriction0() const;
  Vehicle &tireFriction0(Flt v);
  Flt tireSlip1() const;
  Vehicle &tireSlip1(Flt v);
  Flt tireFriction1() const;
  Vehicle &tireFriction1(Flt v);        // at least 3.5e-5
  Flt tireSlip2() const;
  Vehicle &tireSlip2(Flt v);
  Flt tireFriction2() const;
  Vehicle &tireFriction2(Flt v);        // at least 3.5e-5
  Int tireType() const;
  Vehicle &tireType(Int type);

  // Materials: the chassis' (null: Physics.mtrl_default, answered as null), with its dampings;
  // the wheels' (also setting wheelDamping to the material's adamping), which wheel_friction
  // receives.
  PhysicsMaterial *material() const { return actor.material(); }
  Vehicle &material(PhysicsMaterial *material);
  PhysicsMaterial *wheelMaterial() const;
  Vehicle &wheelMaterial(PhysicsMaterial *material);
  // Collision group of the chassis and the wheel actors, with query words {1 << group, id}.
  Byte group() const { return actor.group(); }
  Vehicle &group(Byte group);
  Bool ccd() const { return actor.ccd(); }
  Vehicle &ccd(Bool on);
  Bool collision() const { return actor.collision(); }
  Vehicle &collision(Bool on);  // the chassis; the wheel actors never collide

  // Wheels (index 0..3; others answer zero, false or the chassis' value).
  Bool onGround(Int i) const;
  Bool onGroundAny() const;
  Flt compression(Int i) const;  // jounce / max compression
  Flt jounce(Int i) const;
  Vec wheelContactPos(Int i) const;
  Flt forwardSlip(Int i) const { return valid(i) && onGround(i) ? wheel_[i].forward_slip : 0; }
  Flt sideSlip(Int i) const { return valid(i) && onGround(i) ? wheel_[i].side_slip : 0; }
  Flt wheelRadius(Int i) const { return valid(i) ? wheel_[i].radius : 0; }
  Flt wheelSpin(Int i) const;  // rolling speed, radians per second
  // The wheel's world pose: axle x, up y, forward z, steered and rolled; the left wheels (0, 2)
  // turned by 180 degrees about y (x and z negated). The chassis matrix when empty.
  Matrix wheelMatrix(Int i) const;
  Vec wheelAngVel(Int i) const;  // the unturned pose's x axis x the rolling speed
  Vec wheelPos(Int i) const;     // actor space
  Vec wheelVel(Int i) const { return actor.pointVelL(wheelPos(i)); }
  const Wheel &wheel(Int i) const { return wheel_[valid(i) ? i : 0]; }
  Backend::RaycastVehicle *backend() const { return vehicle_; }

  // The per-frame update (Physics.updateVehicles).
  void update() override;

 private:
  Flt accel_ = 0, brake_ = 0, hand_brake_ = 0, angle_ = 0;
  Flt sub_threshold_ = 5;
  Int sub_low_ = 3, sub_high_ = 1;
  Flt front_width_ = 0, rear_width_ = 0, axle_separation_ = 0;
  VehicleDrive drive_;
  Wheel wheel_[Wheels];
  Backend::RaycastVehicle *vehicle_ = nullptr;

  static Bool valid(Int i) { return i >= 0 && i < Wheels; }
  Bool makeWheels(const VehicleParams &params, Flt scale, Flt mass, Flt depth);
  void placeWheels();
  void pushSprings();  // springs, dampers and travel into the raycast vehicle
  Flt steerAngle(Int i) const;
  template <typename Set> Vehicle &eachWheel(Int first, Int last, Set set);
};
}  // namespace XN
