#include "import/ImportSkinned.h"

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

void ImportFramesToSeconds(Animation &animation, Flt frames, Flt fps) {
  Flt scale = 1 / fps;
  animation.keys.scaleTime(scale);
  for (AnimBone &bone : animation.bones) bone.keys.scaleTime(scale);
  animation.length = frames > 0 ? frames * scale : 0;
}

void ImportSkeletonOut(Skeleton &built, Mesh *mesh, Skeleton *skeleton, ImportAnimation *animation) {
  if (mesh) {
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
