/*
 * Places an atlas part by scaling its trimmed size and its offset from pos, then draws it from its
 * own image, upright or turned.
 */
#include "image/ImageAtlas.h"

namespace XN {
void ImageAtlas::draw(Int part, const Vec2 &pos, Flt scale) const {
  if (UInt(part) >= UInt(parts.elms())) return;
  const Part &p = parts[part];
  if (p.image_index >= images.elms()) return;
  Rect rect;
  rect.min.x = pos.x + scale * p.offset.x;
  rect.max.x = rect.min.x + scale * p.trimmed_size.x;
  // The offset gives the top edge; the height extends downward.
  rect.max.y = pos.y + scale * p.offset.y;
  rect.min.y = rect.max.y - scale * p.trimmed_size.y;
  const Image &image = images[p.image_index];
  if (p.rotated)
    image.drawPartVertical(rect, p.uv);
  else
    image.drawPart(rect, p.uv);
}
}  // namespace XN
