/*
 * Builds a Bullet world for each scene, steps it and hands out what happened. simulate prepares
 * the targeted actors, joints and cloths, takes one Bullet step, runs afterStep on actors and
 * cloths, then collects events that wait in the world until fetchResults delivers them. Actors are
 * made into and released from that same world, whose lists hold plain pointers, so a release must
 * clear the actor from whatever still names it. The global backend lock guards the world's state
 * and is let go while the event sink runs.
 */
#include "physics/backend/Scene.h"

#include "physics/backend/BackendErrors.h"
#include "physics/backend/BackendLock.h"
#include "physics/backend/BulletForms.h"
#include "physics/backend/Constraint.h"
#include "physics/backend/CookedMeshes.h"
#include "physics/backend/Material.h"
#include "physics/backend/MeshContacts.h"
#include "physics/backend/RaycastVehicle.h"
#include "physics/backend/RigidActor.h"
#include "physics/backend/SceneWorld.h"
#include "physics/backend/ShapeBuild.h"
#include "physics/backend/SoftCloth.h"

namespace XN::Backend {
namespace {
// Null means no material is known: the body has no actor, or neither its shape nor its scene names
// one.
const Material *SurfaceOf(const btCollisionObject *object) {
  RigidActor *actor = RigidActor::Of(object);
  if (!actor) return nullptr;
  if (actor->shape().material) return actor->shape().material;
  return actor->scene().defaultMaterial();
}

// Bullet's own rules for bodies that are not the backend's (or have no material).
btScalar CombinedFriction(const btCollisionObject *a, const btCollisionObject *b) {
  const Material *ma = SurfaceOf(a), *mb = SurfaceOf(b);
  if (ma && mb) return Material::CombinedFriction(*ma, *mb);
  btScalar f = a->getFriction() * b->getFriction();
  return f < -10 ? -10 : f > 10 ? 10 : f;
}

btScalar CombinedRestitution(const btCollisionObject *a, const btCollisionObject *b) {
  const Material *ma = SurfaceOf(a), *mb = SurfaceOf(b);
  if (ma && mb) return Material::CombinedRestitution(*ma, *mb);
  return a->getRestitution() * b->getRestitution();
}
}  // namespace

Scene::World::World(const SceneDesc &desc)
    : filter(desc.filter), dispatcher(*this, &config), pair_filter(*this),
      dynamics(&dispatcher, &broadphase, &solver, &config) {
  dynamics.getPairCache()->setOverlapFilterCallback(&pair_filter);
  // Convex bodies against triangle meshes (MeshContacts.h); a box's faces clipped against each
  // triangle (only boxes carry their faces, and box pairs have their own algorithm, so the
  // clipping serves boxes against meshes alone).
  UseMeshContacts(dispatcher);
  dynamics.getDispatchInfo().m_enableSatConvex = true;
  // A step refreshes the boxes of awake bodies only: a static actor's box changes only when it
  // is placed (RigidActor::pose refreshes it there), and a sleeping body does not move (every
  // change that moves it wakes it). With many static query-only actors, such as the vehicles'
  // wheels, the forced refresh of every box was a large part of the step.
  dynamics.setForceUpdateAllAabbs(false);
  dynamics.setGravity(ToBullet(desc.gravity));
  // Soft bodies take their gravity from the world info, so both copies are set, here and in
  // gravity().
  dynamics.getWorldInfo().m_gravity = ToBullet(desc.gravity);
}

// What refers to bodies goes first: cloths, vehicles and joints, then the actors. The vehicle loop
// relies on release taking the vehicle off the list.
Scene::World::~World() {
  for (SoftCloth *cloth : cloths) delete cloth;
  while (!vehicles.empty()) vehicles.back()->release();
  for (Constraint *c : constraints) {
    if (c->joint_) dynamics.removeConstraint(c->joint_);
    delete c;
  }
  for (RigidActor *actor : actors) {
    dynamics.removeRigidBody(actor->body_);
    delete actor;
  }
}

Scene *Scene::Create(const SceneDesc &desc) {
  const Flt g[] = {desc.gravity.x, desc.gravity.y, desc.gravity.z};
  if (!CheckFinite(g, 3, "Scene::create: gravity is not valid", __FILE__, __LINE__)) return nullptr;
  SyncLocker lock(Lock());
  // These two are Bullet globals shared by every scene; that works because SurfaceOf finds the
  // scene through the actor.
  gCalculateCombinedFrictionCallback = CombinedFriction;
  gCalculateCombinedRestitutionCallback = CombinedRestitution;
  Scene *scene = new Scene;
  scene->desc_ = desc;
  scene->world_ = new World(desc);
  return scene;
}

Scene::~Scene() { delete world_; }

void Scene::release() {
  SyncLocker lock(Lock());
  delete this;
}

void Scene::simulate(Flt dt) {
  if (!CheckFinite(&dt, 1, "Scene::simulate: dt is not valid", __FILE__, __LINE__)) return;
  if (!(dt > 0)) {
    XN_BACKEND_ERROR(ERROR_INVALID_PARAMETER, "Scene::simulate: dt must be positive");
    return;
  }
  SyncLocker lock(Lock());
  // The dispatcher counts reporting pairs during the step and collectEvents reads the count after
  // it, so it starts from zero here.
  world_->reporting_pairs = 0;
  for (RigidActor *actor : world_->targeted) actor->beforeStep();
  world_->targeted.clear();
  for (Constraint *joint : world_->constraints) joint->beforeStep();
  for (SoftCloth *cloth : world_->cloths) cloth->beforeStep(dt);
  // With 0 substeps Bullet takes dt whole as one step, instead of cutting it into fixed 1/60 s
  // pieces and carrying the rest over.
  world_->dynamics.stepSimulation(dt, 0);
  for (RigidActor *actor : world_->actors) actor->afterStep();
  for (SoftCloth *cloth : world_->cloths) cloth->afterStep();
  world_->collectEvents();
}

// Delivers one event per turn of the loop. The event and its points are copied out, and dispatched
// moves on, before the lock is let go, so a sink that calls back into the scene cannot move the
// points it was handed.
void Scene::fetchResults() {
  std::vector<ContactPoint> points;
  for (;;) {
    Lock().on();
    World &w = *world_;
    if (w.dispatched >= Int(w.events.size())) {
      // Events index into points, so both lists are emptied together, and only once all events are
      // dispatched.
      w.events.clear();
      w.points.clear();
      w.dispatched = 0;
      Lock().off();
      return;
    }
    World::Event e = w.events[w.dispatched++];
    if (e.actor0) points.assign(w.points.begin() + e.first, w.points.begin() + e.first + e.count);
    SceneEvents *sink = desc_.events;
    Lock().off();
    if (!e.actor0 || !sink) continue;  // an actor of the pair was released
    if (e.state < 0)
      sink->onContact(*e.actor0, *e.actor1, points.data(), e.count);
    else
      sink->onTrigger(*e.actor0, *e.actor1, e.state);
  }
}

Vec Scene::gravity() const {
  SyncLocker lock(Lock());
  return FromBullet(world_->dynamics.getGravity());
}

void Scene::gravity(const Vec &g) {
  const Flt values[] = {g.x, g.y, g.z};
  if (!CheckFinite(values, 3, "Scene::setGravity: gravity is not valid", __FILE__, __LINE__)) return;
  SyncLocker lock(Lock());
  world_->dynamics.setGravity(ToBullet(g));
  world_->dynamics.getWorldInfo().m_gravity = ToBullet(g);
}

Int Scene::actors() const {
  SyncLocker lock(Lock());
  return Int(world_->actors.size());
}

void Scene::walkActors(ActorWalker &walker) const {
  SyncLocker lock(Lock());
  const std::vector<RigidActor *> &list = world_->actors;
  for (size_t i = list.size(); i-- > 0;) walker.actor(*list[i]);
}

void Scene::dominance(Int group_a, Int group_b, Flt dominance_a, Flt dominance_b) {
  SyncLocker lock(Lock());
  for (World::Dominance &d : world_->dominance)
    if (d.a == group_a && d.b == group_b) {
      d.da = dominance_a;
      d.db = dominance_b;
      return;
    }
  world_->dominance.push_back({group_a, group_b, dominance_a, dominance_b});
}

RigidActor *Scene::createActor(const ActorDesc &desc) {
  const ShapeDesc *shapes = desc.shapes ? desc.shapes : &desc.shape;
  Int count = desc.shapes ? desc.shape_count : 1;
  const Pose &p = desc.pose;
  const Vec &c = desc.mass_center;
  const Flt values[] = {p.qx, p.qy, p.qz, p.qw, p.pos.x, p.pos.y, p.pos.z, desc.mass, c.x, c.y, c.z};
  // The checks come before the lock and the first allocation, so a refused description leaves
  // nothing to undo.
  if (!CheckFinite(values, 11, "Scene::createActor: a value is not finite", __FILE__, __LINE__) ||
      !CheckFinite(&desc.inertia[0].x, 9, "Scene::createActor: a value is not finite", __FILE__, __LINE__))
    return nullptr;
  if (count <= 0) {
    XN_BACKEND_ERROR(ERROR_INVALID_PARAMETER, "Scene::createActor: an actor needs a shape");
    return nullptr;
  }
  for (Int i = 0; i < count; i++)
    if (!ValidShape(shapes[i])) return nullptr;
  if (desc.dynamic && !(desc.mass > 0)) {
    XN_BACKEND_ERROR(ERROR_INVALID_PARAMETER, "Scene::createActor: a dynamic actor needs a positive mass");
    return nullptr;
  }
  SyncLocker lock(Lock());
  RigidActor *actor = new RigidActor;
  actor->scene_ = this;
  actor->shapes_.assign(shapes, shapes + count);
  for (ShapeDesc &kept : actor->shapes_) {  // the cooked meshes' shapes are held by objects_
    actor->geometry_.push_back(kept.convex ? &kept.convex->data() : kept.triangle_mesh ? &kept.triangle_mesh->data() : nullptr);
    kept.convex = nullptr;
    kept.triangle_mesh = nullptr;
  }
  actor->objects_ = new ShapeObjects;
  actor->dynamic_ = desc.dynamic;
  btTransform frame = btTransform::getIdentity();
  btVector3 inertia(0, 0, 0);
  // The squares add up to 0 when no inertia is given; it is then estimated from the shapes, in a
  // frame at mass_center without rotation.
  Bool estimate = desc.dynamic && Dot(desc.inertia[0], desc.inertia[0]) + Dot(desc.inertia[1], desc.inertia[1]) + Dot(desc.inertia[2], desc.inertia[2]) == 0;
  if (desc.dynamic && !estimate) PrincipalFrame(desc, frame, inertia);
  if (estimate) frame.setOrigin(ToBullet(desc.mass_center));
  // Bullet takes a body's origin as its centre of mass, so the shapes are built relative to the
  // mass frame.
  actor->collision_shape_ = BuildBodyShape(shapes, count, frame, *actor->objects_);
  if (estimate) actor->collision_shape_->calculateLocalInertia(desc.mass, inertia);
  actor->keepMassFrame(FromBullet(frame));
  actor->mass_ = desc.dynamic ? desc.mass : 0;
  actor->inertia_ = FromBullet(inertia);
  // A kinematic actor keeps its mass in mass_ but gives Bullet 0: with mass 5, mass_ is 5 and the
  // body's mass is 0.
  Bool moving = desc.dynamic && !desc.kinematic;
  btRigidBody::btRigidBodyConstructionInfo info(moving ? desc.mass : 0, nullptr, actor->collision_shape_, moving ? inertia : btVector3(0, 0, 0));
  // With the pose at (10, 0, 0), unrotated, and a mass frame at (0, 1, 0), the body starts at (10,
  // 1, 0).
  info.m_startWorldTransform = ToBullet(p) * frame;
  actor->body_ = new btRigidBody(info);
  // The pointer, tag and flags must be in place before addRigidBody, which may run the pair filter
  // at once and chooses Bullet's static or dynamic group from the flags.
  actor->body_->setUserPointer(actor);
  actor->body_->setUserIndex2(BackendBodyTag);
  int flags = actor->body_->getCollisionFlags();
  // The first shape alone decides for the whole body.
  if (shapes[0].trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (desc.dynamic && desc.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  actor->body_->setCollisionFlags(flags);
  if (desc.dynamic && desc.kinematic) actor->body_->forceActivationState(DISABLE_DEACTIVATION);
  world_->dynamics.addRigidBody(actor->body_);
  world_->actors.push_back(actor);
  return actor;
}

void Scene::releaseActor(RigidActor *actor) {
  if (!actor) return;
  SyncLocker lock(Lock());
  std::vector<RigidActor *> &list = world_->actors;
  for (size_t i = 0; i < list.size(); i++)
    if (list[i] == actor) {
      // The last actor fills the gap, so the order changes: releasing B from A, B, C, D leaves A,
      // D, C.
      list[i] = list.back();
      list.pop_back();
      break;
    }
  world_->forget(actor);
  if (actor->has_target_) std::erase(world_->targeted, actor);
  for (RaycastVehicle *vehicle : world_->vehicles)
    if (vehicle->chassis() == actor) vehicle->detach();
  // Its joints break: their Bullet constraints go with the body.
  for (Constraint *c : world_->constraints)
    if (c->actor(0) == actor || c->actor(1) == actor) c->detach(*actor);
  world_->dynamics.removeRigidBody(actor->body_);
  delete actor;
}

void Scene::refilter() {
  SyncLocker lock(Lock());
  // Refreshing destroys and remakes the body's proxy, so its pairs are found and filtered afresh.
  for (RigidActor *actor : world_->actors) world_->dynamics.refreshBroadphaseProxy(actor->body_);
}
}  // namespace XN::Backend
