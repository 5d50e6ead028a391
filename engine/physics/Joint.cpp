#include "physics/Joint.h"

#include "physics/Physx.h"
#include "physics/backend/Constraint.h"

namespace XN {
void Joint::del() {
  if (constraint && Physx.scene) constraint->release();
  constraint = nullptr;
}
}  // namespace XN
