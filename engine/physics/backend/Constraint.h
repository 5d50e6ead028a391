#pragma once
// Backend::Constraint: a joint between a rigid actor and the world. The masked fixed joint holds
// the actor's frame (its pose's origin and axes) at a world frame on the axes its two masks name
// (bit 1 x, 2 y, 4 z): each locked linear axis keeps the actor's position along that world axis
// at the world frame's, free ones move; the angular mask holds the orientation when it has any
// bit. Collisions between the actor and the world are not affected.
//
// Ownership: the scene makes it (Constraint::CreateMaskedFixed) and frees it (release, or the
// scene's release). Threads: every call takes the backend lock.
#include "physics/backend/BackendTypes.h"

class btGeneric6DofSpring2Constraint;
class btTransform;

namespace XN::Backend {
class Constraint {
 public:
  // Null for a static actor. Both masks start at 0 (nothing held).
  static Constraint *CreateMaskedFixed(RigidActor &actor, const Pose &world_frame);
  void release();

  UInt linearMask() const { return linear_; }
  UInt angularMask() const { return angular_; }
  void masks(UInt linear, UInt angular);
  Pose worldFrame() const;
  void worldFrame(const Pose &frame);

 private:
  friend class Scene;
  friend class RigidActor;
  Constraint() = default;
  ~Constraint();
  // The actor's body frame changed by shift (new body frame from the old): the joint's frame on
  // that actor follows, so it holds the same point of the actor.
  void bodyMoved(const RigidActor &actor, const btTransform &shift);
  RigidActor *actor_ = nullptr;
  btGeneric6DofSpring2Constraint *joint_ = nullptr;
  UInt linear_ = 0, angular_ = 0;
};
}  // namespace XN::Backend
