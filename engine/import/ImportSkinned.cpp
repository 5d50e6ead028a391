/*
 * Shared steps for importing skinned models: emptying outputs, turning frame times into seconds,
 * packing weights and handing out the skeleton. Weights are packed against the given skeleton
 * first, then renumbered if a table was supplied.
 */
#include "import/ImportSkinned.h"

#include <cmath>

#include "animation/Skeleton.h"
#include "mesh/ImportAnimation.h"
#include "mesh/ImportMaterial.h"
#include "mesh/Mesh.h"

namespace XN {
void ImportSkinnedClear(Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation, Memp<ImportMaterial> materials, Memp<Int> part_materials) {
  if (mesh) mesh->del();
  if (skeleton) skeleton->del();
  if (animation) animation->del();
  materials.clear();
  part_materials.clear();
}

// Keys whose time is not finite go (the others keep their order).
template <typename Key> static void DropUntimedKeys(Mems<Key> &keys) {
  Int kept = 0;
  for (Int i = 0; i < keys.elms(); i++)
    if (std::isfinite(keys[i].time)) keys[kept++] = keys[i];
  keys.setNum(kept);
}

void ImportFramesToSeconds(Animation &animation, Flt frames, Flt fps) {
  Flt scale = 1 / fps;
  animation.keys.scaleTime(scale);
  for (AnimBone &bone : animation.bones) {
    bone.keys.scaleTime(scale);
    DropUntimedKeys(bone.keys.orns);
    DropUntimedKeys(bone.keys.poss);
  }
  // A NaN count fails the comparison and gives 0, as does an overflowing product; 60 frames at 30
  // fps give about 2 seconds.
  animation.length = frames > 0 && std::isfinite(frames * scale) ? frames * scale : 0;
}

ImportBoneBytes::ImportBoneBytes(const Memp<Byte> &old_to_new) {
  to[0] = 0;
  for (Int b = 1; b < 256; b++) {
    // With old_to_new[2] = 0, byte 3 becomes 1; an entry of 255 means no bone and gives 0.
    Byte m = b - 1 < old_to_new.elms() ? *old_to_new[b - 1] : 255;
    to[b] = m == 255 ? 0 : Byte(m + 1);
  }
}

void ImportWeightPacker::repack(const BoneWeight *list, Int count) {
  PackBoneWeights(Memp<BoneWeight>(list, count), bones_, weights_, &skeleton_);
  // The kept bytes are already renumbered, so reusing them must not apply the table again.
  if (renumber_) renumber_->apply(bones_);
  last_.assign(list, list + count);
  packed_ = true;
}

void ImportSkeletonOut(Skeleton &built, Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation) {
  if (mesh) {
    // The bone map outlives the reset, so the mesh keeps no pointer to built.
    mesh->skeleton(&built);
    mesh->skeleton(nullptr);
  }
  if (skeleton) {
    *skeleton = built;
    skeleton->setBoneShapes();
  }
  if (animation) animation->animation.setBoneTypes(built, false);
}
}  // namespace XN
