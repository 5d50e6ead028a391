#pragma once
// Planes: a point on the plane and its unit normal (no operation here normalises it; with a
// longer normal distances are scaled by its length). The 2-D forms are lines. Plain values that
// own nothing; points against planes are in geometry/PlanePoint.h, sweeps in
// geometry/PlaneSweep.h.
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec2.h"
#include "math/VecGeometry.h"

namespace XN {
struct Plane {
  Vec pos, normal;
};
struct Plane2 {
  Vec2 pos, normal;
};
struct PlaneD {
  VecD pos, normal;
};
struct PlaneD2 {
  VecD2 pos, normal;
};

static_assert(RawValueLayout<Plane, 24>);
static_assert(RawValueLayout<Plane2, 16>);
static_assert(RawValueLayout<PlaneD, 48>);
static_assert(RawValueLayout<PlaneD2, 32>);
}  // namespace XN
