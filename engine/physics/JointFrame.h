#pragma once
// A joint's local frame: x = the axis, y = the normal made perpendicular to it, z = Cross(x, y),
// at the anchor, as the backend's pose. False (nothing written) for values that are not finite,
// a zero axis, or a normal along the axis. Any thread.
#include "math/Vec.h"
#include "physics/backend/BackendTypes.h"

namespace XN {
Bool JointFrame(const Vec &anchor, const Vec &axis, const Vec &normal, Backend::Pose &frame);
}  // namespace XN
