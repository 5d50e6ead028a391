#pragma once
// Axis-aligned boxes of two corners, min then max (normally min <= max on every axis, but
// nothing enforces it), and the oriented box: a Box in the local space of a Matrix, a local
// point p lying at p*matrix in the world.
#include "math/Matrix.h"
#include "math/RawValue.h"
#include "math/Vec.h"

namespace XN {
struct Box {
  Vec min, max;
};
struct BoxD {
  VecD min, max;
};
struct BoxI {  // an inclusive range of integer cells
  VecI min, max;
};
struct OBox {
  Box box;
  Matrix matrix;
};

static_assert(RawValueLayout<Box, 24>);
static_assert(RawValueLayout<BoxD, 48>);
static_assert(RawValueLayout<BoxI, 24>);
static_assert(RawValueLayout<OBox, 72>);
}  // namespace XN
