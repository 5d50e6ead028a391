#pragma once
// PhysHit: one hit of a physics query (a ray or a swept shape), and the callbacks the all-hits
// queries report to. A value record; any thread.
#include "math/Vec.h"
#include "physics/ActorInfo.h"

namespace XN {
namespace Backend {
struct RayHit;
}

struct PhysHit : ActorInfo {
  Int face = -1;         // the triangle of a triangle mesh (its index in the source mesh), else -1
  Flt frac = 0;          // dist / the query's length (0 for a length of 0)
  Flt dist = 0;          // travelled along the ray or sweep before the hit
  Vec faceNormal{0, 0, 0};  // the hit triangle's own world normal on meshes, else normal
  Vec pos{0, 0, 0};
  Vec normal{0, 0, 0};   // the hit normal as the backend reports it

  // Fills every field from a backend hit of a query of the given length. The caller holds the
  // physics lock.
  void set(const Backend::RayHit &hit, Flt length);
};

// The all-hits forms of the queries report each hit to hit; false stops the reports of that
// query. Called on the querying thread after the backend answered, under the physics lock for
// reading (a callback must not take it for writing).
struct PhysHitCallback {
  virtual ~PhysHitCallback() = default;
  virtual Bool hit(PhysHit &hit) = 0;
};
struct PhysCutsCallback {
  virtual ~PhysCutsCallback() = default;
  virtual Bool hit(ActorInfo &actor_info) = 0;
};
}  // namespace XN
