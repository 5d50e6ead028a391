#pragma once
// Capsules against other shapes. The surface counts as inside. Pure functions; any thread.
#include "geometry/Capsule.h"

namespace XN {
// The point lies within r of the inner segment (exactly r counts).
Bool Cuts(const Vec &point, const Capsule &capsule);
}  // namespace XN
