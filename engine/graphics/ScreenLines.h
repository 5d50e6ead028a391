#pragma once
// Lines of one colour in screen units through the immediate drawing layer (graphics/VtxInd.h):
// a horizontal line, a vertical line and a strip through points. Each call is one batch that it
// ends itself (a strip longer than the layer's buffer goes as separate segments, drawn as the
// buffer fills). Main thread only; without a device nothing is drawn.
#include "base/Types.h"

namespace XN {
struct Color;
struct Vec2;

// From (x0, y) to (x1, y).
void ScreenLineX(const Color &color, Flt y, Flt x0, Flt x1);
// From (x, y0) to (x, y1).
void ScreenLineY(const Color &color, Flt x, Flt y0, Flt y1);
// Connected lines through count points; nothing for null points or fewer than 2.
void ScreenLineStrip(const Color &color, const Vec2 *points, Int count);
}  // namespace XN
