#pragma once
// The active camera's matrix: its axes and its position in the world. The renderer's camera
// set-up fills it (and its velocity); it starts as the identity (a camera at the origin looking along z).
#include "math/Matrix.h"

namespace XN {
extern Matrix ActiveCamera;
// The camera's velocity in the world (zero until a camera moves it); object velocities reach the
// shaders relative to it.
extern Vec ActiveCameraVel;
}  // namespace XN
