// Skinned pose baking from an animated skeleton: its root and bone matrices as the matrix list
// of the list forms (the root's matrix first, so it gives the scale factor).
#include "animation/AnimatedSkeleton.h"
#include "memory/Memt.h"
#include "mesh/Mesh.h"

namespace XN {
namespace {
template <typename T> T &AnimateBySkeleton(T &target, const AnimatedSkeleton &skel) {
  Memt<Matrix> matrices;
  skel.getMatrixes(matrices);
  return target.animate(matrices);
}
}  // namespace

MeshBase &MeshBase::animate(const AnimatedSkeleton &skel) { return AnimateBySkeleton(*this, skel); }
MeshPart &MeshPart::animate(const AnimatedSkeleton &skel) { return AnimateBySkeleton(*this, skel); }
MeshLod &MeshLod::animate(const AnimatedSkeleton &skel) { return AnimateBySkeleton(*this, skel); }
Mesh &Mesh::animate(const AnimatedSkeleton &skel) { return AnimateBySkeleton(*this, skel); }
}  // namespace XN
