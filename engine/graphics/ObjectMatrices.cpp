#include "graphics/ObjectMatrices.h"

namespace XN {
Vec ObjVelocities[ObjMatrixCapacity];
}  // namespace XN
