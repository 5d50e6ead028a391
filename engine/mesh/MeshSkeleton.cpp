// Binding a mesh to a skeleton and renumbering its bones.
#include "animation/Skeleton.h"
#include "mesh/Mesh.h"

namespace XN {
Mesh &Mesh::skeleton(Skeleton *skel) {
  skeleton_ = skel;
  if (!skel || (!skel->bones.elms() && !skel->points.elms()) || boneMap.same(*skel)) return *this;
  if (boneMap.count()) {
    Memt<Byte> old_to_new;
    boneMap.remap(*skel, old_to_new);
    // The remap has to run before create replaces the old map. Passing false leaves boneMap as it
    // is, since create rebuilds it from skel, and only the bone indexes in the LODs are renumbered
    // here.
    boneRemap(old_to_new, false);
  }
  boneMap.create(*skel);
  return *this;
}

void Mesh::clearSkeleton() {
  skeleton_ = nullptr;
  boneMap.del();
}

Mesh &Mesh::boneRemap(const Memp<Byte> &old_to_new, Bool remap_bone_map) {
  for (Int l = lodCount() - 1; l >= 0; l--) lod(l).boneRemap(old_to_new);
  if (remap_bone_map) boneMap.reorder(old_to_new);
  return *this;
}
}  // namespace XN
