#pragma once
// Backend::RigidActor: a static, dynamic or kinematic rigid body with one or more shapes in a
// scene. A lone shape placed at the body's centre of mass is the body's shape itself; several
// shapes, or one placed elsewhere, are children of one compound. The shapes share one surface
// (the first shape's filter words, trigger and flags, contact offset and material): a trigger
// reports overlaps and never collides, a shape without SHAPE_SIMULATION never collides, one
// without SHAPE_QUERY is never hit by rays.
//
// Poses: the actor's pose is kept apart from the Bullet body's transform, which sits at the
// centre of mass along the principal axes of inertia: pose = body transform x inverse(mass
// frame). Static actors have mass 0; kinematic ones keep their mass for when they turn dynamic
// and never sleep.
//
// Ownership: the scene makes it (Scene::createActor) and frees it (Scene::releaseActor or the
// scene's release); materials stay the caller's. Threads: every call takes the
// backend lock.
#include <vector>

#include "physics/backend/BackendTypes.h"

class btRigidBody;
class btCollisionShape;
class btCollisionObject;

namespace XN {
struct CookedData;
}
namespace XN::Backend {
class Scene;
struct ShapeObjects;

class RigidActor {
 public:
  Scene &scene() const { return *scene_; }
  // Dynamic or kinematic (a body that can move); kinematic() tells the two apart.
  Bool dynamic() const { return dynamic_; }
  Bool kinematic() const;
  // Dynamic actors only; nothing when unchanged. Turning kinematic off wakes the actor.
  void kinematic(Bool on);
  Bool sleeping() const;

  Pose pose() const;
  // Non-finite poses are reported (code 4) and ignored; a static actor's bounds follow at once.
  void pose(const Pose &pose);
  Vec linearVelocity() const;
  void linearVelocity(const Vec &v);  // dynamic actors; non-finite values reported and ignored

  // Mass properties: the mass (0 for static actors), the principal moments of inertia, and the
  // mass frame (centre of mass and principal axes) in actor space.
  Flt mass() const;
  Vec inertia() const;
  Pose massFrame() const;
  // Linear and angular damping (dynamic actors).
  void damping(Flt linear, Flt angular);

  // The shapes as made; shape() is the first, which carries the surface.
  Int shapes() const { return Int(shapes_.size()); }
  const ShapeDesc &shape(Int i = 0) const { return shapes_[i]; }
  // The cooked geometry shape i was made from (a hull's points and polygons, a triangle mesh's
  // positions and indices), which lives with the shared shape as long as the actor does; null
  // for the other kinds and for i outside the shapes.
  const CookedData *geometry(Int i) const;
  // The world bounds of the body's shapes as the broadphase sees them (margins included).
  void bounds(Vec &min, Vec &max) const;
  FilterData filter() const;
  // New filter words for every shape; the pair rules see them at the next step.
  void filter(const FilterData &data);
  Material *material() const;
  void material(Material *material);  // for every shape; null: the scene's default

  Ptr userData = nullptr;  // the owner's pointer (the engine's actor)
  Ptr objData = nullptr;   // a second owner's pointer (the game object)

  // The actor of a Bullet object, null for objects that are not the backend's.
  static RigidActor *Of(const btCollisionObject *object);

 private:
  friend class Scene;
  RigidActor() = default;
  ~RigidActor();
  // Puts the body into the scene's world (again), with the group its kind asks.
  void enterWorld();

  Scene *scene_ = nullptr;
  btRigidBody *body_ = nullptr;
  btCollisionShape *collision_shape_ = nullptr;  // the body's shape
  ShapeObjects *objects_ = nullptr;              // every shape object made for this actor
  std::vector<ShapeDesc> shapes_;
  std::vector<const CookedData *> geometry_;  // per shape
  Pose mass_frame_;
  Flt mass_ = 0;
  Vec inertia_{0, 0, 0};
  Bool dynamic_ = false;
};
}  // namespace XN::Backend
