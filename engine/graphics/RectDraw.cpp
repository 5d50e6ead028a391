// Drawing of rectangles and of the cell grid, members of those types defined here so the
// geometry folder does not depend on the drawing layer.
#include "geometry/CellGrid.h"
#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "graphics/VtxBatch.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "math/Color.h"
#include "memory/GroupIndex.h"

namespace XN {
namespace {
// The eight vertices of a frame: 0-3 the rectangle's corners (min.x, min.y), (min.x, max.y),
// (max.x, max.y), (max.x, min.y), 4-7 the same inset by the border.
template <typename Vtx, typename Make> void FrameVertices(const Rect &r, Flt b, Vtx (&v)[8], Make make) {
  v[0] = make(Vec2(r.min.x, r.min.y), false);
  v[1] = make(Vec2(r.min.x, r.max.y), false);
  v[2] = make(Vec2(r.max.x, r.max.y), false);
  v[3] = make(Vec2(r.max.x, r.min.y), false);
  v[4] = make(Vec2(r.min.x + b, r.min.y + b), true);
  v[5] = make(Vec2(r.min.x + b, r.max.y - b), true);
  v[6] = make(Vec2(r.max.x - b, r.max.y - b), true);
  v[7] = make(Vec2(r.max.x - b, r.min.y + b), true);
}
// The four corners as a strip, top edge first: (min.x, max.y), (max.x, max.y), (min.x, min.y),
// (max.x, min.y); colour_left_top applies to the vertices at min.x (by_x) or at max.y.
void DrawGradient(const Rect &r, const Color &first, const Color &second, Bool by_x) {
  const Vtx2DCol strip[4] = {{Vec2(r.min.x, r.max.y), first},
                               {Vec2(r.max.x, r.max.y), by_x ? second : first},
                               {Vec2(r.min.x, r.min.y), by_x ? first : second},
                               {Vec2(r.max.x, r.min.y), second}};
  DrawVertices(VTX_2D_COLOR, VTX_STRIP, strip, 4);
}
}  // namespace

void Rect::draw(const Color &color, Bool fill) const {
  if (fill) {
    const Vec2 strip[4] = {Vec2(min.x, max.y), Vec2(max.x, max.y), Vec2(min.x, min.y), Vec2(max.x, min.y)};
    DrawPoints(color, VTX_STRIP, strip, 4);
    return;
  }
  // Through the centres of the outermost pixels.
  const Vec2 h = D.pixelToScreenSize(VecI2(1, 1)) * 0.5f;
  const Vec2 outline[5] = {Vec2(min.x + h.x, min.y + h.y), Vec2(min.x + h.x, max.y - h.y), Vec2(max.x - h.x, max.y - h.y),
                           Vec2(max.x - h.x, min.y + h.y), Vec2(min.x + h.x, min.y + h.y)};
  DrawPoints(color, VTX_LINES | VTX_STRIP, outline, 5);
}

void Rect::drawBorder(const Color &color, Flt border) const {
  Vec2 v[8];
  FrameVertices(*this, border, v, [](const Vec2 &p, Bool) { return p; });
  VtxInd::color(color);
  DrawIndexed(VTX_2D_FLAT, v, 8, RingIndexes, 24);
}

void Rect::drawShaded(const Color &inside, const Color &edge, Flt border) const {
  Vtx2DCol v[8];
  FrameVertices(*this, border, v, [&](const Vec2 &p, Bool inset) { return Vtx2DCol{p, inset ? inside : edge}; });
  DrawIndexed(VTX_2D_COLOR, v, 8, RingFilledIndexes, 30);
}

void Rect::drawColorX(const Color &left, const Color &right) const { DrawGradient(*this, left, right, true); }
void Rect::drawColorY(const Color &top, const Color &bottom) const { DrawGradient(*this, top, bottom, false); }

void CellGrid::draw(const Color &grid_color, const Color &cell_color, const GroupIndex *groups) const {
  if (cell_color.a && groups) {
    VtxInd::color(cell_color);
    for (Int y = 0; y < cells.y; y++)
      for (Int x = 0; x < cells.x; x++)
        if (Int g = x + y * cells.x; g < groups->groups && groups->group[g].elms) VtxInd::rect(cellRect(VecI2(x, y)));
    VtxInd::end();
  }
  if (grid_color.a) {
    VtxInd::color(grid_color);
    for (Int x = cells.x; x >= 0; x--) {
      Flt at = rect.min.x + x * cell_size.x;
      VtxInd::line2D(Vec2(at, rect.min.y), Vec2(at, rect.max.y));
    }
    for (Int y = cells.y; y >= 0; y--) {
      Flt at = rect.min.y + y * cell_size.y;
      VtxInd::line2D(Vec2(rect.min.x, at), Vec2(rect.max.x, at));
    }
    VtxInd::end();
  }
}
}  // namespace XN
