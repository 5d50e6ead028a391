// Debug drawing of a posed skeleton, a member of the animation folder's record defined here so
// that folder does not depend on the drawing layer.
#include "animation/AnimatedSkeleton.h"
#include "animation/Skeleton.h"
#include "math/Color.h"

namespace XN {
void AnimatedSkeleton::draw(const Color &bone_color, const Color &point_color) const {
  if (bone_color.a && skeleton) {
    Int n = skeleton->bones.elms() < bones.elms() ? skeleton->bones.elms() : bones.elms();
    for (Int i = 0; i < n; i++) {
      SkelBone posed = skeleton->bones[i];
      posed *= bones[i].matrix;
      posed.draw(bone_color);
    }
  }
  if (point_color.a)
    for (const OrientP &p : points) p.draw(point_color, 0.2f);
}
}  // namespace XN
