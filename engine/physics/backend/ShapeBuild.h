#pragma once
// The Bullet shapes of shape descriptions and the mass frame of a new body; for the backend's
// own units only.
#include <vector>

#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
// True when the description can become a shape: finite values, positive sizes (a capsule's
// half segment may be 0), a plane's orientation, a hull or mesh with its cooked mesh and a scale
// without zero components. Otherwise reports (code 4) and gives false.
Bool ValidShape(const ShapeDesc &desc);

// What an actor's shapes are made of: the Bullet shapes made for it (owned) and the cooked
// meshes' shared shapes it uses (one use each, given back on destruction).
struct ShapeObjects {
  std::vector<btCollisionShape *> shapes;
  std::vector<btCollisionShape *> shared;
  ~ShapeObjects();
};

// The body's shape for the shapes placed in a body whose transform is the actor's pose times
// mass_frame: a lone shape that sits at the mass frame itself, else a compound of them all.
// Every object made is kept in objects.
btCollisionShape *BuildBodyShape(const ShapeDesc *shapes, Int count, const btTransform &mass_frame, ShapeObjects &objects);

// The mass frame (centre of mass, principal axes) and the principal moments of the desc's
// inertia tensor.
void PrincipalFrame(const ActorDesc &desc, btTransform &frame, btVector3 &moments);
}  // namespace XN::Backend
