/*
 * Negating only w inverts the turn, and both functions do it, so a pose converted there and back
 * keeps its rotation.
 */
#include "physics/PhysPose.h"

#include "math/Quaternion.h"

namespace XN {
Matrix PoseToMatrix(const Backend::Pose &pose) {
  Matrix m(Matrix3(Quaternion(pose.qx, pose.qy, pose.qz, -pose.qw)));
  m.pos = pose.pos;
  return m;
}

Backend::Pose MatrixToPose(const Matrix &matrix) {
  Quaternion q(static_cast<const Matrix3 &>(matrix));
  Backend::Pose pose;
  pose.qx = q.x;
  pose.qy = q.y;
  pose.qz = q.z;
  pose.qw = -q.w;
  pose.pos = matrix.pos;
  return pose;
}
}  // namespace XN
