#pragma once
// Backend::Scene: the simulated world over Bullet (a discrete dynamics world). Stepping is
// synchronous: simulate runs exactly one Bullet step of the given length, so results are always
// ready; fetchResults then dispatches that step's contact and trigger events to the scene's
// event sink on the calling thread, without the backend lock.
//
// The scene's filter rule decides every pair in the broadphase's pair filter and again at every
// step before contacts are computed, so changed filter words or tables act at the next step
// (refilter re-adds the pairs the broadphase refused earlier). Pairs with a trigger shape never
// collide; the pairs whose flags ask for touch reports are followed from step to step.
//
// Events: a contact pair gives one event per step while touching (points when asked), and one
// with no points when touch ends; a trigger pair gives state 0 when the overlap begins, 1 at
// every later step, 2 when it ends. A released actor's events are dropped.
//
// Ownership: Create makes it, release frees it with its actors. Threads: every call takes the
// backend lock; the sink is called without it.
#include <vector>

#include "physics/backend/BackendTypes.h"

namespace XN::Backend {
class Constraint;
class JobPool;
class SoftCloth;

struct SceneEvents {
  virtual ~SceneEvents() = default;
  // actor1 is the pair's second actor; normals point from it towards actor0.
  virtual void onContact(RigidActor &actor0, RigidActor &actor1, const ContactPoint *points, Int count) = 0;
  // state: 0 entered, 1 stays, 2 left.
  virtual void onTrigger(RigidActor &trigger, RigidActor &other, Int state) = 0;
};

// What reads every actor of a scene (a debug drawer): see Scene::walkActors.
struct ActorWalker {
  virtual ~ActorWalker() = default;
  virtual void actor(RigidActor &actor) = 0;
};

struct SceneDesc {
  Vec gravity{0, -9.8f, 0};
  FilterRule filter = nullptr;   // null: every pair collides, nothing reported
  SceneEvents *events = nullptr; // null: events are dropped
  Material *default_material = nullptr;  // for shapes without one; null: friction 0.5, restitution 0
  UInt flags = 0;                // stored, without effect
  JobPool *dispatcher = nullptr; // stored; stepping is synchronous
};

class Scene {
 public:
  // Null when the world cannot be made.
  static Scene *Create(const SceneDesc &desc);
  void release();

  // One step of dt seconds (dt 0 or less, or not finite: reported, code 4, and nothing runs).
  void simulate(Flt dt);
  Bool checkResults(Bool block) const { (void)block; return true; }  // steps are synchronous
  void fetchResults();

  Vec gravity() const;
  void gravity(const Vec &g);  // non-finite values reported and ignored
  Int actors() const;
  // Hands every actor to walker, the last in the scene's list first, one at a time, under the
  // backend lock: the walker reads the actor (pose, bounds, shapes and their geometry) and
  // neither makes nor releases actors.
  void walkActors(ActorWalker &walker) const;
  // Dominance of two groups: stored, without effect on the simulation.
  void dominance(Int group_a, Int group_b, Flt dominance_a, Flt dominance_b);
  UInt flags() const { return desc_.flags; }
  Material *defaultMaterial() const { return desc_.default_material; }
  JobPool *dispatcher() const { return desc_.dispatcher; }

  // Null on invalid values (reported): non-finite pose, degenerate shape, dynamic mass <= 0.
  RigidActor *createActor(const ActorDesc &desc);
  // Null does nothing. Its joints break: their Bullet constraints are freed with it; a raycast
  // vehicle on it stays without a chassis.
  void releaseActor(RigidActor *actor);
  // Re-evaluates every pair at the next step (after filter tables changed).
  void refilter();

  // The closest shape hit along dir (unit length) within length whose group (word 0) bit is in
  // group_mask.
  Bool raycast(const Vec &from, const Vec &dir, Flt length, UInt group_mask, RayHit &hit) const;
  // The same, the closest of the hits filter accepts (the others do not shorten the ray).
  Bool raycast(const Vec &from, const Vec &dir, Flt length, UInt group_mask, const RayFilter &filter, RayHit &hit) const;

  // Queries (SceneQueries.cpp). Each considers the shapes that rays hit (SHAPE_QUERY) whose
  // group bit is in group_mask, never those of skip; non-finite values are reported (code 4)
  // and answer false. The all-hits forms gather every hit into hits (emptied first: a shape
  // found twice is listed twice, in Bullet's order) and answer whether there is any; the
  // first-hit forms give the closest into hit (when not null) and may stop at the first found
  // without one. Nothing calls out of the backend while its lock is held.
  Bool raycastAll(const Vec &from, const Vec &dir, Flt length, UInt group_mask, std::vector<RayHit> &hits) const;
  // A sphere, box or capsule (ShapeDesc's sizes) at pose swept along dir (unit length) by
  // length; dist is fraction x length.
  Bool sweep(const ShapeDesc &shape, const Pose &pose, const Vec &dir, Flt length, UInt group_mask, RayHit *hit, const RigidActor *skip = nullptr) const;
  Bool sweepAll(const ShapeDesc &shape, const Pose &pose, const Vec &dir, Flt length, UInt group_mask, std::vector<RayHit> &hits, const RigidActor *skip = nullptr) const;
  // The same for every convex shape of actor (last first; meshes and planes are skipped),
  // skipping the actor itself: the closest over all of them, or all their hits.
  Bool sweep(const RigidActor &actor, const Vec &dir, Flt length, UInt group_mask, RayHit *hit) const;
  Bool sweepAll(const RigidActor &actor, const Vec &dir, Flt length, UInt group_mask, std::vector<RayHit> &hits) const;
  // The actors a shape at pose (or the actor's convex shapes) overlaps, each once, in the
  // order found; with actors null, only whether there is any.
  Bool overlap(const ShapeDesc &shape, const Pose &pose, UInt group_mask, std::vector<RigidActor *> *actors) const;
  Bool overlap(const RigidActor &actor, UInt group_mask, std::vector<RigidActor *> *actors) const;

  struct World;  // the Bullet objects

 private:
  friend class BatchQuery;
  friend class RaycastVehicle;

 private:
  friend class RigidActor;
  friend class Constraint;
  friend class SoftCloth;
  Scene() = default;
  ~Scene();
  SceneDesc desc_;
  World *world_ = nullptr;
};
}  // namespace XN::Backend
