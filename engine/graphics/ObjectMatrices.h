#pragma once
// What skinned and instanced drawing keeps per object matrix (one per bone or instance) for the
// shaders. So far: the velocity of each, which the velocity uploads send to the "MatrixVel"
// shader parameter in the stages that draw motion effects. Main thread only.
#include "base/Types.h"
#include "math/Vec.h"

namespace XN {
constexpr Int ObjMatrixCapacity = 256;  // entries of the per-matrix arrays; a Byte slot reaches them all

extern Vec ObjVelocities[ObjMatrixCapacity];
}  // namespace XN
