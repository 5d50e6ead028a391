// The animated skeleton's matrices: the root from the body matrix, every bone from its record
// and its parent, the points from their bones; forced and world-space transforms.
#include "animation/AnimatedSkeleton.h"
#include "animation/Skeleton.h"
#include "math/Easing.h"
#include "math/RelativeTransform.h"

namespace XN {
namespace {
Bool NonZero(const Vec &v) { return v.x || v.y || v.z; }

// Scales o along the right axis of the frame (perp, dir), along perp and along dir by the
// factors of the scale offsets.
void ScaleAlongBone(Matrix3 &o, const Vec &dir, const Vec &perp, const Vec &scale) {
  o.scaleAlong(Cross(perp, dir), ScaleFactor(scale.x));
  o.scaleAlong(perp, ScaleFactor(scale.y));
  o.scaleAlong(dir, ScaleFactor(scale.z));
}

// The rotation of a record's rot (axis times angle, axis already in model space) after a turn
// by roll about roll_axis.
Matrix3 RecordRotation(const Vec &rot, Flt roll, const Vec &roll_axis) {
  Flt angle = rot.length();
  Vec axis = angle ? rot / angle : Vec(0, 0, 1);
  Matrix3 o;
  if (!roll) return o.setRotate(axis, angle);
  o.setRotate(roll_axis, roll);
  return o.rotate(axis, angle);
}
}  // namespace

Int AnimatedSkeleton::boneLimit() const {
  if (!skeleton) return 0;
  return skeleton->bones.elms() < bones.elms() ? skeleton->bones.elms() : bones.elms();
}

void AnimatedSkeleton::updateRootMatrix(const Matrix &body) {
  PoseBone &r = root;
  Matrix3 o;
  Orient orn = r.orn;
  Bool oriented = orn.fix();
  if (r.disabled || (!oriented && !NonZero(r.rot) && !r.roll)) {
    // No rotation: the body matrix scaled, moved and scaled by the record.
    r.matrix = body;
    Matrix3 &axes = r.matrix;
    if (scale != 1 || r.disabled) axes.scale(scale);
    if (r.disabled) return;
    if (NonZero(r.pos)) r.matrix.pos += r.pos * axes;
    if (NonZero(r.scale)) axes.scaleAxes(ScaleFactor(r.scale));
    return;
  }
  if (NonZero(r.rot) || r.roll) {
    o = RecordRotation(r.rot, r.roll, Vec(0, 0, 1));
    if (oriented) o.mul(Matrix3(orn), o);
  } else {
    o = Matrix3(orn);
  }
  if (NonZero(r.scale)) o.scaleAxes(ScaleFactor(r.scale));
  Matrix m(o);
  m.pos = r.pos;
  if (scale != 1) m.scale(scale);  // axes and position
  m.mul(body, r.matrix);
}

// Flattened: run for every bone of every frame, its small vector and frame steps are inlined
// whole, also where a unity batch has used up the compiler's inlining budget.
[[gnu::flatten]] void AnimatedSkeleton::updateBoneMatrix(Int i) {
  const SkelBone &sb = skeleton->bones[i];
  const SkelBone *sp = sb.parent < skeleton->bones.elms() ? &skeleton->bones[sb.parent] : nullptr;
  PoseBone &b = bones[i];
  const PoseBone &parent = sb.parent < bones.elms() ? bones[sb.parent] : root;
  if (b.manual) {
    b.matrix = b.manualMatrix;
  } else if (b.disabled) {
    b.matrix = parent.matrix;
  } else {
    // Record values are in the parent bone's space: PM takes them to the model's bind space.
    Matrix3 pm;
    if (sp)
      pm = Matrix3(static_cast<const Orient &>(*sp));
    else
      pm.identity();  // unused then; set so no path reads it unset
    Vec pos = sp ? b.pos * pm : b.pos;
    Orient o = b.orn;
    Bool oriented = o.fix();
    if (oriented && sp) o.mul(pm, true);
    Bool rotated = NonZero(b.rot) || b.roll;
    if (!oriented && !rotated && !NonZero(b.scale)) {
      // Nothing turns or scales the bone: the parent's matrix, moved.
      b.matrix = parent.matrix;
      if (NonZero(b.pos)) b.matrix.pos += pos * static_cast<const Matrix3 &>(parent.matrix);
    } else {
      Matrix3 o3;
      if (!oriented && !rotated) {
        o3.identity();
        ScaleAlongBone(o3, sb.dir, sb.perp, b.scale);
      } else {
        if (rotated) {
          o3 = RecordRotation(sp ? b.rot * pm : b.rot, b.roll, sb.dir);
        } else {
          o3.identity();
        }
        if (oriented) {
          Matrix3 t;
          GetTransform(t, sb, o);
          if (rotated)
            o3.mul(t, o3);
          else
            o3 = t;
        }
        if (NonZero(b.scale)) ScaleAlongBone(o3, sb.dir * o3, sb.perp * o3, b.scale);
      }
      // Turned about the bone's bind start, which stays in place.
      Matrix m(o3);
      m.pos = sb.pos - sb.pos * o3 + pos;
      m.mul(parent.matrix, b.matrix);
    }
  }
  if (b.worldTransform) {
    Vec c = sb.pos * b.matrix;
    b.matrix.pos -= c;
    b.matrix.mul(b.worldMatrix, b.matrix);
    b.matrix.pos += c;
  }
}

void AnimatedSkeleton::updatePoints() {
  if (!skeleton) return;
  Int n = skeleton->points.elms() < points.elms() ? skeleton->points.elms() : points.elms();
  for (Int i = 0; i < n; i++) {
    const SkelPoint &sp = skeleton->points[i];
    points[i] = sp;
    points[i].mul(sp.bone < bones.elms() ? bones[sp.bone].matrix : root.matrix, false);
  }
}

void AnimatedSkeleton::updateMatrix(const Matrix &body_matrix) {
  updateRootMatrix(body_matrix);
  for (Int i = 0, n = boneLimit(); i < n; i++) updateBoneMatrix(i);
  updatePoints();
}

void AnimatedSkeleton::updateMatrixParents(const Matrix &body_matrix, Int bone) {
  updateRootMatrix(body_matrix);
  if (UInt(bone) >= UInt(boneLimit())) return;
  // The chain up while each parent comes before its child, then updated from the top down.
  Int limit = boneLimit(), chain[256], n = 0;
  for (Int i = bone; n < 256; i = skeleton->bones[i].parent) {
    chain[n++] = i;
    Int parent = skeleton->bones[i].parent;
    if (parent >= i || parent >= limit) break;
  }
  while (n) updateBoneMatrix(chain[--n]);
}

void AnimatedSkeleton::updateChildren(Int bone, Int limit) {
  const SkelBone &sb = skeleton->bones[bone];
  for (Int c = sb.childrenOffset + sb.childrenNum - 1; c >= sb.childrenOffset; c--)
    if (c > bone && c < limit) {
      updateBoneMatrix(c);
      updateChildren(c, limit);
    }
}

void AnimatedSkeleton::updateMatrixChildren(Int bone) {
  Int limit = boneLimit();
  if (UInt(bone) >= UInt(limit)) return;
  updateBoneMatrix(bone);
  updateChildren(bone, limit);
  updatePoints();
}

void AnimatedSkeleton::disableChildren(Int bone, Bool disable) {
  if (UInt(bone) >= UInt(bones.elms()) || bones[bone].disabledChildren == disable) return;
  bones[bone].disabledChildren = disable;
  if (!skeleton || bone >= skeleton->bones.elms()) return;
  // Descendants through the children lists (children come after their parents).
  Int stack[256], n = 0;
  stack[n++] = bone;
  while (n) {
    Int parent = stack[--n];
    const SkelBone &sb = skeleton->bones[parent];
    for (Int c = sb.childrenOffset; c < sb.childrenOffset + sb.childrenNum; c++)
      if (c > parent && c < bones.elms() && c < skeleton->bones.elms() && n < 256) {
        bones[c].disabled = disable;
        stack[n++] = c;
      }
  }
}

void AnimatedSkeleton::forceMatrix(Int bone, const Matrix &matrix, Bool auto_update_children) {
  if (UInt(bone) >= UInt(bones.elms())) return;
  bones[bone].forceMatrix(matrix);
  if (auto_update_children) updateMatrixChildren(bone);
}

void AnimatedSkeleton::transformInWorldSpace(Int bone, const Matrix &m, Bool auto_update_children) {
  if (UInt(bone) >= UInt(bones.elms())) return;
  PoseBone &b = bones[bone];
  if (b.worldTransform) {
    b.worldMatrix.mul(m, b.worldMatrix);
  } else {
    b.worldTransform = true;
    b.worldMatrix = m;
  }
  if (auto_update_children) updateMatrixChildren(bone);
}

void AnimatedSkeleton::transformInWorldSpace(Int bone, const Matrix3 &m, Bool auto_update_children) {
  transformInWorldSpace(bone, Matrix(m), auto_update_children);
}
}  // namespace XN
