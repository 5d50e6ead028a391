/*
 * Strips childless "Nub" bones, keeping animations, skeleton and mesh in step after each removal.
 */
#include "import/RemoveNubBones.h"

#include "animation/Animation.h"
#include "animation/Skeleton.h"
#include "mesh/Mesh.h"
#include "string/TextCompare.h"

namespace XN {
static void RemoveNubTracks(Animation &animation, CChar8 *bone) {
  for (Int t = animation.bones.elms() - 1; t >= 0; t--)
    if (!Compare(animation.bones[t].name, bone)) animation.bones.remove(t);
}

void RemoveNubBones(Mesh *mesh, Skeleton &skeleton, Memp<Animation *> animations) {
  for (Int b = skeleton.bones.elms() - 1; b >= 0; b--) {
    const SkelBone &bone = skeleton.bones[b];
    if (bone.childrenNum || !Ends(bone.name, "Nub")) continue;
    // Tracks go first, while bone still refers to the entry whose name they are matched by.
    for (Int a = animations.elms() - 1; a >= 0; a--)
      if (Animation *animation = *animations[a]) RemoveNubTracks(*animation, bone.name);
    Memc<Byte> old_to_new;
    // Remapped per removal, since each table starts from the indexes the previous one left.
    if (skeleton.removeBone(b, old_to_new) && mesh) mesh->boneRemap(old_to_new);
  }
}
}  // namespace XN
