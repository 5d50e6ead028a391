/*
 * Turns an anchor and two directions into a right-handed orthonormal pose, writing the result only
 * once every check has passed.
 */
#include "physics/JointFrame.h"

#include "math/Matrix.h"
#include "math/VecGeometry.h"
#include "physics/PhysPose.h"
#include "physics/SolidShape.h"

namespace XN {
Bool JointFrame(const Vec &anchor, const Vec &axis, const Vec &normal, Backend::Pose &frame) {
  if (!FiniteVec(anchor) || !FiniteVec(axis) || !FiniteVec(normal)) return false;
  Matrix m;
  m.x = axis;
  // Written as a negated comparison so that a NaN length fails too.
  if (!(m.x.normalize() > 0)) return false;
  m.y = normal - m.x * Dot(normal, m.x);
  // What remains of the normal is nearly zero when it runs along the axis, and normalizing that
  // would give an arbitrary direction.
  if (!(m.y.normalize() > 1e-6f)) return false;
  m.z = Cross(m.x, m.y);
  m.pos = anchor;
  frame = MatrixToPose(m);
  return true;
}
}  // namespace XN
