/*
 * Draws the GUI's shadow, plain or as a frame, through one shared helper.
 */
#include "gui/GuiShadow.h"

#include "geometry/Rect.h"
#include "image/Image.h"
#include "math/Color.h"

namespace XN {
namespace {
void DrawGuiShadow(Byte alpha, const Rect &rect, Flt size, Bool frame) {
  if (!GuiShadowImage) return;
  // With size 4, a rect from (10, 10) to (50, 30) becomes (6, 6) to (54, 34), so the border of
  // that width ends on rect's own edges.
  const Rect around(rect.min - Vec2(size, size), rect.max + Vec2(size, size));
  const Color color(0, 0, 0, alpha), none(0, 0, 0, 0);
  if (frame)
    GuiShadowImage->draw3x3Frame(color, none, around, size, 0.33f);
  else
    GuiShadowImage->draw3x3(color, none, around, size, 0.33f);
}
}  // namespace

void DrawShadow(Byte alpha, const Rect &rect, Flt size) { DrawGuiShadow(alpha, rect, size, false); }
void DrawShadowFrame(Byte alpha, const Rect &rect, Flt size) { DrawGuiShadow(alpha, rect, size, true); }
}  // namespace XN
