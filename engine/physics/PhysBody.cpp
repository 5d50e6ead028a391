#include "physics/PhysBody.h"

#include "physics/PhysicsMaterial.h"

namespace XN {
Flt PhysBody::density() const { return material ? density_value * material->density() : density_value; }
}  // namespace XN
