#pragma once
// The point a pose puts a local point at (rotation, then translation), as the backend moves
// shapes. Any thread.
#include "physics/backend/BackendTypes.h"

namespace XN::Backend {
Vec TransformPoint(const Pose &pose, const Vec &point);
}  // namespace XN::Backend
