/*
 * Places a pop-up box below a point, y growing upward, and shifts it to fit the screen.
 */
#include "gui/GuiPopUp.h"

#include "graphics/Display.h"

namespace XN {
Rect PopUpRect(const Vec2 &pos, const Vec2 &text_size, Flt padding, Flt drop) {
  Rect box(Vec2(pos.x, pos.y - text_size.y - drop), Vec2(pos.x + text_size.x, pos.y - drop));
  box.extend(padding);
  Vec2 shift(0, 0);
  if (box.max.x > D.w) shift.x = D.w - box.max.x;
  else if (box.min.x < -D.w) shift.x = -D.w - box.min.x;
  // The flip puts the box's bottom edge at pos.y + padding, just above the point.
  if (box.min.y < -D.h) shift.y = pos.y - box.min.y + padding;
  else if (box.max.y > D.h) shift.y = D.h - box.max.y;
  box.min += shift, box.max += shift;
  return box;
}
}  // namespace XN
