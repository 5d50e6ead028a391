#pragma once
// Marking obstacle shapes into a compact heightfield with area 63, each by its kind: points and
// boxes as boxes, balls, capsules and tubes as upright cylinders, edges, oriented boxes and
// pyramids as convex prisms around the x-z hull of their points; other kinds are skipped.
// r and h are the agent's radius and height (the shapes grow by r and reach down by h). Path
// sources of this folder only.
#include "base/Types.h"

struct rcCompactHeightfield;
class rcContext;

namespace XN {
struct Shape;

void MarkPathObstacle(rcContext &ctx, rcCompactHeightfield &chf, const Shape &shape, Flt r, Flt h);
}  // namespace XN
