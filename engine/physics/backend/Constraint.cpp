#include "physics/backend/Constraint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>

#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
namespace {
// A limit pair that holds an axis (0, 0) or leaves it free (lower above upper).
btVector3 Lower(UInt mask) { return btVector3(mask & 1 ? 0 : 1, mask & 2 ? 0 : 1, mask & 4 ? 0 : 1); }
}  // namespace

Constraint *Constraint::CreateMaskedFixed(RigidActor &actor, const Pose &world_frame) {
  if (!actor.dynamic()) return nullptr;
  SyncLocker lock(Lock());
  Constraint *c = new Constraint;
  c->actor_ = &actor;
  // Frame A is the world frame on Bullet's fixed body, so the linear axes are world axes; frame
  // B is the actor's pose in its body's (centre of mass) frame.
  btTransform in_body = ToBullet(actor.massFrame()).inverse();
  Scene::World &world = *actor.scene().world_;
  c->joint_ = new btGeneric6DofSpring2Constraint(world.fixed_body, *actor.body_, ToBullet(world_frame), in_body, RO_XYZ);
  c->masks(0, 0);
  world.dynamics.addConstraint(c->joint_, true);
  world.constraints.push_back(c);
  return c;
}

Constraint::~Constraint() { delete joint_; }

void Constraint::release() {
  SyncLocker lock(Lock());
  Scene::World &world = *actor_->scene().world_;
  world.dynamics.removeConstraint(joint_);
  world.constraints.erase(std::find(world.constraints.begin(), world.constraints.end(), this));
  actor_->body_->activate(true);
  delete this;
}

void Constraint::masks(UInt linear, UInt angular) {
  SyncLocker lock(Lock());
  linear_ = linear & 7;
  angular_ = angular & 7;
  joint_->setLinearLowerLimit(Lower(linear_));
  joint_->setLinearUpperLimit(btVector3(0, 0, 0));
  joint_->setAngularLowerLimit(angular_ ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  joint_->setAngularUpperLimit(btVector3(0, 0, 0));
  actor_->body_->activate(true);
}

void Constraint::bodyMoved(const RigidActor &actor, const btTransform &shift) {
  if (&actor == actor_) joint_->setFrames(joint_->getFrameOffsetA(), shift * joint_->getFrameOffsetB());
}

Pose Constraint::worldFrame() const {
  SyncLocker lock(Lock());
  return FromBullet(joint_->getFrameOffsetA());
}

void Constraint::worldFrame(const Pose &frame) {
  SyncLocker lock(Lock());
  joint_->setFrames(ToBullet(frame), joint_->getFrameOffsetB());
  actor_->body_->activate(true);
}
}  // namespace XN::Backend
