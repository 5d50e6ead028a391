#pragma once
// Joint: ties an actor to another actor or to the world through one backend constraint, which
// it owns (null while empty). Five kinds: fixed, hinge, spherical, slider and distance. An actor
// also keeps one for its axis locks (Actor::lockPos ...): a masked fixed joint to the world.
//
// Frames: a joint's local frame at an actor has x = the joint axis, y = the joint normal
// (PerpN of the axis), z = Cross(x, y) and the anchor as position, in that actor's space (in
// world space for the world). Creation takes world-space anchors and axes and converts them.
// The hinge turns about x, the slider slides along it, the spherical joint's cone opens around it.
//
// Limits: a hinge's angles and a slider's positions [min, max] measure actor 0 against actor 1
// (or the world): the backend, which measures actor 1 against actor 0, is handed [-max, -min].
// hingeAngle and hingeVelocity answer the backend's sense, so hingeAngle lies in [-max, -min];
// a positive drive velocity makes hingeAngle grow.
//
// Every create first deletes the held joint. A joint is made only when the scene exists, a0 has
// a backend actor, a1 is null or has one, and one of them is dynamic; otherwise the object stays
// empty, silently. Breaking: a joint breaks when holding it needs more than its break force or
// torque (negative: never); the backend has one impulse threshold for both, min(force, torque) x
// the physics step time. A broken joint, or one whose actor was deleted, stays held until del
// and answers broken.
//
// Record (save/load): var-uint version 0, a kind byte (0 none, 1 fixed, 2 hinge, 3 spherical, 4
// slider, 5 distance), the kind's data, then f32 break force and torque for kinds 1-5 (an
// unbreakable joint writes 3.4028235e38). Load answers false, leaving the object empty, for
// another version, a kind above 5, a non-finite value or a short file; a record whose actors
// cannot be joined loads true with no joint. A fixed joint's record holds no frames: load fixes
// the actors at their poses of that time.
//
// Threads: create, del and load hold the physics lock for writing; the other calls take no
// physics lock and belong to the thread that owns the actors. After Physics.del, del only forgets
// the pointer (the scene freed the constraint).
#include "base/Types.h"
#include "math/Matrix.h"

namespace XN {
class Actor;
class File;
namespace Backend {
class Constraint;
struct JointDesc;
}

struct Joint {
  Backend::Constraint *constraint = nullptr;

  Joint() = default;
  Joint(const Joint &) = delete;
  Joint &operator=(const Joint &) = delete;
  ~Joint() { del(); }

  Bool created() const { return constraint != nullptr; }

  // a0 at its current pose relative to a1 (or the world); the two never collide.
  Joint &createFixed(Actor &a0, Actor *a1);
  Joint &createHinge(Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, Bool collision);
  Joint &createHinge(Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, Flt min_angle, Flt max_angle, Bool collision);
  // Limits with bounce; the actors never collide.
  Joint &createPairHinge(Actor &a0, Actor &a1, const Vec &anchor, const Vec &axis, Flt min_angle, Flt max_angle);
  // A null swing (cone half-angle) or twist leaves that limit off.
  Joint &createSpherical(Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, const Flt *swing, const Flt *twist, Bool collision);
  // Swing (at most 1.2566371, 72 degrees) and twist limits with bounce; no collision.
  Joint &createPairSpherical(Actor &a0, Actor &a1, const Vec &anchor, const Vec &axis, Flt swing, Flt twist);
  Joint &createSlider(Actor &a0, Actor *a1, const Vec &anchor, const Vec &dir, Flt min, Flt max, Bool collision);
  // Anchors in each actor's space (local_anchor1 in world space without a1); spring, when given,
  // is stiffness then damping.
  Joint &createDistance(Actor &a0, Actor *a1, const Vec &local_anchor0, const Vec &local_anchor1, Flt min, Flt max, const Flt *spring, Bool collision);
  void del();

  Joint &breakable(Flt max_force, Flt max_torque);
  Bool broken() const;  // true without a joint
  Joint &changed();     // wakes the actors after the backend's parameters changed
  // The local frame at actor 0 (false) or 1 (true); the identity without a joint.
  Matrix localMatrix(Bool second) const;

  // The hinge (0, false or nothing for other kinds).
  Flt hingeAngle() const;
  Flt hingeVelocity() const;
  Bool hingeDriveEnabled() const;
  Joint &hingeDriveEnabled(Bool on);
  // With free spin the drive only speeds the hinge up to its velocity, never brakes it.
  Bool hingeDriveFreeSpin() const;
  Joint &hingeDriveFreeSpin(Bool on);
  Flt hingeDriveVelocity() const;
  Joint &hingeDriveVelocity(Flt velocity);
  Flt hingeDriveForceLimit() const;
  Joint &hingeDriveForceLimit(Flt force);
  Flt hingeDriveGearRatio() const;
  Joint &hingeDriveGearRatio(Flt ratio);

  Bool save(File &f) const;
  Bool load(File &f, Actor &a0, Actor *a1);

 private:
  // Makes the joint the description names between the actors (under the physics lock).
  void create(Backend::JointDesc &desc, Actor &a0, Actor *a1);
  // A hinge or slider (kind) with limits [min, max] when given.
  Joint &axial(Byte kind, Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, const Flt *limits, Bool collision, Bool bounce);
  Joint &spherical(Actor &a0, Actor *a1, const Vec &anchor, const Vec &axis, const Flt *swing, const Flt *twist, Bool collision, Bool bounce);
};
}  // namespace XN
