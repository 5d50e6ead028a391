#include "graphics/ScreenLines.h"

#include <cstring>

#include "graphics/VtxBatch.h"
#include "graphics/VtxInd.h"
#include "math/Color.h"
#include "math/Vec2.h"

namespace XN {
void ScreenLineX(const Color &color, Flt y, Flt x0, Flt x1) {
  const Vec2 line[2] = {Vec2(x0, y), Vec2(x1, y)};
  DrawPoints(color, VTX_LINES, line, 2);
}

void ScreenLineY(const Color &color, Flt x, Flt y0, Flt y1) {
  const Vec2 line[2] = {Vec2(x, y0), Vec2(x, y1)};
  DrawPoints(color, VTX_LINES, line, 2);
}

void ScreenLineStrip(const Color &color, const Vec2 *points, Int count) {
  if (!points || count < 2) return;
  if (Long(count) * Long(sizeof(Vec2)) <= Long(VtxInd::bufferBytes)) {
    DrawPoints(color, VTX_LINES | VTX_STRIP, points, count);
    return;
  }
  // Too long for one strip: each segment on its own, the layer drawing whenever its buffer fills.
  VtxInd::color(color);
  VtxInd::setType(VTX_2D_FLAT, VTX_LINES);
  for (Int i = 1; i < count; i++)
    if (Ptr room = VtxInd::addVtx(2)) std::memcpy(room, points + i - 1, 2 * sizeof(Vec2));
  VtxInd::end();
}
}  // namespace XN
