#pragma once
// Segments from p[0] to p[1].
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct Edge2 {
  Vec2 p[2];
};
struct Edge {
  Vec p[2];
};
struct EdgeD2 {
  VecD2 p[2];
};
struct EdgeD {
  VecD p[2];
};

static_assert(RawValueLayout<Edge2, 16>);
static_assert(RawValueLayout<Edge, 24>);
static_assert(RawValueLayout<EdgeD2, 32>);
static_assert(RawValueLayout<EdgeD, 48>);
}  // namespace XN
