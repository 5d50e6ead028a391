#pragma once
// The decoding of stored normals that the main shader's vertex programs apply: "VtxNrmMulAdd" =
// (2, -1) for normals stored as 0..1 (signed decoding back to -1..1), (1, 0) for normals as they
// are. Main thread only; nothing while no shader defines the parameter.
#include "base/Types.h"

namespace XN {
void SetMulAddSigned(Bool signed_normals);
}  // namespace XN
