/*
 * Builds a Bullet constraint from a joint description and keeps it in step with its actors until
 * release. make creates the Bullet object with empty frames, lets applyFrames fill them, sets the
 * limits, and only then adds it to the world. After detach the object lives on without a Bullet
 * joint, so later calls test joint_ first and the owner still has to release it. Most calls take
 * the recursive backend lock and may nest; detach, bodyMoved and beforeStep do not take it before
 * touching the joint, so they rely on their caller.
 */
#include "physics/backend/Constraint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/ConstraintSolver/btSliderConstraint.h>

#include <algorithm>

#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/DistanceRow.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
namespace {
constexpr btScalar LimitBounce = 0.1f;
// An angle no cone limit reaches: the limit of a spherical joint that has only the other one.
constexpr btScalar NoAngleLimit = BT_LARGE_FLOAT;

// A limit pair that holds an axis (0, 0) or leaves it free (lower above upper).
btVector3 Lower(UInt mask) { return btVector3(mask & 1 ? 0 : 1, mask & 2 ? 0 : 1, mask & 4 ? 0 : 1); }

// Bullet's hinge turns about frame z; ours about frame x: x -> z, y -> x, z -> y.
btTransform HingeFrame(const btTransform &frame) {
  // The matrix's third column is (1, 0, 0), so Bullet's z axis lands on the joint frame's x axis.
  return frame * btTransform(btMatrix3x3(0, 0, 1, 1, 0, 0, 0, 1, 0));
}
}  // namespace

// A missing actor stands for the world's fixed body, which ties that end of the joint to the scene
// itself.
btRigidBody &Constraint::body(Int i) const {
  RigidActor *a = actor(i);
  return a ? *a->body_ : scene_->world_->fixed_body;
}

Constraint *Constraint::Create(const JointDesc &desc) {
  // At least one end must be dynamic, and actor0 must be given even when actor1 is the dynamic
  // one, since it supplies the scene.
  if (!desc.actor0 || !(desc.actor0->dynamic() || (desc.actor1 && desc.actor1->dynamic()))) return nullptr;
  if (desc.actor0 == desc.actor1) return nullptr;
  SyncLocker lock(Lock());
  Constraint *c = new Constraint;
  c->scene_ = &desc.actor0->scene();
  c->desc_ = desc;
  if (desc.kind == JOINT_FIXED) c->linear_ = c->angular_ = 7;
  if (!c->make()) {
    delete c;
    return nullptr;
  }
  return c;
}

Constraint *Constraint::CreateMaskedFixed(RigidActor &actor, const Pose &world_frame) {
  if (!actor.dynamic()) return nullptr;
  SyncLocker lock(Lock());
  Constraint *c = new Constraint;
  c->scene_ = &actor.scene();
  c->desc_.actor0 = &actor;
  c->desc_.frame1 = world_frame;
  c->desc_.collision = true;
  c->make();
  return c;
}

// The Bullet side of the kind with the body frames, limits and drive in place, added to the world.
Bool Constraint::make() {
  Scene::World &world = *scene_->world_;
  btRigidBody &a = body(0), &b = body(1);
  // Empty until applyFrames.
  btTransform none = btTransform::getIdentity();
  switch (desc_.kind) {
    case JOINT_NONE: return false;
    // Fixed and hinge joints take actor 1 as Bullet's first body, the others actor 0; applyFrames
    // and hingeVelocity depend on this order.
    case JOINT_FIXED: joint_ = new btGeneric6DofSpring2Constraint(b, a, none, none, RO_XYZ); break;
    case JOINT_HINGE: joint_ = new btHingeConstraint(b, a, none, none); break;
    case JOINT_SLIDER: joint_ = new btSliderConstraint(a, b, none, none, true); break;
    case JOINT_DISTANCE: joint_ = new DistanceRow(a, b, btVector3(0, 0, 0), btVector3(0, 0, 0)); break;
    case JOINT_SPHERICAL:
      if (desc_.swing_limit || desc_.twist_limit)
        joint_ = new btConeTwistConstraint(a, b, none, none);
      else
        joint_ = new btPoint2PointConstraint(a, b, btVector3(0, 0, 0), btVector3(0, 0, 0));
      break;
  }
  applyFrames();
  switch (desc_.kind) {
    case JOINT_FIXED: masks(linear_, angular_); break;
    case JOINT_HINGE:
      // Lower above upper leaves the hinge free.
      if (desc_.limit)
        static_cast<btHingeConstraint *>(joint_)->setLimit(desc_.low, desc_.high, 1, 0.3f, desc_.bounce ? LimitBounce : 0);
      else
        static_cast<btHingeConstraint *>(joint_)->setLimit(1, -1);
      break;
    case JOINT_SLIDER: {
      auto *s = static_cast<btSliderConstraint *>(joint_);
      s->setLowerLinLimit(desc_.low);
      s->setUpperLinLimit(desc_.high);
      s->setLowerAngLimit(0);
      s->setUpperAngLimit(0);
      break;
    }
    case JOINT_SPHERICAL:
      if (auto *cone = dynamic_cast<btConeTwistConstraint *>(joint_)) {
        // With only swing limited, to 0.5 say, the cone gets (0.5, 0.5, NoAngleLimit) and twist
        // stays free.
        btScalar swing = desc_.swing_limit ? desc_.swing : NoAngleLimit, twist = desc_.twist_limit ? desc_.twist : NoAngleLimit;
        cone->setLimit(swing, swing, twist);
      }
      break;
    case JOINT_DISTANCE: {
      auto *d = static_cast<DistanceRow *>(joint_);
      d->min = desc_.min;
      d->max = desc_.max;
      d->spring = desc_.spring;
      d->stiffness = desc_.stiffness;
      d->damping = desc_.damping;
      break;
    }
    case JOINT_NONE: break;
  }
  // The second argument turns off collisions between the linked bodies unless the description asks
  // for them.
  world.dynamics.addConstraint(joint_, !desc_.collision);
  world.constraints.push_back(this);
  a.activate(true);
  b.activate(true);
  return true;
}

Constraint::~Constraint() { delete joint_; }

void Constraint::release() {
  SyncLocker lock(Lock());
  Scene::World &world = *scene_->world_;
  if (joint_) {
    // The world must drop its pointer before delete this destroys the joint in the destructor.
    world.dynamics.removeConstraint(joint_);
    body(0).activate(true);
    body(1).activate(true);
  }
  world.constraints.erase(std::find(world.constraints.begin(), world.constraints.end(), this));
  delete this;
}

void Constraint::detach(const RigidActor &actor) {
  if (!joint_) return;
  // Must run while the leaving actor's body still exists, because Bullet unlinks the constraint
  // from both bodies.
  scene_->world_->dynamics.removeConstraint(joint_);
  RigidActor *other = desc_.actor0 == &actor ? desc_.actor1 : desc_.actor0;
  if (other) other->body_->activate(true);
  delete joint_;
  joint_ = nullptr;
  // Clearing both leaves no pointer to an actor that may be destroyed; the object itself stays in
  // world.constraints until release.
  desc_.actor0 = desc_.actor1 = nullptr;
}

Bool Constraint::broken() const {
  SyncLocker lock(Lock());
  // Bullet disables a constraint whose impulse passes its threshold; a detached joint also counts
  // as broken.
  return !joint_ || !joint_->isEnabled();
}

void Constraint::applyFrames() {
  btTransform f0 = ToBullet(desc_.frame0), f1 = ToBullet(desc_.frame1);
  // Actor space to body space: the body sits at the actor's mass frame.
  if (desc_.actor0) f0 = ToBullet(desc_.actor0->massFrame()).inverse() * f0;
  // With actor1 absent, frame1 is used as given. For an actor whose mass frame is unrotated at (0,
  // 1, 0), a joint frame at (0, 3, 0) becomes (0, 2, 0) on the body.
  if (desc_.actor1) f1 = ToBullet(desc_.actor1->massFrame()).inverse() * f1;
  switch (desc_.kind) {
    case JOINT_NONE: break;
    case JOINT_FIXED: static_cast<btGeneric6DofSpring2Constraint *>(joint_)->setFrames(f1, f0); break;
    case JOINT_HINGE: static_cast<btHingeConstraint *>(joint_)->setFrames(HingeFrame(f1), HingeFrame(f0)); break;
    case JOINT_SLIDER: static_cast<btSliderConstraint *>(joint_)->setFrames(f0, f1); break;
    case JOINT_DISTANCE:
      static_cast<DistanceRow *>(joint_)->pivot_a = f0.getOrigin();
      static_cast<DistanceRow *>(joint_)->pivot_b = f1.getOrigin();
      break;
    case JOINT_SPHERICAL:
      if (auto *cone = dynamic_cast<btConeTwistConstraint *>(joint_)) {
        cone->setFrames(f0, f1);
      } else {
        auto *p2p = static_cast<btPoint2PointConstraint *>(joint_);
        p2p->setPivotA(f0.getOrigin());
        p2p->setPivotB(f1.getOrigin());
      }
      break;
  }
}

void Constraint::bodyMoved(const RigidActor &actor) {
  if (joint_ && (desc_.actor0 == &actor || desc_.actor1 == &actor)) applyFrames();
}

void Constraint::masks(UInt linear, UInt angular) {
  SyncLocker lock(Lock());
  linear_ = linear & 7;
  angular_ = angular & 7;
  if (!joint_ || desc_.kind != JOINT_FIXED) return;
  auto *j = static_cast<btGeneric6DofSpring2Constraint *>(joint_);
  // A set bit gives a lower limit of 0, equal to the upper one, which holds the axis; a clear bit
  // gives 1, above it, which frees it. Mask 5 gives (0, 1, 0): x and z held, y free.
  j->setLinearLowerLimit(Lower(linear_));
  j->setLinearUpperLimit(btVector3(0, 0, 0));
  // Rotation is all or nothing: any set bit holds the three axes together.
  j->setAngularLowerLimit(angular_ ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
  j->setAngularUpperLimit(btVector3(0, 0, 0));
  body(0).activate(true);
}

Pose Constraint::worldFrame() const {
  SyncLocker lock(Lock());
  return desc_.frame1;
}

void Constraint::worldFrame(const Pose &frame) {
  SyncLocker lock(Lock());
  desc_.frame1 = frame;
  if (!joint_) return;
  applyFrames();
  body(0).activate(true);
}

void Constraint::breakable(Flt force, Flt torque, Flt step) {
  SyncLocker lock(Lock());
  break_force_ = force;
  break_torque_ = torque;
  // Bullet knows one impulse threshold, so the smaller of the two limits decides for both: force
  // 300 and torque 120 at a step of 1/60 give 2. A changed step needs a new call.
  if (joint_) joint_->setBreakingImpulseThreshold(std::min(force, torque) * step);
}

void Constraint::changed() {
  SyncLocker lock(Lock());
  if (!joint_) return;
  body(0).activate(true);
  body(1).activate(true);
}

Flt Constraint::hingeAngle() const {
  SyncLocker lock(Lock());
  if (!joint_ || desc_.kind != JOINT_HINGE) return 0;
  return static_cast<btHingeConstraint *>(joint_)->getHingeAngle();
}

Flt Constraint::hingeVelocity() const {
  SyncLocker lock(Lock());
  if (!joint_ || desc_.kind != JOINT_HINGE) return 0;
  auto *h = static_cast<btHingeConstraint *>(joint_);
  // Bullet's hinge angle grows as its first body (actor 1) turns about the axis against the second.
  btVector3 axis = h->getRigidBodyA().getCenterOfMassTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
  return (h->getRigidBodyA().getAngularVelocity() - h->getRigidBodyB().getAngularVelocity()).dot(axis);
}

void Constraint::drive(const HingeDrive &drive, Flt step) {
  SyncLocker lock(Lock());
  drive_ = drive;
  if (!joint_ || desc_.kind != JOINT_HINGE) return;
  // Bullet's motor takes an impulse per step, hence force times step: a limit of 600 at 1/60 gives
  // 10.
  static_cast<btHingeConstraint *>(joint_)->enableAngularMotor(drive.enabled, drive.velocity * drive.gear_ratio, drive.force_limit * step);
  body(0).activate(true);
  body(1).activate(true);
}

void Constraint::beforeStep() {
  if (!joint_ || desc_.kind != JOINT_HINGE || !drive_.enabled || !drive_.free_spin) return;
  Flt target = drive_.velocity * drive_.gear_ratio, speed = hingeVelocity();
  // With free spin the motor may only drive up to the target, never brake down to it: at target 10
  // a speed of 12 switches it off and 8 on again; at target -10 a speed of -12 switches it off.
  Bool faster = target >= 0 ? speed > target : speed < target;
  static_cast<btHingeConstraint *>(joint_)->enableMotor(!faster);
}

Bool Constraint::limits(Flt &low, Flt &high) const {
  SyncLocker lock(Lock());
  if (!joint_) return false;
  if (desc_.kind == JOINT_HINGE) {
    // A hinge made without limits still answers true, with low above high.
    auto *h = static_cast<btHingeConstraint *>(joint_);
    low = h->getLowerLimit();
    high = h->getUpperLimit();
    return true;
  }
  if (desc_.kind == JOINT_SLIDER) {
    auto *s = static_cast<btSliderConstraint *>(joint_);
    low = s->getLowerLinLimit();
    high = s->getUpperLinLimit();
    return true;
  }
  return false;
}
}  // namespace XN::Backend
