// Actor axis locks over the masked fixed joint, and pair ignoring through the ignore table.
#include "physics/Actor.h"
#include "physics/PhysPose.h"
#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/backend/Constraint.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/Scene.h"

namespace XN {
namespace {
// Bits 1, 2 and 4 stand for x, y and z, so 7 covers all three axes.
constexpr UInt LockAll = 7;

// A single overlapping bit is enough, so lockPos() is already true when one axis is held. No
// constraint reads as unlocked.
Bool LockBits(const Joint &joint, UInt linear, UInt angular) {
  ReadLocker lock(Physics.lock);
  return joint.constraint && ((joint.constraint->linearMask() & linear) || (joint.constraint->angularMask() & angular));
}
}  // namespace

// All locks share one joint, made by the first lock and deleted once both masks are zero.
// Unlocking y from linear mask 7 gives 7 & ~2 = 5, so x and z stay held.
Actor &Actor::setLock(UInt linear, UInt angular, Bool on) {
  WriteLocker lock(Physics.lock);
  if (!actor) return *this;
  Bool existed = lock_joint.created();
  if (!existed) {
    if (!on) return *this;
    lock_joint.constraint = Backend::Constraint::CreateMaskedFixed(*actor, actor->pose());
    if (!lock_joint.constraint) return *this;
  }
  Backend::Constraint &c = *lock_joint.constraint;
  UInt old_linear = c.linearMask(), old_angular = c.angularMask();
  UInt new_linear = on ? old_linear | linear : old_linear & ~linear, new_angular = on ? old_angular | angular : old_angular & ~angular;
  if (!new_linear && !new_angular) {
    lock_joint.del();
    return *this;
  }
  // A joint made just above is already anchored at the current pose. An older one takes the
  // current position or rotation as its anchor only when that mask gained a bit, so locking an
  // axis again does not move its anchor.
  if (existed && on) {
    Backend::Pose frame = c.worldFrame(), now = actor->pose();
    if (new_linear != old_linear) frame.pos = now.pos;
    if (new_angular != old_angular) frame.qx = now.qx, frame.qy = now.qy, frame.qz = now.qz, frame.qw = now.qw;
    c.worldFrame(frame);
  }
  c.masks(new_linear, new_angular);
  if (!on && dynamic) dynamic->sleep(false);
  return *this;
}

Bool Actor::lockPos() const { return LockBits(lock_joint, LockAll, 0); }
Actor &Actor::lockPos(Bool on) { return setLock(LockAll, 0, on); }
Bool Actor::lockPosX() const { return LockBits(lock_joint, 1, 0); }
Actor &Actor::lockPosX(Bool on) { return setLock(1, 0, on); }
Bool Actor::lockPosY() const { return LockBits(lock_joint, 2, 0); }
Actor &Actor::lockPosY(Bool on) { return setLock(2, 0, on); }
Bool Actor::lockPosZ() const { return LockBits(lock_joint, 4, 0); }
Actor &Actor::lockPosZ(Bool on) { return setLock(4, 0, on); }
Bool Actor::lockRot() const { return LockBits(lock_joint, 0, LockAll); }
Actor &Actor::lockRot(Bool on) { return setLock(0, LockAll, on); }

Actor &Actor::ignore(Actor &other, Bool on) {
  WriteLocker lock(Physics.lock);
  if (!actor || !other.actor || actor == other.actor) return *this;
  if (on)
    for (Actor *a : {this, &other})
      if (!a->ignore_id) {
        UInt id = Physx.actor_ids.take();
        // An id past the table's size goes straight back, and the actor stays without one.
        if (id < UInt(PhysIgnoreIds)) {
          a->ignore_id = Int(id);
          // Setting the group it already has rewrites the filter words, whose word1 carries the
          // new ignore_id. This takes Physics.lock again while it is held.
          a->group(a->group());
        } else {
          Physx.actor_ids.free(id);
        }
      }
  if (ignore_id && other.ignore_id) {
    // Both directions are written so that the pair reads the same from either actor.
    Physx.ignore(UInt(other.ignore_id), UInt(ignore_id), on);
    Physx.ignore(UInt(ignore_id), UInt(other.ignore_id), on);
    Physx.scene->refilter();
  }
  return *this;
}

Bool Actor::ignored(const Actor &other) const {
  ReadLocker lock(Physics.lock);
  return actor && other.actor && ActorsIgnored(actor, other.actor);
}
}  // namespace XN
