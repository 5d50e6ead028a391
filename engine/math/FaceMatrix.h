#pragma once
// The axis-direction frames: for a direction code 0 to 5 a rotation whose z axis is +x, -x, +y,
// -y, +z or -z (code 4, and any code outside 0 to 5, the identity). Cube faces, cube-map sides
// and face grids are laid out by them. Pure function; any thread.
#include "math/Matrix.h"

namespace XN {
Matrix3 FaceMatrix3(Int code);
}  // namespace XN
