#pragma once
// The Bullet objects of a Scene and the pair tracking of its reports; the backend's own units
// only.
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

#include "physics/backend/RaycastVehicle.h"
#include "physics/backend/Scene.h"

namespace XN::Backend {
// The tag in a Bullet object's second user index that marks it as a RigidActor's body.
constexpr int BackendBodyTag = 0x58424B44;
// The tag of a SoftCloth's soft body and of its helper balls and capsules (user pointer: the
// cloth).
constexpr int BackendClothTag = 0x58424B43;

// A ray through the scene's broadphase tested on its rigid bodies only, planes met directly
// (RigidRayTestOne). The soft-rigid world's own rayTest wraps every shape test in a soft-body
// check; the backend's ray callbacks refuse every object that is not an actor's body (cloths and
// their helper shapes included), so the broadphase's walk gives the same hits for less.
void RigidRayTest(Scene::World &world, const btVector3 &from, const btVector3 &to, btCollisionWorld::RayResultCallback &callback);
// A ray's walk of the broadphase: its unit direction's inverse and signs and its length as the
// broadphase's box test reads them, each object reached tested when the result callback wants
// it, until a hit at the ray's start. A ray of no length has no direction: it meets only the
// boxes holding its point.
struct RigidRayWalk : btBroadphaseRayCallback {
  btTransform from, to;
  btCollisionWorld::RayResultCallback &result;
  RigidRayWalk(const btVector3 &a, const btVector3 &b, btCollisionWorld::RayResultCallback &result);
  // Whether the ray crosses the entry's box (the broadphase's enlarged box).
  bool crosses(const btDbvtProxy &proxy) const;
  // Tests the entry's object when the result callback wants it; false once a hit lies at the
  // ray's start (nothing can come closer).
  bool process(const btBroadphaseProxy *proxy) override;
};
// The ray from from to to (identity turns) on one object: a plane directly (where the ray
// crosses it, the normal facing the ray's side, no triangle), any other shape through Bullet's
// test of one object.
void RigidRayTestOne(const btTransform &from, const btTransform &to, const btCollisionObject &object, btCollisionWorld::RayResultCallback &callback);

// Asks the scene's filter rule about two bodies; false when it suppresses the pair.
Bool PairAllowed(const Scene::World &world, const btCollisionObject *a, const btCollisionObject *b, UInt &pair_flags);

struct Scene::World {
  struct Dispatcher : btCollisionDispatcher {
    World &world;
    Dispatcher(World &world, btCollisionConfiguration *config) : btCollisionDispatcher(config), world(world) {}
    bool needsCollision(const btCollisionObject *a, const btCollisionObject *b) override;
  };
  struct PairFilter : btOverlapFilterCallback {
    World &world;
    explicit PairFilter(World &world) : world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy *a, btBroadphaseProxy *b) const override;
  };
  // A followed pair: the actors in report order and the flags of its last touching step.
  struct Touch {
    RigidActor *actor0, *actor1;
    UInt flags;
    Bool trigger;
  };
  struct Event {
    RigidActor *actor0, *actor1;
    Int state;        // triggers: 0, 1, 2; contacts: -1
    Int first, count;  // contact points in points
  };
  using PairKey = std::pair<const RigidActor *, const RigidActor *>;
  struct PairHash {
    size_t operator()(const PairKey &k) const { return std::hash<const void *>()(k.first) * 31 ^ std::hash<const void *>()(k.second); }
  };

  explicit World(const SceneDesc &desc);
  ~World();

  // After a step: compares the touching pairs with the last step's and queues the events.
  void collectEvents();
  // Drops what refers to actor (before it is freed).
  void forget(const RigidActor *actor);

  FilterRule filter;
  btSoftBodyRigidBodyCollisionConfiguration config;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  PairFilter pair_filter;
  btSequentialImpulseConstraintSolver solver;
  // The soft-rigid world: one step moves the rigid bodies and then the cloths.
  btSoftRigidDynamicsWorld dynamics;
  std::vector<RigidActor *> actors;
  std::vector<RigidActor *> targeted;  // the actors with a kinematic target for the next step
  std::vector<SoftCloth *> cloths;
  std::vector<Constraint *> constraints;
  std::vector<RaycastVehicle *> vehicles;
  // The world side of joints: a body of mass 0 outside the world (Bullet's shared one would
  // keep its list of joints allocated for the program's life).
  btRigidBody fixed_body{0, nullptr, nullptr};
  std::unordered_map<PairKey, Touch, PairHash> touching;
  Int reporting_pairs = 0;  // pairs of the running step whose flags ask for touch reports
  std::vector<Event> events;
  std::vector<ContactPoint> points;
  Int dispatched = 0;  // events already handed out by the running fetch
  struct Dominance {
    Int a, b;
    Flt da, db;
  };
  std::vector<Dominance> dominance;
};
}  // namespace XN::Backend
