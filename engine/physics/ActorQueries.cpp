// The actor's queries: its own convex shapes overlapped with or swept through the scene.
#include <vector>

#include "physics/Actor.h"
#include "physics/Physics.h"
#include "physics/Physx.h"
#include "physics/QueryReport.h"
#include "physics/backend/Scene.h"

namespace XN {
// groups is a bit mask, bit g standing for group g as Actor::group() sets it in the query filter;
// an empty mask matches nothing and skips the lock. The null list asks only whether there is an
// overlap.
Bool Actor::cuts(UInt groups) const {
  if (!groups) return false;
  ReadLocker lock(Physics.lock);
  return actor && Physx.scene && Physx.scene->overlap(*actor, groups, nullptr);
}

void Actor::cuts(PhysCutsCallback &callback, UInt groups) const {
  if (!groups) return;
  ReadLocker lock(Physics.lock);
  std::vector<Backend::RigidActor *> actors;
  // The callback runs after the actors are gathered but still under the read lock.
  if (actor && Physx.scene && Physx.scene->overlap(*actor, groups, &actors)) ReportActors(actors, callback);
}

Bool Actor::sweep(const Vec &move, PhysHit *phys_hit, UInt groups) const {
  Vec dir;
  Flt length;
  // Splits the move into a direction and a length; a move that cannot be split counts as no hit.
  if (!groups || !QueryDirection(move, dir, length)) return false;
  ReadLocker lock(Physics.lock);
  Backend::RayHit hit;
  // Hit details are requested only when the caller wants them, and phys_hit stays untouched on a
  // miss.
  if (!actor || !Physx.scene || !Physx.scene->sweep(*actor, dir, length, groups, phys_hit ? &hit : nullptr)) return false;
  if (phys_hit) phys_hit->set(hit, length);
  return true;
}

void Actor::sweep(const Vec &move, PhysHitCallback &callback, UInt groups) const {
  Vec dir;
  Flt length;
  if (!groups || !QueryDirection(move, dir, length)) return;
  ReadLocker lock(Physics.lock);
  std::vector<Backend::RayHit> hits;
  if (actor && Physx.scene && Physx.scene->sweepAll(*actor, dir, length, groups, hits)) ReportHits(hits, length, callback);
}
}  // namespace XN
