#pragma once
// Backend::Constraint: a joint between a rigid actor and another actor or the world, over one
// Bullet constraint. Its frames are kept in each actor's space (the world's for a missing second
// actor), so they hold the same actor points when a body's centre of mass moves.
//
// Kinds and the Bullet constraint each uses (frame x is the joint axis everywhere):
// - fixed: a masked fixed joint (btGeneric6DofSpring2Constraint). Its two masks (bit 1 x, 2 y,
//   4 z) name the axes of the second frame along which the first frame's position is held, and
//   the angular mask holds the orientation when it has any bit. A plain fixed joint has both
//   masks full; an actor's axis lock starts with both empty.
// - hinge: btHingeConstraint, whose hinge axis is frame z (the frames are turned x -> z). The
//   angle is actor 1's turn about the axis against actor 0 (Bullet's first body is actor 1's);
//   limits [low, high] act when enabled (bounce: restitution 0.1). An angular motor drives that
//   angle's speed; with free spin it only speeds the hinge up, never brakes it.
// - spherical: btConeTwistConstraint when a swing or twist limit is on (the cone's half-angle
//   is the swing about both other axes, twist the turn about the axis), else a plain
//   btPoint2PointConstraint. Bullet's cone has no restitution: bounce is kept, without effect.
// - slider: btSliderConstraint along frame x with no turn allowed; the position is actor 1's
//   frame's along actor 0's axis, held within [low, high].
// - distance: DistanceRow (a constraint of our own, Bullet has none): the distance between the
//   two anchors held within [min, max], or pulled back by a spring (stiffness, damping) past it.
//
// Breaking: Bullet disables a constraint when one of its rows needs an impulse above its
// threshold; broken() is that, or one of its actors released (the scene then takes the Bullet
// constraint out and frees it, keeping this record on its list until release).
//
// Ownership: the scene makes it (Create, CreateMaskedFixed) and frees it (release, or the scene's
// release). Threads: every call takes the backend lock.
#include "physics/backend/BackendTypes.h"

class btTypedConstraint;
class btRigidBody;

namespace XN::Backend {
class Scene;

enum JOINT_KIND : Byte { JOINT_NONE, JOINT_FIXED, JOINT_HINGE, JOINT_SPHERICAL, JOINT_SLIDER, JOINT_DISTANCE };

// What a joint is made of. Frames are in each actor's space (actor1 null: world space).
struct JointDesc {
  JOINT_KIND kind = JOINT_FIXED;
  RigidActor *actor0 = nullptr, *actor1 = nullptr;
  Pose frame0, frame1;
  Bool collision = false;  // the two actors collide
  Bool limit = false;      // hinge: the angle limit acts (a slider's always does)
  Flt low = 0, high = 0;   // hinge angles, slider positions
  Bool bounce = false;     // hinge and spherical limits
  Bool swing_limit = false, twist_limit = false;
  Flt swing = 0, twist = 0;     // spherical half-angles
  Flt min = 0, max = 0;         // distance
  Bool spring = false;
  Flt stiffness = 0, damping = 0;
};

// The hinge's angular motor.
struct HingeDrive {
  Bool enabled = false, free_spin = false;
  Flt velocity = 0, force_limit = 3.4028235e38f, gear_ratio = 1;
};

class Constraint {
 public:
  // Null when neither actor is dynamic (or actor0 is missing).
  static Constraint *Create(const JointDesc &desc);
  // A masked fixed joint of actor to the world frame with both masks 0.
  static Constraint *CreateMaskedFixed(RigidActor &actor, const Pose &world_frame);
  void release();

  JOINT_KIND kind() const { return desc_.kind; }
  // What it was made with (the frames as they stand; limits as set since).
  const JointDesc &desc() const { return desc_; }
  Bool broken() const;
  // The two actors (the second null for the world), both null once one was released.
  RigidActor *actor(Int i) const { return i ? desc_.actor1 : desc_.actor0; }

  UInt linearMask() const { return linear_; }
  UInt angularMask() const { return angular_; }
  void masks(UInt linear, UInt angular);
  // The second frame (the world frame of an axis lock).
  Pose worldFrame() const;
  void worldFrame(const Pose &frame);

  // Breaking: the force and torque as given (3.4028235e38 when made) and the one impulse
  // threshold a row of Bullet's may need: min(force, torque) x step.
  Flt breakForce() const { return break_force_; }
  Flt breakTorque() const { return break_torque_; }
  void breakable(Flt force, Flt torque, Flt step);
  // Wakes both actors after parameters changed.
  void changed();

  // Hinge: the angle and its speed (0 for other kinds); the drive (impulse = force x step).
  Flt hingeAngle() const;
  Flt hingeVelocity() const;
  const HingeDrive &drive() const { return drive_; }
  void drive(const HingeDrive &drive, Flt step);
  // Hinge and slider limits as Bullet holds them; false for other kinds.
  Bool limits(Flt &low, Flt &high) const;

 private:
  friend class Scene;
  friend class RigidActor;
  Constraint() = default;
  ~Constraint();
  Bool make();
  // Puts the frames, as body-space frames, into the Bullet constraint.
  void applyFrames();
  // Before a step: a free-spinning drive leaves a hinge turning faster than its velocity alone.
  void beforeStep();
  // The actor's body frame changed: the frames on it follow.
  void bodyMoved(const RigidActor &actor);
  // One of the actors is going: the Bullet constraint leaves the world and is freed.
  void detach(const RigidActor &actor);
  btRigidBody &body(Int i) const;

  Scene *scene_ = nullptr;
  JointDesc desc_;
  HingeDrive drive_;
  btTypedConstraint *joint_ = nullptr;
  UInt linear_ = 0, angular_ = 0;
  Flt break_force_ = 3.4028235e38f, break_torque_ = 3.4028235e38f;
};
}  // namespace XN::Backend
