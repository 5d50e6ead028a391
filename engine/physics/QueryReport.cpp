/*
 * Backend results become PhysHit and ActorInfo records here, one fresh local record per callback
 * call, so a callback that wants to keep one must copy it.
 */
#include "physics/QueryReport.h"

#include "physics/SolidShape.h"

namespace XN {
Bool QueryDirection(const Vec &move, Vec &dir, Flt &length) {
  // Checked before dir and length are written, so both keep their old values on false.
  if (!FiniteVec(move)) return false;
  dir = move;
  length = dir.normalize();
  return true;
}

void ReportHits(const std::vector<Backend::RayHit> &hits, Flt length, PhysHitCallback &callback) {
  for (const Backend::RayHit &h : hits) {
    PhysHit hit;
    hit.set(h, length);
    if (!callback.hit(hit)) return;
  }
}

void ReportActors(const std::vector<Backend::RigidActor *> &actors, PhysCutsCallback &callback) {
  for (Backend::RigidActor *actor : actors) {
    ActorInfo info;
    info.set(actor);
    if (!callback.hit(info)) return;
  }
}
}  // namespace XN
