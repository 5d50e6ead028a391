#pragma once
// What the shape builders of MeshBase share (mesh/MeshShape*.cpp only): the single-precision
// angle constants they tessellate with, the resolution rule and the ring angles.
#include "mesh/MeshBase.h"

namespace XN {
constexpr Flt ShapePi = 3.1415927f, ShapePi2 = 1.5707964f, ShapePi4 = 0.7853982f;
constexpr Flt ShapeEps = 3.5e-5f;

// A resolution as asked, fallback when negative, at least min.
constexpr Int ShapeResolution(Int asked, Int fallback, Int min) {
  Int r = asked < 0 ? fallback : asked;
  return r < min ? min : r;
}
// Step i of a full turn in n steps: i·2π·(1/n) in double precision, rounded to single; step n
// is step 0 again (a seam repeats the first position).
Flt ShapeRingAngle(Int i, Int n);
// setTangents and setBinormals where flag asks for them (both need the first texture channel).
void ShapeTangents(MeshBase &m, UInt flag);
}  // namespace XN
