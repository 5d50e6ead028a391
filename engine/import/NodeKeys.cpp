/*
 * Turns a node's local matrices into bone keys. The constructor works out two fixed rotations from
 * the bind pose, and key applies them to each sampled matrix, so a basis must be built after the
 * skeleton's parent bone has its final bind frame.
 */
#include "import/NodeKeys.h"

#include <utility>

#include "animation/AnimKeys.h"
#include "animation/Skeleton.h"

namespace XN {
// A parent index outside the bone list, as a root has, leaves q_ the identity.
NodeKeyBasis::NodeKeyBasis(const Matrix &bind_local, const Matrix &world, const Matrix3 &parent_world, const Skeleton &skeleton, const SkelBone &bone)
    : bind_local_(bind_local), q_(Matrix3().identity()), parent_world_(parent_world), has_parent_(bone.parent < skeleton.bones.elms()) {
  Matrix3 bind_inverse = Matrix3().identity();
  Matrix3(bind_local).inverseNonOrthogonal(bind_inverse);
  bind_inverse.mul(world, p_);
  if (has_parent_) skeleton.bones[bone.parent].inverse(q_);
}

// The scale offset of the length ratio r: r - 1 from 1 up, 1 - 1 / r below.
static Flt NodeScaleOffset(Flt current, Flt bind) {
  // Doubled length gives 2 - 1 = 1, halved gives 1 - 1 / 0.5 = -1; a zero bind or current length
  // gives 0.
  Flt r = bind > 0 ? current / bind : 1;
  return r >= 1 ? r - 1 : r > 0 ? 1 - 1 / r : 0;
}

void NodeKeyBasis::key(AnimKeys &keys, Int k, Flt t, const Matrix &current) const {
  Matrix3 m = current;
  std::swap(m.x, m.z);  // the bone's direction follows the node's x axis
  m.mul(p_, m);
  if (has_parent_) m.mul(q_, m);
  Orient o(m.z, m.y);
  o.fix();
  keys.orns[k] = {t, o};

  Vec d = current.pos - bind_local_.pos;
  d *= parent_world_;
  if (has_parent_) d *= q_;
  keys.poss[k] = {t, d};

  // Lengths go z, y, x to match the axis swap made for the orientation.
  const Matrix &b = bind_local_;
  keys.scales[k] = {t, Vec(NodeScaleOffset(current.z.length(), b.z.length()), NodeScaleOffset(current.y.length(), b.y.length()),
                           NodeScaleOffset(current.x.length(), b.x.length()))};
}
}  // namespace XN
