#pragma once
// PathGrid: a rectangular table of cells, each walkable, start or target (three flag bits), with
// two searches over it: a route search from a start cell (or every cell flagged start) to a
// target cell (or every cell flagged target), with straight steps of cost 5 and optional diagonal
// steps of cost 7, and a flood fill of the walkable cells reachable from a cell.
//
// The route search runs in rounds: round r reaches the cells r + 1 steps from the seeds, improved
// cells join the next round, and the first round that reaches a target ends the search with the
// cheapest target of that round. A diagonal step from a walkable cell needs both cells beside it
// walkable, so a route never squeezes between two blocked cells touching at a corner. Targets are
// entered whether or not they are walkable; a non-walkable target ends the route without being
// part of it.
//
// Searches and flag access only touch the cells of the range (min <= coordinate < max); outside
// it getters give 0 and setters do nothing. Cells carry the stamp of the last search that touched
// them, so a search never clears the table (only the stamp's wrap does). One thread at a time.
#include "math/Vec2.h"
#include "memory/Memc.h"
#include "memory/Memp.h"

namespace XN {
class PathGrid {
 public:
  enum : Byte { Walkable = 1, Target = 2, Start = 4 };

  PathGrid() = default;
  PathGrid(const PathGrid &) = delete;
  PathGrid &operator=(const PathGrid &) = delete;

  // A negative width or height keeps the current one. A changed size makes the table anew, every
  // cell without flags; an unchanged one keeps its flags. The range becomes the whole table. A
  // table of more than 2^31 - 1 cells stops the program as an allocation that large does.
  PathGrid &create(Int width, Int height);
  PathGrid &del();  // no cells, size and range 0

  Int width() const { return width_; }
  Int height() const { return height_; }

  // Mins below 0 become 0, maxes above the width and height become them.
  PathGrid &setRange(Int min_x, Int min_y, Int max_x, Int max_y);
  Int minX() const { return min_x_; }
  Int minY() const { return min_y_; }
  Int maxX() const { return max_x_; }
  Int maxY() const { return max_y_; }
  Bool inRange(Int x, Int y) const { return x >= min_x_ && y >= min_y_ && x < max_x_ && y < max_y_; }

  Byte flags(Int x, Int y) const { return inRange(x, y) ? cells_[x + y * width_].flags : Byte(0); }
  PathGrid &flags(Int x, Int y, Byte flags);
  Bool walkable(Int x, Int y) const { return flags(x, y) & Walkable; }
  Bool target(Int x, Int y) const { return flags(x, y) & Target; }
  Bool start(Int x, Int y) const { return flags(x, y) & Start; }
  PathGrid &walkable(Int x, Int y, Bool on) { return flag(x, y, Walkable, on); }
  PathGrid &target(Int x, Int y, Bool on) { return flag(x, y, Target, on); }
  PathGrid &start(Int x, Int y, Bool on) { return flag(x, y, Start, on); }

  // Route from start (null: every start-flagged cell of the range) to target (null: any
  // target-flagged cell). False when a given start lies outside the range, when max_rounds is 0,
  // when no target is reached or when max_rounds rounds (negative: no limit) end without one.
  // A given start equal to the target (or, without a target, flagged target) gives true and an
  // empty path. path (may be null) receives the cells from the start side to the target, or from
  // the target side when reversed; a given start is left out, while without one the seed cell is
  // the path's first cell (a seed that is itself a target gives just that cell).
  Bool find(const VecI2 *start, const VecI2 *target, MemPtr<VecI2> path, Int max_rounds, Bool diagonal, Bool reversed);

  // The walkable cells of the range reachable from start in 4 (8 when diagonal, without any
  // corner rule) directions, start first, in the order reached; empty when start lies outside
  // the range or is not walkable.
  void flood(const VecI2 &start, MemPtr<VecI2> cells, Bool diagonal);

 private:
  struct Cell {
    Byte flags;
    Int round;
    UInt cost;
    Int mark;  // the stamp of the last search that touched the cell
    Int x, y;
    Cell *parent;
  };

  PathGrid &flag(Int x, Int y, Byte bit, Bool on);
  void nextStamp();
  Cell &touch(Cell &c);  // the cell with its search fields reset when this search had not touched it
  Bool isTarget(const Cell &c, const VecI2 *target) const;

  Int width_ = 0, height_ = 0;
  Int min_x_ = 0, min_y_ = 0, max_x_ = 0, max_y_ = 0;
  Int stamp_ = 0;
  Memc<Cell> cells_;
  Memc<Cell *> open_;
};
}  // namespace XN
