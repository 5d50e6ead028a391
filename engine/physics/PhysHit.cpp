#include "physics/PhysHit.h"

#include "geometry/Tri.h"
#include "physics/CookedStream.h"
#include "physics/PhysPose.h"
#include "physics/backend/RigidActor.h"

namespace XN {
void PhysHit::set(const Backend::RayHit &hit, Flt length) {
  ActorInfo::set(hit.actor);
  face = hit.face;
  dist = hit.dist;
  frac = length == 0 ? 0 : dist / length;
  pos = hit.pos;
  normal = hit.normal;
  faceNormal = normal;
  const CookedData *mesh = actor && face >= 0 ? actor->geometry(0) : nullptr;
  if (!mesh || mesh->type != 3 || face >= mesh->triangles) return;
  // The triangle as the mesh holds it, scaled as the shape is, turned as the actor is.
  const Vec &scale = actor->shape(0).size;
  Vec p[3];
  for (Int k = 0; k < 3; k++) p[k] = mesh->positions[Int(mesh->index(face * 3 + k))] * scale;
  faceNormal = GetNormal(p[0], p[1], p[2]) * Matrix3(PoseToMatrix(actor->pose()));
}
}  // namespace XN
