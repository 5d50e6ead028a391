#pragma once
// Backend::RigidActor: a static or dynamic rigid body with one shape (sphere or box) in a
// scene. Its shape carries the filter words, the trigger flag, the contact offset and a
// material; a trigger shape reports overlaps and never collides.
//
// Ownership: the scene makes it (Scene::createActor) and frees it (Scene::releaseActor or the
// scene's release); the material stays the caller's. Threads: every call takes the backend lock.
#include "physics/backend/BackendTypes.h"

class btRigidBody;
class btCollisionShape;
class btCollisionObject;

namespace XN::Backend {
class Scene;

class RigidActor {
 public:
  Scene &scene() const { return *scene_; }
  Bool dynamic() const { return dynamic_; }
  Pose pose() const;
  void pose(const Pose &pose);  // non-finite poses are reported (code 4) and ignored
  Vec linearVelocity() const;
  void linearVelocity(const Vec &v);  // dynamic actors; non-finite values reported and ignored

  // The shape's records.
  const ShapeDesc &shape() const { return shape_; }
  FilterData filter() const;
  // New filter words; the pair rules see them at the next step.
  void filter(const FilterData &data);
  Material *material() const;

  Ptr userData = nullptr;  // the owner's pointer (the engine's actor)
  Ptr objData = nullptr;   // a second owner's pointer (the game object)

  // The actor of a Bullet object, null for objects that are not the backend's.
  static RigidActor *Of(const btCollisionObject *object);

 private:
  friend class Scene;
  RigidActor() = default;
  ~RigidActor();

  Scene *scene_ = nullptr;
  btRigidBody *body_ = nullptr;
  btCollisionShape *collision_shape_ = nullptr;
  ShapeDesc shape_;
  Bool dynamic_ = false;
};
}  // namespace XN::Backend
