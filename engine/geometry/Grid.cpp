/*
 * Keeps grid cells in a tree whose nodes split three by three, with an optional flat table of
 * leaves beside it. A lookup tries the table first, then descends from the root; get creates
 * missing children on the way and puts new roots on top when the coordinate lies outside. Leaves
 * enter the table as they are set up and leave it as they are deleted, so find can rely on the
 * table alone inside its rectangle. New cells must come zero-filled, because the setup methods
 * write neither data nor child slots.
 */
#include "geometry/Grid.h"

#include "services/ErrorExit.h"
#include "geometry/RectIncludes.h"
#include "memory/Memt.h"
#include "thread/ThreadPool.h"

namespace XN {
constexpr Int GridGrowSteps = 12;  // root growth steps one get may take

// get tests this before it touches the tree, which keeps the tripled side and the sums in grow
// within an Int.
static Bool Supported(const VecI2 &xy) {
  return xy.x >= -GridMaxCoord && xy.x <= GridMaxCoord && xy.y >= -GridMaxCoord && xy.y <= GridMaxCoord;
}

static Bool Inside(const _Cell &cell, const VecI2 &xy) {
  return xy.x >= cell.x[0] && xy.x <= cell.x[3] && xy.y >= cell.y[0] && xy.y <= cell.y[3];
}

// Both ends are inclusive and only elements 0 and 3 are read, so a range from Third will do. For a
// leaf this is an exact containment test.
static Bool Intersects(const Int x[4], const Int y[4], const RectI &rect) {
  return !(x[3] < rect.min.x || rect.max.x < x[0] || y[3] < rect.min.y || rect.max.y < y[0]);
}

// The child index of a coordinate inside a node.
static Int ChildIndex(const _Cell &node, const VecI2 &xy) {
  // Expects xy inside the node. In a node covering -4 to 4 on both axes, (3, -1) gives column 2
  // and row 1, so index 5.
  Int column = xy.x <= node.x[1] ? 0 : xy.x <= node.x[2] ? 1 : 2;
  Int row = xy.y <= node.y[1] ? 0 : xy.y <= node.y[2] ? 1 : 2;
  return column + 3 * row;
}

// The range of third t (0 to 2) of a node's values on one axis, in the node's four-value form.
static void Third(const Int v[4], Int t, Int range[4]) {
  // Elements 1 and 2 stay unset. From v = {-4, -2, 1, 4}, third 1 is -1 to 1.
  range[0] = t ? v[t] + 1 : v[0];
  range[3] = v[t + 1];
}

// The thirds of a node's range: x[1] = x[0] + e / 3 and x[2] = x[0] + 2e / 3 + 1 with
// e = x[3] - x[0] - 2, in 64 bits (2e exceeds an Int for the largest nodes).
static void SetThirds(Int v[4], Int min, Int max) {
  // The range -4 to 4 gives e = 6 and v = {-4, -2, 1, 4}. Side 3 gives e = 0 and three thirds of
  // one coordinate each.
  Long e = Long(max) - min - 2;
  v[0] = min;
  v[1] = Int(min + e / 3);
  v[2] = Int(min + 2 * e / 3 + 1);
  v[3] = max;
}

void _Cell::setLeaf(Int x, Int y, _Cell *parent, _Grid &grid) {
  for (Int i = 0; i < 4; i++) {
    this->x[i] = x;
    this->y[i] = y;
  }
  this->parent = parent;
  // The cell is already linked into the tree and the table when created runs, so the callback can
  // find it there.
  grid.lookupSet({x, y}, this);
  if (grid.created_) grid.created_(*this, {x, y}, grid.user_);
}

void _Cell::setNode(Int min_x, Int min_y, Int max_x, Int max_y, _Cell *parent, _Grid &grid) {
  if (min_x == max_x) return setLeaf(min_x, min_y, parent, grid);
  SetThirds(x, min_x, max_x);
  SetThirds(y, min_y, max_y);
  this->parent = parent;
}

_Cell *_Cell::get(const VecI2 &xy, _Grid &grid) {
  if (!Inside(*this, xy)) return nullptr;
  _Cell *cell = this;
  while (!cell->leaf()) {
    Int i = ChildIndex(*cell, xy);
    cell = cell->child[i] ? cell->child[i] : grid.createChild(*cell, i);
  }
  return cell;
}

_Cell *_Cell::find(const VecI2 &xy) {
  if (!Inside(*this, xy)) return nullptr;
  _Cell *cell = this;
  while (cell && !cell->leaf()) cell = cell->child[ChildIndex(*cell, xy)];
  return cell;
}

// Each child clears its slot in this cell and frees itself. A root has no parent, so its memory is
// left to the caller.
void _Cell::del(_Grid &grid) {
  for (Int i = 8; i >= 0; i--)
    if (child[i]) child[i]->del(grid);
  if (data) {
    if (!grid.del_data_) ErrorExit(u"'_Cell.del' Cell has data but no data destructor");
    grid.del_data_(*this);
  }
  // The table entry has to go before the memory does, or find would return a freed cell.
  if (leaf()) grid.lookupSet(xy(), nullptr);
  if (parent) {
    for (Int i = 8; i >= 0; i--)
      if (parent->child[i] == this) {
        parent->child[i] = nullptr;
        break;
      }
    _Cell *self = this;
    Free(self);
  }
}

Bool _Grid::lookupIndex(const VecI2 &xy, Int &index) const {
  if (!RectIIncludes(xy, lookup_rect_)) return false;
  // With a rectangle starting at (10, 20) and width 5, (12, 21) gives 1 * 5 + 2 = 7.
  index = Int((Long(xy.y) - lookup_rect_.min.y) * lookup_width_ + (Long(xy.x) - lookup_rect_.min.x));
  return true;
}

void _Grid::lookupSet(const VecI2 &xy, _Cell *cell) {
  Int i;
  if (lookupIndex(xy, i)) lookup_[i] = cell;
}

// A zero-filled child over third i of node, set up in its slot (a leaf is announced).
_Cell *_Grid::createChild(_Cell &node, Int i) {
  _Cell *child = AllocZero<_Cell>(1);
  // The slot is filled before setNode, since that may run the created callback.
  node.child[i] = child;
  Int x[4], y[4];
  Third(node.x, i % 3, x);
  Third(node.y, i / 3, y);
  child->setNode(x[0], y[0], x[3], y[3], &node, *this);
  return child;
}

// The root's parent in the lattice becomes the root. Coordinates are kept within
// GridMaxCoord, so the root never needs to grow beyond side 3^19.
void _Grid::grow() {
  Int side = 3 * (root_->x[3] - root_->x[0] + 1), half = side / 2;
  // Rounds the root's first column to the nearest multiple of the new side. A leaf at 5 gives side
  // 3, half 1 and cx = 3 * (6 / 3) = 6, a root over 5 to 7; a leaf at -4 gives cx = -3, covering
  // -4 to -2. Negative values subtract half because integer division truncates towards zero.
  Int cx = side * ((root_->x[0] > 0 ? root_->x[0] + half : root_->x[0] - half) / side);
  Int cy = side * ((root_->y[0] > 0 ? root_->y[0] + half : root_->y[0] - half) / side);
  _Cell *root = AllocZero<_Cell>(1);
  root->setNode(cx - half, cy - half, cx + half, cy + half, nullptr, *this);
  // For a node xy() is its lowest corner, which is enough here: the old root lies wholly within
  // one third.
  root->child[ChildIndex(*root, root_->xy())] = root_;
  root_->parent = root;
  root_ = root;
}

_Cell *_Grid::get(const VecI2 &xy) {
  if (!Supported(xy)) return nullptr;
  Int i;
  if (lookupIndex(xy, i) && lookup_[i]) return lookup_[i];
  if (!root_) {
    root_ = AllocZero<_Cell>(1);
    root_->setLeaf(xy.x, xy.y, nullptr, *this);
    return root_;
  }
  _Cell *cell = root_->get(xy, *this);
  // Growth persists even when the result is null, so a later call continues from the larger root.
  for (Int step = 0; !cell && step < GridGrowSteps; step++) {
    grow();
    cell = root_->get(xy, *this);
  }
  return cell;
}

_Cell *_Grid::find(const VecI2 &xy) const {
  Int i;
  // A null entry is the final answer here; the tree isn't searched.
  if (lookupIndex(xy, i)) return lookup_[i];
  return root_ ? root_->find(xy) : nullptr;
}

void _Grid::del() {
  if (!root_) return;
  root_->del(*this);
  Free(root_);
}

void _Grid::removeCell(_Cell *cell) {
  if (!cell) return;
  // Compared beforehand because del frees any cell that has a parent.
  Bool root = cell == root_;
  cell->del(*this);
  if (root) Free(root_);
}

void _Grid::setCallbacks(GridCreated created, GridDelData del_data, Ptr user) {
  // Runs while the old del_data_ is still installed, as the existing data belongs to the old pair.
  del();
  created_ = created;
  del_data_ = del_data;
  user_ = user;
}

void _Grid::fastAccess(const RectI *rect) {
  // Every empty request becomes this one rectangle, so repeating it matches the current one and
  // returns below.
  RectI r{{0, 0}, {-1, -1}};
  if (rect && rect->max.x >= rect->min.x && rect->max.y >= rect->min.y) r = *rect;
  if (r.min.x == lookup_rect_.min.x && r.min.y == lookup_rect_.min.y && r.max.x == lookup_rect_.max.x &&
      r.max.y == lookup_rect_.max.y)
    return;
  Long width = Long(r.max.x) - r.min.x + 1, entries = width * (Long(r.max.y) - r.min.y + 1);
  CheckedBytes(entries, sizeof(_Cell *));  // a table beyond what can be allocated stops here
  lookup_width_ = Int(width);
  lookup_rect_ = r;
  lookup_.del();
  lookup_.setNum(Int(entries));
  ZeroN(lookup_.data(), lookup_.elms());
  // Needs the new rectangle, width and zeroed table in place, since lookupSet computes its index
  // from them.
  if (root_)
    func(r, [](_Cell &cell, Ptr grid) { static_cast<_Grid *>(grid)->lookupSet(cell.xy(), &cell); }, this);
}

static void Visit(_Cell &cell, GridFunc fn, Ptr user) {
  if (cell.leaf()) return fn(cell, user);
  for (_Cell *child : cell.child)
    if (child) Visit(*child, fn, user);
}

static void Visit(_Cell &cell, const RectI &rect, GridFunc fn, Ptr user) {
  if (!Intersects(cell.x, cell.y, rect)) return;
  if (cell.leaf()) return fn(cell, user);
  for (_Cell *child : cell.child)
    if (child) Visit(*child, rect, fn, user);
}

void _Grid::func(GridFunc fn, Ptr user) const {
  if (root_) Visit(*root_, fn, user);
}

void _Grid::func(const RectI &rect, GridFunc fn, Ptr user) const {
  if (root_) Visit(*root_, rect, fn, user);
}

void _Grid::funcCreate(_Cell &cell, const RectI &rect, GridFunc fn, Ptr user) {
  if (cell.leaf()) return fn(cell, user);
  // Rows vary fastest within one node. In a node of side 9, the whole first 3 x 3 block is
  // therefore finished before the next block starts.
  for (Int i : {0, 3, 6, 1, 4, 7, 2, 5, 8}) {
    Int x[4], y[4];
    Third(cell.x, i % 3, x);
    Third(cell.y, i / 3, y);
    // Tested before the child is created, so no nodes appear outside rect.
    if (!Intersects(x, y, rect)) continue;
    funcCreate(cell.child[i] ? *cell.child[i] : *createChild(cell, i), rect, fn, user);
  }
}

void _Grid::funcCreate(const RectI &rect, GridFunc fn, Ptr user) {
  if (rect.max.x < rect.min.x || rect.max.y < rect.min.y) return;
  // The root covers a square, so once it holds both corners it holds all of rect. If get refuses a
  // corner, only the part of rect under the root is visited.
  if (!root_ || root_->x[0] > rect.min.x || root_->y[0] > rect.min.y) get(rect.min);
  if (!root_ || root_->x[3] < rect.max.x || root_->y[3] < rect.max.y) get(rect.max);
  if (root_ && Intersects(root_->x, root_->y, rect)) funcCreate(*root_, rect, fn, user);
}

void _Grid::mtFunc(ThreadPool &threads, const RectI *rect, GridThreadFunc fn, Ptr user) const {
  if (!root_) return;
  // The leaves are gathered before any thread starts, so the tree walk itself never runs beside
  // fn.
  Memt<_Cell *, 16384 * sizeof(_Cell *)> cells;
  auto add = [](_Cell &cell, Ptr list) { static_cast<MemtBase<_Cell *> *>(list)->New() = &cell; };
  if (rect)
    func(*rect, add, &cells);
  else
    func(add, &cells);
  struct Call {
    GridThreadFunc fn;
    Ptr user;
  } call{fn, user};
  // The list and call live in this stack frame, so process must finish before the method returns.
  // The callback takes its first argument as the cell pointer itself, not as the address of a list
  // slot.
  threads.process(
      cells.data(), cells.elms(), Int(sizeof(_Cell *)),
      [](Ptr cell, Ptr c, Int thread_index) {
        const Call &call = *static_cast<const Call *>(c);
        call.fn(*static_cast<_Cell *>(cell), call.user, thread_index);
      },
      &call, -1, true);
}

void _Grid::mtFunc(ThreadPool &threads, GridThreadFunc fn, Ptr user) const { mtFunc(threads, nullptr, fn, user); }

void _Grid::mtFunc(ThreadPool &threads, const RectI &rect, GridThreadFunc fn, Ptr user) const {
  mtFunc(threads, &rect, fn, user);
}

// The pruned search for the extreme leaf coordinate on one axis (0 x, 1 y), the smallest or
// the largest: the thirds of a node are searched from the promising end and the search stops
// at the first third that improved the value.
static Bool Extreme(const _Cell &cell, Int axis, Bool largest, Int &value) {
  const Int *v = axis ? cell.y : cell.x;
  if (cell.leaf()) {
    if (largest ? v[0] <= value : v[0] >= value) return false;
    value = v[0];
    return true;
  }
  for (Int step = 0; step < 3; step++) {
    Int t = largest ? 2 - step : step;
    // If this third's best possible coordinate can't beat value, the later thirds can't either.
    if (largest ? value >= v[t + 1] : (t ? v[t] + 1 : v[0]) >= value) break;
    Bool improved = false;
    // All three children across the other axis are tried, as each may hold a better leaf; value
    // carries over and prunes the next one.
    for (Int k = 0; k < 3; k++) {
      const _Cell *child = cell.child[axis ? 3 * t + k : t + 3 * (2 - k)];
      if (child && Extreme(*child, axis, largest, value)) improved = true;
    }
    // Nodes emptied by removeCell improve nothing, so the search then moves on to the next third.
    if (improved) return true;
  }
  return false;
}

Bool _Grid::size(RectI &rect) const {
  // The inverted start lies beyond every supported coordinate, so any leaf replaces it, and with
  // no leaves it stays inverted and the check below fails.
  rect = {{0x7FFFFFFF, 0x7FFFFFFF}, {-0x7FFFFFFF, -0x7FFFFFFF}};
  if (root_) {
    Extreme(*root_, 0, false, rect.min.x);
    Extreme(*root_, 1, false, rect.min.y);
    Extreme(*root_, 0, true, rect.max.x);
    Extreme(*root_, 1, true, rect.max.y);
  }
  if (rect.max.x >= rect.min.x && rect.max.y >= rect.min.y) return true;
  rect = {{0, 0}, {0, 0}};
  return false;
}
}  // namespace XN
