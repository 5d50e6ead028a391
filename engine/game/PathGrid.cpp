/*
 * Searches a grid of cells for a path and collects connected cells. find spreads from the start
 * cells in rounds, keeping in open_ the cells to expand next, and follows the parent pointers back
 * from the target; flood grows one list of reached cells. Both call nextStamp before marking
 * cells, and a cell's search fields count only while its mark equals stamp_, so nothing has to be
 * cleared between searches.
 */
#include "game/PathGrid.h"

#include <climits>
#include <utility>

#include "services/ErrorExit.h"

namespace XN {
namespace {
// Straight steps first, then the diagonals; a search walks them from the last used to the first.
struct PathGridStep {
  Int dx, dy;
  UInt cost;
};
// The straight steps must stay first, as a search without diagonals uses just the first four. The
// costs approximate 1 to the square root of 2: 7 / 5 = 1.4.
constexpr PathGridStep PathGridSteps[8] = {{0, 1, 5}, {0, -1, 5}, {1, 0, 5}, {-1, 0, 5}, {1, 1, 7}, {1, -1, 7}, {-1, 1, 7}, {-1, -1, 7}};

Int PathGridStepCount(Bool diagonal) { return diagonal ? 8 : 4; }
}  // namespace

PathGrid &PathGrid::create(Int width, Int height) {
  // A negative size keeps the current one. An unchanged size also keeps the cells with their
  // flags, and only the range is reset.
  if (width < 0) width = width_;
  if (height < 0) height = height_;
  if (width != width_ || height != height_) {
    Long count = Long(width) * height;
    if (count > INT_MAX) ErrorExit(u"PathGrid.create: the table is larger than 2^31 - 1 cells");
    cells_.del();
    cells_.setNum(Int(count));
    for (Int y = 0; y < height; y++)
      for (Int x = 0; x < width; x++) cells_[x + y * width] = Cell{0, -1, UINT_MAX, 0, x, y, nullptr};
    width_ = width;
    height_ = height;
  }
  return setRange(0, 0, width_, height_);
}

PathGrid &PathGrid::del() {
  cells_.del();
  open_.del();
  width_ = height_ = 0;
  min_x_ = min_y_ = max_x_ = max_y_ = 0;
  return *this;
}

PathGrid &PathGrid::setRange(Int min_x, Int min_y, Int max_x, Int max_y) {
  min_x_ = min_x > 0 ? min_x : 0;
  min_y_ = min_y > 0 ? min_y : 0;
  max_x_ = max_x < width_ ? max_x : width_;
  max_y_ = max_y < height_ ? max_y : height_;
  return *this;
}

PathGrid &PathGrid::flags(Int x, Int y, Byte flags) {
  if (inRange(x, y)) cells_[x + y * width_].flags = flags;
  return *this;
}

PathGrid &PathGrid::flag(Int x, Int y, Byte bit, Bool on) {
  if (inRange(x, y)) {
    Byte &f = cells_[x + y * width_].flags;
    f = on ? Byte(f | bit) : Byte(f & ~bit);
  }
  return *this;
}

// Makes the marks of earlier searches outdated. New cells have mark 0, so the stamp skips 0: at -1
// the marks are cleared and counting restarts at 1.
void PathGrid::nextStamp() {
  if (stamp_ == -1) {
    for (Cell &c : cells_) c.mark = 0;
    stamp_ = 1;
  } else {
    stamp_ = Int(UInt(stamp_) + 1u);  // wraps through the negatives to -1
  }
}

// Resets a cell's fields on its first use in a search; round -1 matches no real round, as these
// count from 0.
PathGrid::Cell &PathGrid::touch(Cell &c) {
  if (c.mark != stamp_) {
    c.mark = stamp_;
    c.round = -1;
    c.cost = UINT_MAX;
    c.parent = nullptr;
  }
  return c;
}

Bool PathGrid::isTarget(const Cell &c, const VecI2 *target) const {
  return target ? c.x == target->x && c.y == target->y : (c.flags & Target) != 0;
}

Bool PathGrid::find(const VecI2 *start, const VecI2 *target, MemPtr<VecI2> path, Int max_rounds, Bool diagonal, Bool reversed) {
  path.clear();
  if (start) {
    if (!inRange(start->x, start->y)) return false;
    if (isTarget(cells_[start->x + start->y * width_], target)) return true;
  }
  if (!max_rounds) return false;
  nextStamp();
  open_.clear();

  Cell *best = nullptr;
  auto seed = [&](Cell &c) {
    touch(c);
    c.cost = 0;
    c.parent = nullptr;
    open_.add(&c);
  };
  if (start) {
    seed(cells_[start->x + start->y * width_]);
  } else {
    for (Int y = min_y_; y < max_y_ && !best; y++)
      for (Int x = min_x_; x < max_x_; x++) {
        Cell &c = cells_[x + y * width_];
        if (!(c.flags & Start)) continue;
        seed(c);
        if (isTarget(c, target)) {
          best = &c;
          break;
        }
      }
  }

  const Int steps = PathGridStepCount(diagonal);
  // A round expands the cells that were open when it began. One that reaches a target is still
  // finished, and the cheapest target found in it wins; later rounds are not tried.
  for (Int round = 0; !best; round++) {
    for (Int i = open_.elms() - 1; i >= 0; i--) {
      Cell &c = *open_[i];
      const Bool from_walkable = c.flags & Walkable;
      for (Int s = steps - 1; s >= 0; s--) {
        const PathGridStep &step = PathGridSteps[s];
        const Int nx = c.x + step.dx, ny = c.y + step.dy;
        if (!inRange(nx, ny)) continue;
        Cell &n = touch(cells_[nx + ny * width_]);
        const UInt h = c.cost + step.cost;
        // Only a cheaper way goes on. From (0, 0), the diagonal reaches (1, 1) for 7, so 5 + 5 =
        // 10 through (1, 0) is dropped.
        if (h >= n.cost) continue;
        // A diagonal step needs both side cells walkable, so that paths do not cut corners; a
        // start cell that is not walkable is exempt.
        if (step.dx && step.dy && from_walkable && !(walkable(c.x, ny) && walkable(nx, c.y))) continue;
        // A target need not be walkable, and it is not expanded further.
        if (isTarget(n, target)) {
          n.cost = h;
          n.parent = &c;
          if (!best || h < best->cost) best = &n;
        } else if (n.flags & Walkable) {
          n.cost = h;
          n.parent = &c;
          if (n.round != round) {
            n.round = round;
            open_.add(&n);
          }
        }
      }
      open_.remove(i);  // unordered: a cell added this round takes its place
    }
    if (best) break;
    if (!open_.elms() || --max_rounds == 0) return false;
  }

  if (!path.null()) {
    // A target that is not walkable is left out, and so is the cell of a given start: from (0, 0)
    // to a walkable (2, 0) the list gets (2, 0), (1, 0), then is turned round unless reversed is
    // set.
    const Cell *c = (best->flags & Walkable) ? best : best->parent;
    for (; c && (c->parent || !start); c = c->parent) path.New() = VecI2(c->x, c->y);
    if (!reversed)
      for (Int i = 0, j = path.elms() - 1; i < j; i++, j--) std::swap(*path[i], *path[j]);
  }
  return true;
}

void PathGrid::flood(const VecI2 &start, MemPtr<VecI2> cells, Bool diagonal) {
  cells.clear();
  if (!walkable(start.x, start.y)) return;  // also false outside the range
  nextStamp();
  cells.New() = start;
  cells_[start.x + start.y * width_].mark = stamp_;
  const Int steps = PathGridStepCount(diagonal);
  // The result list doubles as the queue: cells added at its end are expanded in turn until none
  // is left.
  for (Int i = 0; i < cells.elms(); i++) {
    const VecI2 at = *cells[i];
    for (Int s = steps - 1; s >= 0; s--) {
      const Int nx = at.x + PathGridSteps[s].dx, ny = at.y + PathGridSteps[s].dy;
      if (!walkable(nx, ny)) continue;
      Cell &n = cells_[nx + ny * width_];
      if (n.mark == stamp_) continue;
      n.mark = stamp_;
      cells.New() = VecI2(nx, ny);
    }
  }
}
}  // namespace XN
