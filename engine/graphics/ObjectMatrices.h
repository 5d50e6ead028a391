#pragma once
// What skinned and instanced drawing keeps per object matrix (one per bone or instance) for the
// shaders. So far: the velocity of each, which the velocity uploads send to the "MatrixVel"
// shader parameter in the stages that draw motion effects. Main thread only.
#include "base/Types.h"
#include "math/Vec.h"

namespace XN {
constexpr Int ObjMatrixCapacity = 256;  // entries of the per-matrix arrays; a Byte slot reaches them all

extern Vec ObjVelocities[ObjMatrixCapacity];

struct Matrix;
// Stores a velocity for the shaders' per-matrix array: vel expressed in m's axes (the dot
// products with them) and divided by the length of m.x, so in the object's own space without
// its scale. It goes into element slot of ObjVelocities and of the "MatrixVel" shader parameter
// (when that exists and reaches so far). A frame whose x axis has length 0 shows no motion: the
// velocity stored is zero.
void SetLocalVel(Byte slot, const Matrix &m, const Vec &vel);
}  // namespace XN
