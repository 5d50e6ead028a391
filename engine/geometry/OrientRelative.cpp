/*
 * Computes rotation differences and parent-relative orientations with row vectors, so in a product
 * the left matrix acts first. Dividing by a parent is done by multiplying with the inverse of its
 * orientation on the right.
 */
#include "geometry/OrientRelative.h"

#include "math/Angles.h"

namespace XN {
namespace {
// The change of orientation from frame to o, applied to the frame position: (-pos)*M + pos with
// M = the transpose of the frame's orientation times o's matrix.
Vec TurnedFramePos(const OrientP &frame, const Matrix3 &o) {
  Matrix3 inverse, m;
  frame.inverse(inverse).mul(o, m);
  // This is where the origin lands when turned about the frame position. If o equals the frame's
  // orientation, m is the identity and the result is zero.
  return -frame.pos * m + frame.pos;
}
}  // namespace

AxisRoll &AxisRoll::from(const Orient &start, const Orient &end) {
  axis = Cross(start.dir, end.dir);
  axis.setLength(AngleBetween(start.dir, end.dir));
  Matrix3 turn;
  turn.setRotate(NormalizedCopy(axis), axis.length());
  Orient t = start;
  t.dir *= turn;
  t.perp *= turn;
  t.dir.normalize();
  t.perp.normalize();
  Vec x = Cross(t.perp, t.dir), y = t.perp;
  // Both angles are measured in the plane across the turned dir. Their difference can leave the
  // range, as -5*pi/4 does, which wraps to 3*pi/4.
  roll = WrapAngle(Angle(end.perp, x, y) - Angle(t.perp, x, y));
  return *this;
}

Orient GetRelativeOrient(const Orient &orn, const Orient *parent) {
  if (!parent) return orn;
  Matrix3 to_parent;
  return orn * parent->inverse(to_parent);
}

Orient GetRelativeOrient(const Orient &orn, const Matrix3 &orn_matrix, const Orient *parent, const Matrix3 *parent_matrix) {
  Orient o = orn * orn_matrix;
  if (!parent || !parent_matrix) return o;
  Orient p = *parent * *parent_matrix;
  Matrix3 to_parent;
  return o * p.inverse(to_parent);
}

Vec OffsetPointByRotation(const OrientP &frame, const Vec &point, const Orient &orn, const Orient *parent, const Matrix *parent_matrix) {
  if (!parent || !parent_matrix) return point - TurnedFramePos(frame, Matrix3(orn));
  Vec r = point;
  r.div(*parent_matrix, false);
  Matrix3 p(*parent);
  Orient o = orn;
  o.dir *= p;
  o.perp *= p;
  r -= TurnedFramePos(frame, Matrix3(o));
  // Only the parent's rotation is undone here; parent_matrix stays divided out.
  r.div(p, false);
  return r;
}
}  // namespace XN
