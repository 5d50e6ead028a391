// The animated skeleton's pose records and matrices.
#include "animation/AnimatedSkeleton.h"

#include "animation/Skeleton.h"

namespace XN {
void AnimatedSkeleton::create(const Skeleton *skel, Flt s, const Matrix &initial_matrix) {
  skeleton = skel;
  scale = s;
  bones.del();
  if (skel) bones.setNum(skel->bones.elms());
  Matrix m = initial_matrix;
  Flt lx = m.x.length(), ly = m.y.length(), lz = m.z.length();
  if (lx && ly && lz) {
    m.x *= s / lx;
    m.y *= s / ly;
    m.z *= s / lz;
  } else {
    m.x = Vec(s, 0, 0);
    m.y = Vec(0, s, 0);
    m.z = Vec(0, 0, s);
  }
  root.matrix = m;
}

void AnimatedSkeleton::getMatrixes(const Memp<Matrix> &matrixes) const {
  matrixes.setNum(bones.elms() + 1);
  *matrixes[0] = root.matrix;
  for (Int i = 0; i < bones.elms(); i++) *matrixes[i + 1] = bones[i].matrix;
}
}  // namespace XN
