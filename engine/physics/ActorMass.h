#pragma once
// Mass properties of actor shapes, computed here rather than by the backend (whose hull inertia
// is a box estimate): analytic for balls, boxes and capsules, the polyhedral volume integral for
// convex hulls. Values are in actor space: the centre of mass and the inertia tensor about it in
// actor axes. Plain values; any thread.
#include "math/Matrix.h"

namespace XN {
struct MassProps {
  Dbl mass = 0;
  VecD center{0, 0, 0};
  Dbl inertia[3][3] = {};  // about center, actor axes

  // The sum of two bodies: masses add, the centre is their mean by mass, the tensors move to
  // it by the parallel-axis rule.
  MassProps &operator+=(const MassProps &b);
};

// A ball of radius r at pos.
MassProps BallMass(Flt r, Flt density, const Vec &pos);
// A box of half extents along the axes of frame (orthonormal) around frame.pos.
MassProps BoxMass(const Vec &half, Flt density, const Matrix &frame);
// A capsule along frame's x axis: radius r, axis segment of half length half_height.
MassProps CapsuleMass(Flt r, Flt half_height, Flt density, const Matrix &frame);
// A closed hull of outward counter-clockwise triangles, its points scaled per axis first (a
// mirroring scale turns the faces inside out and is allowed for).
MassProps HullMass(const Vec *points, const VecI *triangles, Int triangle_count, const Vec &scale, Flt density);
}  // namespace XN
