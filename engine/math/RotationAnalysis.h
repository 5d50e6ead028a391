#pragma once
// What a rotation matrix tells: its angle, its axis, and the three angles that rebuild it,
// written once for float and double precision (Matrix3 and MatrixD3 take them from
// Frame3Analysis); the linear and angular velocity between two frames; and the local velocities
// stored for the shaders.
//
// The analysing operations take normalized = true when the axes are known to be unit length;
// otherwise they work on a copy normalised by Frame3Shaping::normalize (a frame with a zero axis
// counts as the identity), so a uniformly or unevenly scaled rotation gives the angle and axis
// of its rotation.
#include "base/Types.h"
#include "math/MatrixProducts.h"

namespace XN {
struct Vec;
struct Matrix;

template <typename M3> struct Frame3Analysis {
 protected:
  using Real = typename FrameTypes<M3>::Real;
  using Row = typename FrameTypes<M3>::Row;

 public:
  // The rotation angle in [0, pi]. A matrix whose skew part is (nearly) zero is no turn (0) when
  // x.x is close to 1, else a half turn (the pi of Flt, also for double frames).
  Real angle(Bool normalized) const;
  // The unit rotation axis; (1, 0, 0) when there is no turn. For a half turn the axis is read
  // from the diagonal (which of x, y, z dominates decides the sign), with fixed diagonal axes
  // of length 1 where the matrix gives nothing to read.
  Row axis(Bool normalized) const;
  // Both at once: the angle returned, the axis written.
  Real axisAngle(Row &axis, Bool normalized) const;
  // The angles (x, y, z) such that rotating about z by z, then about x by x, then about y by y
  // gives the matrix: setRotateZ(z) followed by rotateXY(x, y) rebuilds it. x comes out in
  // [-pi/2, pi/2], y and z in [-pi, pi].
  Row angles() const;

 private:
  const M3 &self() const { return static_cast<const M3 &>(*this); }
};

// The velocities that take frame from to frame to in dt seconds: vel from the positions,
// ang_vel (axis times angle) from the turn that brings from's z axis onto to's and then the roll
// that brings the turned y axis onto to's. With dt not above EPS both are the per-step
// differences.
void GetVel(Vec &vel, Vec &ang_vel, const Matrix &from, const Matrix &to, Flt dt);
}  // namespace XN
