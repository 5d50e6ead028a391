#pragma once
// Segments from p[0] to p[1], in 2-D and 3-D, float and double precision. Plain values that own
// nothing. Their arithmetic is in geometry/EdgeOps.h, distances in geometry/EdgeDist.h, cuts,
// clipping and sweeps in geometry/EdgeCuts.h.
#include "math/RawValue.h"
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct Matrix3;
struct Matrix;

struct Edge2 {
  Vec2 p[2];
};
struct Edge {
  Vec p[2];

  // Both ends expressed in the frame's space: Vec::div with normalized true, then, unless
  // normalized, each coordinate multiplied by the reciprocal of the squared length of its axis.
  // The Matrix form subtracts the position first.
  Edge &div(const Matrix3 &m, Bool normalized);
  Edge &div(const Matrix &m, Bool normalized);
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
