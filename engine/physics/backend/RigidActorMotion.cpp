// Backend::RigidActor's motion: velocities, impulses, mass, damping, sleeping, gravity,
// continuous collision, shape flags and kinematic targets.
#include <algorithm>
#include <cmath>

#include "physics/backend/BackendErrors.h"
#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/Constraint.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/SceneWorld.h"
#include "physics/backend/ShapeBuild.h"

namespace XN::Backend {
namespace {
// Floor for the mass, for each component of the inertia and for the swept radius of ccd. Bullet
// reads a zero in any of the three as a special case (static body, no turning about that axis, no
// sweep), so they are kept just above it.
constexpr Flt MassLeast = 3.5e-5f;

// Reads x, y and z as an array from &v.x, so they must lie side by side in Vec. The reported line
// is this one for every caller; only what tells them apart.
Bool Finite(const Vec &v, const char *what) { return CheckFinite(&v.x, 3, what, __FILE__, __LINE__); }
}  // namespace

Vec RigidActor::angularVelocity() const {
  BodyLocker lock(BodyLocker::READ);
  return FromBullet(body_->getAngularVelocity());
}

// The limit of maxAngularVelocity is not applied here: a faster spin is kept until afterStep cuts
// it.
void RigidActor::angularVelocity(const Vec &w) {
  if (!dynamic_ || !Finite(w, "RigidActor::setAngularVelocity: velocity is not valid")) return;
  BodyLocker lock(BodyLocker::CHANGE);
  body_->setAngularVelocity(ToBullet(w));
  body_->activate(true);
}

void RigidActor::addImpulse(const Vec &impulse, const Vec *point) {
  if (!dynamic_ || !Finite(impulse, "RigidActor::addForce: force is not valid") || (point && !Finite(*point, "RigidActor::addForce: position is not valid"))) return;
  BodyLocker lock(BodyLocker::CHANGE);
  // dynamic_ is true for kinematic actors too, so the body's own flag is asked, under the lock
  // that guards its changes.
  if (body_->isKinematicObject()) return;
  // Bullet wants the arm from the centre of mass, and the body's origin is that centre, not the
  // actor's origin.
  if (point) body_->applyImpulse(ToBullet(impulse), ToBullet(*point) - body_->getWorldTransform().getOrigin());
  else body_->applyCentralImpulse(ToBullet(impulse));
  body_->activate(true);
}

void RigidActor::addAngularImpulse(const Vec &impulse) {
  if (!dynamic_ || !Finite(impulse, "RigidActor::addTorque: torque is not valid")) return;
  BodyLocker lock(BodyLocker::CHANGE);
  if (body_->isKinematicObject()) return;
  body_->applyTorqueImpulse(ToBullet(impulse));
  body_->activate(true);
}

void RigidActor::addVelocityChange(const Vec &dv, const Vec *point) {
  // addImpulse makes the checks for this path. With mass 10 and a dv of 2 the impulse is 20: the
  // centre still gains 2, and the arm adds spin.
  if (point) return addImpulse(dv * mass_, point);
  if (!dynamic_ || !Finite(dv, "RigidActor::addForce: velocity change is not valid")) return;
  BodyLocker lock(BodyLocker::CHANGE);
  if (body_->isKinematicObject()) return;
  body_->setLinearVelocity(body_->getLinearVelocity() + ToBullet(dv));
  body_->activate(true);
}

void RigidActor::addAngularVelocityChange(const Vec &dw) {
  if (!dynamic_ || !Finite(dw, "RigidActor::addTorque: velocity change is not valid")) return;
  BodyLocker lock(BodyLocker::CHANGE);
  if (body_->isKinematicObject()) return;
  body_->setAngularVelocity(body_->getAngularVelocity() + ToBullet(dw));
  body_->activate(true);
}

void RigidActor::mass(Flt m) {
  if (!dynamic_ || !CheckFinite(&m, 1, "RigidActor::setMass: mass is not valid", __FILE__, __LINE__)) return;
  BodyLocker lock(BodyLocker::CHANGE);
  mass_ = std::max(m, MassLeast);
  // A kinematic body has mass 0 in Bullet, so the new mass is only stored; kinematic(false) hands
  // it over. The inertia is not rescaled with the mass.
  if (!body_->isKinematicObject()) body_->setMassProps(mass_, ToBullet(inertia_));
  body_->updateInertiaTensor();
}

void RigidActor::inertia(const Vec &i) {
  if (!dynamic_ || !Finite(i, "RigidActor::setMassSpaceInertiaTensor: inertia is not valid")) return;
  BodyLocker lock(BodyLocker::CHANGE);
  inertia_ = Vec(std::max(i.x, MassLeast), std::max(i.y, MassLeast), std::max(i.z, MassLeast));
  if (!body_->isKinematicObject()) body_->setMassProps(mass_, ToBullet(inertia_));
  // setMassProps changes only the inertia along the body's own axes; this derives the world-space
  // tensor that impulses use.
  body_->updateInertiaTensor();
}

void RigidActor::massCenter(const Vec &c) {
  Pose frame = mass_frame_;
  frame.pos = c;
  massFrame(frame);
}

// The actor's pose is worked out from the old frame first, then shape, velocity and transform are
// moved to the new frame around that fixed pose.
void RigidActor::massFrame(const Pose &f) {
  const Flt q[4] = {f.qx, f.qy, f.qz, f.qw};
  if (!dynamic_ || !Finite(f.pos, "RigidActor::setCMassLocalPose: position is not valid") ||
      !CheckFinite(q, 4, "RigidActor::setCMassLocalPose: rotation is not valid", __FILE__, __LINE__))
    return;
  BodyLocker lock(BodyLocker::CHANGE);
  btTransform old_frame = ToBullet(mass_frame_), pose = body_->getWorldTransform() * old_frame.inverse();
  btTransform frame = ToBullet(f);
  if (frame.getRotation().length2() < 1e-12f) frame.setRotation(btQuaternion::getIdentity());
  frame.setRotation(frame.getRotation().normalized());
  // The shapes are rebuilt around the new centre; the old ones go after, so shared meshes stay.
  auto *objects = new ShapeObjects;
  btCollisionShape *shape = BuildBodyShape(shapes_.data(), shapes(), frame, *objects);
  // The body must point at the new shape before the old objects are deleted, or it would hold a
  // freed one.
  body_->setCollisionShape(shape);
  delete objects_;
  objects_ = objects;
  collision_shape_ = shape;
  // Must run before the transform changes, as it needs the old centre. The new centre's velocity
  // is v + w x moved: spinning at (0, 2, 0) with the centre shifted by (1, 0, 0) adds (0, 0, -2).
  btVector3 w = body_->getAngularVelocity(), moved = (pose * frame).getOrigin() - body_->getWorldTransform().getOrigin();
  body_->setLinearVelocity(body_->getLinearVelocity() + w.cross(moved));
  body_->setWorldTransform(pose * frame);
  body_->setInterpolationWorldTransform(pose * frame);
  keepMassFrame(FromBullet(frame));
  // Joints hold their frames in actor space: the same actor points in the new body frame.
  for (Constraint *joint : scene_->world_->constraints) joint->bodyMoved(*this);
  // Entering the world again drops the pairs and contacts made with the old shape and gives the
  // broadphase the new bounds.
  if (body_->isInWorld()) enterWorld();
  body_->activate(true);
}

Flt RigidActor::linearDamping() const {
  BodyLocker lock(BodyLocker::READ);
  return body_->getLinearDamping();
}

Flt RigidActor::angularDamping() const {
  BodyLocker lock(BodyLocker::READ);
  return body_->getAngularDamping();
}

void RigidActor::maxAngularVelocity(Flt w) {
  if (!CheckFinite(&w, 1, "RigidActor::setMaxAngularVelocity: value is not valid", __FILE__, __LINE__)) return;
  BodyLocker lock(BodyLocker::CHANGE);
  max_ang_vel_ = std::max(w, Flt(0));
}

void RigidActor::sleepEnergy(Flt e) {
  if (!CheckFinite(&e, 1, "RigidActor::setSleepThreshold: value is not valid", __FILE__, __LINE__)) return;
  BodyLocker lock(BodyLocker::CHANGE);
  sleep_energy_ = std::max(e, Flt(0));
  // The clamp above keeps the root real. The default 0.32 gives sqrt(0.64) = 0.8.
  Flt speed = std::sqrt(2 * sleep_energy_);
  body_->setSleepingThresholds(speed, speed);
}

void RigidActor::sleep(Bool on) {
  if (!dynamic_) return;
  BodyLocker lock(BodyLocker::CHANGE);
  if (body_->isKinematicObject()) return;
  if (on) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Unlike forceActivationState, this leaves a body marked DISABLE_DEACTIVATION in that state:
    // it loses its velocity but stays awake.
    body_->setActivationState(ISLAND_SLEEPING);
  } else {
    body_->activate(true);
  }
}

void RigidActor::gravity(Bool on) {
  BodyLocker lock(BodyLocker::CHANGE);
  if (on == gravity_) return;
  gravity_ = on;
  if (on) {
    // Bullet gives the world's gravity to any body added without this flag, so the flag keeps
    // gravity off when enterWorld adds the body again.
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(scene_->world_->dynamics.getGravity());
    if (dynamic_) body_->activate(true);
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

Bool RigidActor::ccd() const {
  BodyLocker lock(BodyLocker::READ);
  return body_->getCcdMotionThreshold() > 0;
}

void RigidActor::ccd(Bool on) {
  if (!dynamic_) return;
  BodyLocker lock(BodyLocker::CHANGE);
  btVector3 center;
  btScalar radius = 0;
  body_->getCollisionShape()->getBoundingSphere(center, radius);
  // A bounding radius of 1 gives 0.5 for both threshold and sphere. The floor keeps the threshold
  // above 0 for tiny shapes, since ccd() reads 0 as off.
  Flt r = on ? std::max(Flt(radius) / 2, MassLeast) : 0;
  body_->setCcdMotionThreshold(r);
  body_->setCcdSweptSphereRadius(r);
}

void RigidActor::shapeFlags(Byte flags) {
  BodyLocker lock(BodyLocker::CHANGE);
  for (ShapeDesc &shape : shapes_) shape.flags = flags;
  // The broadphase keeps the pairs it decided with the old flags until the proxy is refreshed. A
  // body outside the world has no handle and nothing to refresh.
  if (body_->getBroadphaseHandle()) scene_->world_->dynamics.refreshBroadphaseProxy(body_);
}

void RigidActor::trigger(Bool on) {
  BodyLocker lock(BodyLocker::CHANGE);
  for (ShapeDesc &shape : shapes_) shape.trigger = on;
  int flags = body_->getCollisionFlags();
  body_->setCollisionFlags(on ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body_->getBroadphaseHandle()) scene_->world_->dynamics.refreshBroadphaseProxy(body_);
}

Bool RigidActor::pendingTarget(Pose &pose) const {
  BodyLocker lock(BodyLocker::READ);
  // The caller's pose is left untouched when there is no target.
  if (has_target_) pose = target_;
  return has_target_;
}

void RigidActor::kinematicTarget(const Pose &p) {
  const Flt values[] = {p.qx, p.qy, p.qz, p.qw, p.pos.x, p.pos.y, p.pos.z};
  if (!dynamic_ || !CheckFinite(values, 7, "RigidActor::setKinematicTarget: pose is not valid", __FILE__, __LINE__)) return;
  BodyLocker lock(BodyLocker::CHANGE);
  if (!body_->isKinematicObject()) return;
  target_ = p;
  // A second target before the step replaces the first without listing the actor twice.
  if (!has_target_) scene_->world_->targeted.push_back(this);
  has_target_ = true;
}

void RigidActor::beforeStep() {
  // The target is used up here, so the next kinematicTarget lists the actor again.
  has_target_ = false;
  // The interpolation transform stays at the old place: Bullet derives a kinematic body's velocity
  // from the difference between the two.
  body_->setWorldTransform(ToBullet(target_) * ToBullet(mass_frame_));
}

void RigidActor::afterStep() {
  if (!dynamic_) return;
  // With the limit 7, squared speeds up to 49 x 0.99 = 48.51 return early; the 1% margin leaves
  // speeds near the limit to the exact test. Squaring the limit in Dbl keeps a huge one from
  // overflowing.
  btVector3 w = body_->getAngularVelocity();
  // Most bodies turn well below the limit: their squared speed settles it without a root.
  if (Dbl(w.length2()) <= Dbl(max_ang_vel_) * max_ang_vel_ * 0.99) return;
  btScalar speed = w.length();
  // Scales the spin and keeps its axis: a speed of 14 with the limit 7 is halved. The speed is
  // above a limit of at least 0, so the division never meets zero.
  if (speed > max_ang_vel_) body_->setAngularVelocity(w * (max_ang_vel_ / speed));
}
}  // namespace XN::Backend
