#pragma once
// Where a description or input-method pop-up goes: a box of the text's size with its left-top
// corner at pos, grown by padding on every side and lowered by drop (the mouse's pop-up lies
// below the cursor), then moved inside the screen (-D.w, -D.h) to (D.w, D.h): left from the
// right edge, right from the left edge, above pos (flipped) from the bottom edge, down from the
// top edge.
#include "geometry/Rect.h"

namespace XN {
Rect PopUpRect(const Vec2 &pos, const Vec2 &text_size, Flt padding, Flt drop);
}  // namespace XN
