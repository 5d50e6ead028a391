#pragma once
// The Bullet shapes of shape descriptions and the mass frame of a new body; for the backend's
// own units only.
#include <vector>

#include "physics/backend/SceneWorld.h"

namespace XN::Backend {
// True when the description can become a shape: finite values, positive sizes (a capsule's
// half segment may be 0), a plane's orientation, 4 to 256 finite hull points, finite mesh
// positions with triangles inside them, and mesh scales without zero components. Otherwise
// reports (code 4) and gives false.
Bool ValidShape(const ShapeDesc &desc);

// A triangle mesh's own copy of its geometry, which its Bullet shape reads.
class MeshArrays : public btTriangleIndexVertexArray {
 public:
  MeshArrays(const Vec *positions, Int position_count, const VecI *triangles, Int triangle_count);

 private:
  std::vector<Vec> positions_;
  std::vector<VecI> triangles_;
};

// What an actor's shapes are made of: the Bullet shapes and the mesh geometry they read.
struct ShapeObjects {
  std::vector<btCollisionShape *> shapes;
  std::vector<MeshArrays *> meshes;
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
