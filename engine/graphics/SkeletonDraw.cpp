// Debug drawing of skeleton bones and points, members of the animation folder's records defined
// here so that folder does not depend on the drawing layer.
#include "animation/Skeleton.h"
#include "graphics/VtxInd.h"

namespace XN {
void SkelBone::draw(const Color &color) const {
  Vec tip = pos + dir * length, mid = pos + dir * (length * frac);
  Vec p = perp * (width * length * 0.7071067811865475f), s = Cross(dir, p);
  const Vec corners[4] = {mid + p + s, mid + p - s, mid - p - s, mid - p + s};
  VtxInd::color(color);
  for (const Vec &c : corners) {
    VtxInd::line3D(tip, c);
    VtxInd::line3D(pos, c);
  }
  for (Int i = 0; i < 4; i++) VtxInd::line3D(corners[i], corners[(i + 1) & 3]);
  VtxInd::line3D(pos, pos + p);  // the bone's up direction
  VtxInd::end();
}

void Skeleton::draw(const Color &bone_color, const Color &point_color, Flt point_size) const {
  if (bone_color.a)
    for (const SkelBone &b : bones) b.draw(bone_color);
  if (point_color.a)
    for (const SkelPoint &p : points) p.draw(point_color, point_size);
}
}  // namespace XN
