#pragma once
// Orientations relative to a parent, points moved by a rotation, and the rotation delta between
// two orientations. Pure functions; any thread.
#include "math/Orient.h"
#include "math/Matrix.h"

namespace XN {
// A rotation delta: axis is the rotation axis scaled to the angle in radians that turns one
// forward direction into another, roll the further turn about the forward direction, in
// (-pi, pi].
struct AxisRoll {
  Vec axis;
  Flt roll;

  // The delta from start to end: axis from Cross(start.dir, end.dir) with the angle between the
  // directions as its length (zero for parallel or opposite ones), roll the angle from the
  // turned start's perp to end's perp about the turned start's dir.
  AxisRoll &from(const Orient &start, const Orient &end);
};
static_assert(RawValueLayout<AxisRoll, 16>);

// orn expressed in the parent's frame: both vectors times the transpose of the parent's matrix,
// normalised. Without a parent the copy is returned as it is, unnormalised.
Orient GetRelativeOrient(const Orient &orn, const Orient *parent);
// orn times orn_matrix, normalised; with both parent and parent_matrix the result is then
// expressed, as above, in the parent times parent_matrix (normalised).
Orient GetRelativeOrient(const Orient &orn, const Matrix3 &orn_matrix, const Orient *parent, const Matrix3 *parent_matrix);

// Where the point goes when the frame's orientation is replaced by orn about the frame's
// position: point - v, v being the frame position turned by the change of orientation. With a
// parent and its matrix the point is first brought out of parent_matrix, orn is taken in the
// parent's frame, and the result is brought back out of the parent's orientation.
Vec OffsetPointByRotation(const OrientP &frame, const Vec &point, const Orient &orn, const Orient *parent, const Matrix *parent_matrix);
}  // namespace XN
