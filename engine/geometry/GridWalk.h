#pragma once
// Grid walkers: the integer cells a straight segment passes through, one at a time, in the
// order the segment enters them. Cell (i, j) covers [i, i + 1) x [j, j + 1) (in 3-D also
// [k, k + 1) on z), so a point's cell is the Floor of its coordinates. The walk steps one cell
// at a time along the axis of the largest cell difference (the main axis) and takes the other
// cells from the position reached; where another axis changes its cell in the same step, the
// cell entered first comes first, so consecutive cells share a face, except where the segment
// passes exactly through a corner or edge of the grid.
//
// Use: start, then while active use cell and call step. The start cell and the end cell are
// both reported; a walk whose ends lie in one cell reports that cell once. A walker is a plain
// value that owns nothing and allocates nothing; start may be called again at any time. An end
// point that is not finite, or whose cell lies beyond +-2^30 on an axis, gives no walk: the
// walker ends inactive without a cell. Any thread, one walker per thread.
#include "math/Vec.h"
#include "math/Vec2.h"

namespace XN {
struct GridWalk2D {
  Bool active = false;   // a cell is available in cell
  Bool main_y = false;   // the main axis is y (false: x)
  Bool pending = false;  // the final cell of the last step is still to be reported
  Int steps = 0;         // main steps left
  Int main_sign = 0;     // -1, 0 or 1: the direction along the main axis
  VecI2 cur{0, 0};       // the cell reached by the last main step
  VecI2 cell{0, 0};      // the cell being reported
  Vec2 pos{0, 0};        // the current position on the segment
  Vec2 delta{0, 0};      // the advance of pos per main step

  // From the cell of from to the cell of to.
  void start(const Vec2 &from, const Vec2 &to);
  // Between two cells, along the line between their centres.
  void start(const VecI2 &from, const VecI2 &to);
  // The next cell, or the end of the walk (active false).
  void step();
};

struct GridWalk3D {
  Bool active = false;  // a cell is available in cell
  // 0 nothing due; 1 the final cell of the last step is due; 2, 3, 4: first the coordinate of
  // axis pending - 2 is copied from cur into cell, then 1.
  Byte pending = 0;
  Int steps = 0;            // main steps left
  Int main_sign = 0;        // -1, 0 or 1
  Int axis[3] = {0, 1, 2};  // axis indexes ordered by cell difference, axis[0] the main one
  VecI cur{0, 0, 0};        // the cell reached by the last main step
  VecI cell{0, 0, 0};       // the cell being reported
  Vec pos{0, 0, 0};         // the current position
  Vec delta{0, 0, 0};       // the advance of pos per main step

  void start(const Vec &from, const Vec &to);
  void start(const VecI &from, const VecI &to);
  void step();
};
}  // namespace XN
