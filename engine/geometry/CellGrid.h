#pragma once
// A regular 2-D grid of cells over a rectangle: cells counts them along x and y, cell_size is one
// cell's size and rect the covered area, cell (0, 0) starting at rect.min; cell (i, j) covers
// rect.min + (i, j)*cell_size to one cell size further. A plain value that owns nothing; any
// thread, except drawing (RectDraw.cpp of the graphics folder: main thread only, through VtxInd).
#include "geometry/Rect.h"
#include "math/Vec2.h"

namespace XN {
struct Color;
class GroupIndex;

struct CellGrid {
  VecI2 cells;
  Vec2 cell_size;
  Rect rect;

  // The rectangle of a cell, computed the same way for cells outside the grid.
  Rect cellRect(const VecI2 &cell) const {
    Vec2 min(rect.min.x + cell_size.x * cell.x, rect.min.y + cell_size.y * cell.y);
    return Rect(min, min + cell_size);
  }

  // First, when cell_color is not transparent and groups is given, each cell whose group
  // (x + y*cells.x) holds an element, filled (a group beyond the index's count holds none); then,
  // when grid_color is not transparent, the grid lines on top.
  void draw(const Color &grid_color, const Color &cell_color, const GroupIndex *groups) const;
};
}  // namespace XN
