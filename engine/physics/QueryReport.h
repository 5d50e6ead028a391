#pragma once
// What the queries share: the direction of a move, and hands the hits or actors a backend query gathered to a user callback, one at a time, until it
// answers false. The caller holds the physics lock for reading and not the backend's.
#include <vector>

#include "physics/PhysHit.h"
#include "physics/backend/BackendTypes.h"

namespace XN {
// move as a unit direction and a length (a zero move stays zero); false when not finite.
Bool QueryDirection(const Vec &move, Vec &dir, Flt &length);
void ReportHits(const std::vector<Backend::RayHit> &hits, Flt length, PhysHitCallback &callback);
void ReportActors(const std::vector<Backend::RigidActor *> &actors, PhysCutsCallback &callback);
}  // namespace XN
