// Skeleton geometry: transforms of every bone and point, and posing the bind pose in place.
#include "animation/AnimatedSkeleton.h"
#include "animation/Skeleton.h"
#include "math/Matrix.h"

namespace XN {
namespace {
// Bones from the last to the first, then points.
template <typename BoneOp, typename PointOp> Skeleton &EachBonePoint(Skeleton &skel, BoneOp bone_op, PointOp point_op) {
  // Each operation sees one record and never its parent, so the same change must be right for
  // every bone, root or not.
  for (Int i = skel.bones.elms() - 1; i >= 0; i--) bone_op(skel.bones[i]);
  for (SkelPoint &p : skel.points) point_op(p);
  return skel;
}
}  // namespace

Skeleton &Skeleton::operator*=(const Matrix3 &m) {
  return EachBonePoint(*this, [&](SkelBone &b) { b *= m; }, [&](SkelPoint &p) { p.mul(m, false); });
}
Skeleton &Skeleton::operator*=(const Matrix &m) {
  return EachBonePoint(*this, [&](SkelBone &b) { b *= m; }, [&](SkelPoint &p) { p.mul(m, false); });
}
Skeleton &Skeleton::scale(const Vec &s) {
  return EachBonePoint(*this, [&](SkelBone &b) { b.scale(s); }, [&](SkelPoint &p) { p *= s; });
}
Skeleton &Skeleton::move(const Vec &move) {
  // Only the position of a point shifts; its directions do not depend on where it stands.
  return EachBonePoint(*this, [&](SkelBone &b) { b += move; }, [&](SkelPoint &p) { p.pos += move; });
}
// The order matters: x = 2 with scale 3 and move 1 ends at 7, while moving first would give 9.
Skeleton &Skeleton::scaleMove(const Vec &s, const Vec &move) { return scale(s).move(move); }
Skeleton &Skeleton::mirrorX() {
  return EachBonePoint(*this, [](SkelBone &b) { b.mirrorX(); }, [](SkelPoint &p) { p.mirrorX(); });
}
Skeleton &Skeleton::mirrorY() {
  return EachBonePoint(*this, [](SkelBone &b) { b.mirrorY(); }, [](SkelPoint &p) { p.mirrorY(); });
}
Skeleton &Skeleton::mirrorZ() {
  return EachBonePoint(*this, [](SkelBone &b) { b.mirrorZ(); }, [](SkelPoint &p) { p.mirrorZ(); });
}
Skeleton &Skeleton::rightToLeft() {
  return EachBonePoint(*this, [](SkelBone &b) { b.rightToLeft(); }, [](SkelPoint &p) { p.changeHandedness(); });
}

Skeleton &Skeleton::transform(const AnimatedSkeleton &pose) {
  // The smaller count bounds the loop: with 5 bones and 3 in the pose, bones 3 and 4 stay as they
  // are.
  Int n = bones.elms() < pose.bones.elms() ? bones.elms() : pose.bones.elms();
  // No parent matrix is combined here, so each pose matrix must already carry the bone's whole
  // movement.
  for (Int i = n - 1; i >= 0; i--) bones[i] *= pose.bones[i].matrix;
  n = points.elms() < pose.points.elms() ? points.elms() : pose.points.elms();
  // Points are overwritten, not multiplied, so applying a pose twice moves the bones again but not
  // the points. The cast limits the copy to the orientation, keeping the point's name and bone.
  for (Int i = 0; i < n; i++) static_cast<OrientP &>(points[i]) = pose.points[i];
  return *this;
}
}  // namespace XN
