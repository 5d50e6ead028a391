#pragma once
// The simple solids (ball, box, oriented box, capsule) as backend shapes: where one sits and
// which backend shape of what size it is, for actor creation and for the shape queries.
#include "geometry/Shape.h"
#include "math/Matrix.h"
#include "physics/backend/BackendTypes.h"

namespace XN {
// True when every value (or component) is finite.
Bool FiniteValues(const Flt *values, Int count);
inline Bool FiniteVec(const Vec &v) { return FiniteValues(&v.x, 3); }

// Where a simple shape sits: its centre and orientation in the space it was given in (a
// capsule's up becomes the backend capsule's x axis).
struct SolidPlacement {
  Vec center;
  Matrix3 orn;
};

// The placement of a ball, box, capsule or oriented box with sizes that make a solid (finite,
// radii and extents above 0, a capsule no shorter than its two caps); false for anything else.
Bool PlaceSolid(const Shape &shape, SolidPlacement &at);
// The backend shape of a placed solid and its size (sphere radius in x; box half extents;
// capsule radius in x and half segment in y).
Backend::SHAPE_TYPE SolidKind(const Shape &shape, Vec &size);
}  // namespace XN
