/*
 * Snapshots one backend actor into a plain record, resetting it first so that null leaves only the
 * defaults.
 */
#include "physics/ActorInfo.h"

#include "physics/backend/RigidActor.h"

namespace XN {
void ActorInfo::set(Backend::RigidActor *a) {
  clear();
  if (!a) return;
  collision = !a->shape().trigger && (a->shape().flags & Backend::SHAPE_SIMULATION);
  dynamic = a->dynamic();
  group = Int(a->filter().word0);
  user = a->userData;
  obj = a->objData;
  actor = a;
}
}  // namespace XN
