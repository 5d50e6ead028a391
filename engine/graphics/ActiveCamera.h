#pragma once
// The active camera's matrix: its axes and its position in the world. The renderer's camera
// set-up fills it; it starts as the identity (a camera at the origin looking along z).
#include "math/Matrix.h"

namespace XN {
extern Matrix ActiveCamera;
}  // namespace XN
