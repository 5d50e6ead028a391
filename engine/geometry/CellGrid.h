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

  // cells per axis as given (below 1 taken as 1), cell_size = the extent / cells
  // (geometry/CellGrid.cpp).
  CellGrid &create(const Rect &rect, const VecI2 &cells);
  // About count cells of nearly square shape: a single row or column along the long axis when it
  // is at least 25 times the short one, else cells in proportion to the extents; each axis limited
  // to 1..255.
  CellGrid &create(const Rect &rect, Int count);
  // The cell holding p, truncated toward zero and clamped into the grid on each axis.
  VecI2 cellOf(const Vec2 &p) const;
  // The cells of r's two corners, each clamped.
  RectI cellsOf(const Rect &r) const { return RectI(cellOf(r.min), cellOf(r.max)); }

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
