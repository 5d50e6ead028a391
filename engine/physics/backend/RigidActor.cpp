#include "physics/backend/RigidActor.h"

#include "physics/backend/BackendErrors.h"
#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/SceneWorld.h"
#include "physics/backend/ShapeBuild.h"

namespace XN::Backend {
RigidActor::~RigidActor() {
  delete body_;
  delete objects_;
}

RigidActor *RigidActor::Of(const btCollisionObject *object) {
  return object && object->getUserIndex2() == BackendBodyTag ? static_cast<RigidActor *>(object->getUserPointer()) : nullptr;
}

void RigidActor::enterWorld() {
  btDiscreteDynamicsWorld &world = scene_->world_->dynamics;
  if (body_->isInWorld()) world.removeRigidBody(body_);
  world.addRigidBody(body_);
}

void RigidActor::keepMassFrame(const Pose &frame) {
  mass_frame_ = frame;
  mass_frame_inverse_ = FromBullet(ToBullet(frame).inverse());
  mass_frame_moved_ = frame.qx != 0 || frame.qy != 0 || frame.qz != 0 || frame.qw != 1 || frame.pos.x != 0 || frame.pos.y != 0 || frame.pos.z != 0;
}

namespace {
// The actor's transform: the body's times the inverse of the mass frame, which is the body's
// own when the mass frame is the identity.
btTransform ActorTransform(const btRigidBody &body, Bool moved, const Pose &inverse) {
  return moved ? body.getWorldTransform() * ToBullet(inverse) : body.getWorldTransform();
}
}  // namespace

const CookedData *RigidActor::geometry(Int i) const { return i >= 0 && i < shapes() ? geometry_[size_t(i)] : nullptr; }

void RigidActor::bounds(Vec &min, Vec &max) const {
  BodyLocker lock(BodyLocker::READ);
  btVector3 lo, hi;
  body_->getCollisionShape()->getAabb(body_->getWorldTransform(), lo, hi);
  min = FromBullet(lo);
  max = FromBullet(hi);
}

Bool RigidActor::kinematic() const {
  BodyLocker lock(BodyLocker::READ);
  return body_->isKinematicObject();
}

void RigidActor::kinematic(Bool on) {
  BodyLocker lock(BodyLocker::CHANGE);
  if (!dynamic_ || on == body_->isKinematicObject()) return;
  int flags = body_->getCollisionFlags();
  if (on) {
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(0, btVector3(0, 0, 0));
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(mass_, ToBullet(inertia_));
    body_->forceActivationState(ACTIVE_TAG);
  }
  body_->updateInertiaTensor();
  enterWorld();  // the world files static and kinematic bodies apart from moving ones
  body_->activate(true);
}

Bool RigidActor::sleeping() const {
  BodyLocker lock(BodyLocker::READ);
  return body_->getActivationState() == ISLAND_SLEEPING;
}

Pose RigidActor::pose() const {
  BodyLocker lock(BodyLocker::READ);
  return FromBullet(ActorTransform(*body_, mass_frame_moved_, mass_frame_inverse_));
}

void RigidActor::frame(Vec &x, Vec &y, Vec &z, Vec &pos) const {
  BodyLocker lock(BodyLocker::READ);
  btTransform t = ActorTransform(*body_, mass_frame_moved_, mass_frame_inverse_);
  const btMatrix3x3 &b = t.getBasis();
  x = FromBullet(b.getColumn(0));
  y = FromBullet(b.getColumn(1));
  z = FromBullet(b.getColumn(2));
  pos = FromBullet(t.getOrigin());
}

void RigidActor::pose(const Pose &p) {
  const Flt values[] = {p.qx, p.qy, p.qz, p.qw, p.pos.x, p.pos.y, p.pos.z};
  if (!CheckFinite(values, 7, "RigidActor::setGlobalPose: pose is not valid", __FILE__, __LINE__)) return;
  BodyLocker lock(BodyLocker::CHANGE);
  const btTransform t = mass_frame_moved_ ? ToBullet(p) * ToBullet(mass_frame_) : ToBullet(p);
  body_->setWorldTransform(t);
  // The step's start for a moving body: its broadphase box spans both, so one left where the
  // body was would stretch the box from its old place to its new one.
  body_->setInterpolationWorldTransform(t);
  // A static body stays asleep (the step refreshes only awake bodies' boxes); a dynamic one
  // wakes. The box moves here for both, so one put to sleep before the next step is not left
  // behind.
  if (dynamic_) body_->activate(true);
  if (!body_->isInWorld()) return;
  // A shape that neither collides nor triggers meets nothing (no pair is ever made with it):
  // the broadphase moves it without searching its trees for the pairs it would refuse (with
  // many query-only actors moved every frame, such as the vehicles' wheels, that search was
  // most of the move).
  btDbvtBroadphase &broadphase = scene_->world_->broadphase;
  const bool search = broadphase.m_deferedcollide;
  if (!shape().trigger && !(shape().flags & SHAPE_SIMULATION)) broadphase.m_deferedcollide = true;
  scene_->world_->dynamics.updateSingleAabb(body_);
  broadphase.m_deferedcollide = search;
}

Vec RigidActor::linearVelocity() const {
  BodyLocker lock(BodyLocker::READ);
  return FromBullet(body_->getLinearVelocity());
}

void RigidActor::linearVelocity(const Vec &v) {
  const Flt values[] = {v.x, v.y, v.z};
  if (!dynamic_ || !CheckFinite(values, 3, "RigidActor::setLinearVelocity: velocity is not valid", __FILE__, __LINE__)) return;
  BodyLocker lock(BodyLocker::CHANGE);
  body_->setLinearVelocity(ToBullet(v));
  body_->activate(true);
}

Flt RigidActor::mass() const { return mass_; }
Vec RigidActor::inertia() const { return inertia_; }
Pose RigidActor::massFrame() const { return mass_frame_; }

void RigidActor::damping(Flt linear, Flt angular) {
  const Flt values[] = {linear, angular};
  if (!dynamic_ || !CheckFinite(values, 2, "RigidActor::setDamping: damping is not valid", __FILE__, __LINE__)) return;
  BodyLocker lock(BodyLocker::CHANGE);
  body_->setDamping(linear, angular);
}

FilterData RigidActor::filter() const {
  BodyLocker lock(BodyLocker::READ);
  return shapes_[0].filter;
}

void RigidActor::filter(const FilterData &data) {
  BodyLocker lock(BodyLocker::CHANGE);
  Bool same = true;
  for (ShapeDesc &shape : shapes_) {
    same = same && shape.filter == data;
    shape.filter = data;
  }
  // The broadphase decided the body's pairs with the words it has: only new words need its
  // pairs decided again (a body new to the world keeps its place in the broadphase's tree).
  if (!same && body_->getBroadphaseHandle()) scene_->world_->dynamics.refreshBroadphaseProxy(body_);
}

Material *RigidActor::material() const {
  BodyLocker lock(BodyLocker::READ);
  return shapes_[0].material;
}

void RigidActor::material(Material *material) {
  BodyLocker lock(BodyLocker::CHANGE);
  for (ShapeDesc &shape : shapes_) shape.material = material;
}
}  // namespace XN::Backend
