#pragma once
// Grid: a sparse two-dimensional container of cells addressed by integer coordinates, created
// on demand. The cells are the leaves of a tree whose nodes each cover a square three times as
// wide as their children's, with up to nine children in a 3 x 3 arrangement (index column +
// 3 * row); the tree grows upwards when a coordinate outside the root is asked for. A node of
// level k has side 3^k, its centre is a multiple of 3^k on each axis, and it covers
// centre - (3^k - 1) / 2 to centre + (3^k - 1) / 2. A flat lookup table over one rectangle
// chosen by the caller (fastAccess) gives constant-time access to the leaves inside it.
//
// Supported coordinates: -GridMaxCoord to GridMaxCoord (581130733) on both axes, what the root
// of side 3^19 around the origin covers; 3^20 no longer fits an Int. get refuses coordinates
// beyond (null, nothing created), so node geometry never overflows; find gives null for them.
//
// Each leaf can carry one data object: created(cell, xy, user) runs for every new leaf and
// del_data(cell) for every deleted cell with data. Deleting a cell with data while no del_data
// is set stops the program with "'_Cell.del' Cell has data but no data destructor". Grid<T>
// installs a pair that makes a T from (xy, user) and deletes it.
//
// The grid has no lock: its users guard it. Cells never move; a cell pointer stays valid until
// the cell is deleted.
#include "geometry/Rect.h"
#include "memory/Mems.h"

namespace XN {
class ThreadPool;
class _Grid;

constexpr Int GridMaxCoord = 581130733;  // (3^19 - 1) / 2

struct _Cell {
  Ptr data;          // the object attached to a leaf; null when none
  Int x[4];          // first column, last column of the first and second thirds, last column
  Int y[4];          // the same for rows
  _Cell *parent;     // null for the root
  _Cell *child[9];   // index column + 3 * row; null where not created

  Bool leaf() const { return x[0] == x[3]; }
  VecI2 xy() const { return {x[0], y[0]}; }  // the coordinates of a leaf

  _Cell *get(const VecI2 &xy, _Grid &grid);
  _Cell *find(const VecI2 &xy);
  void del(_Grid &grid);  // deletes the children, the data and, through the parent, itself
  void setLeaf(Int x, Int y, _Cell *parent, _Grid &grid);
  void setNode(Int min_x, Int min_y, Int max_x, Int max_y, _Cell *parent, _Grid &grid);
};

using GridCreated = void (*)(_Cell &cell, const VecI2 &xy, Ptr user);
using GridDelData = void (*)(_Cell &cell);
using GridFunc = void (*)(_Cell &cell, Ptr user);
using GridThreadFunc = void (*)(_Cell &cell, Ptr user, Int thread_index);

class _Grid {
 public:
  _Grid() = default;
  ~_Grid() { del(); }
  _Grid(const _Grid &) = delete;
  _Grid &operator=(const _Grid &) = delete;

  // The leaf at xy, created with its path of nodes when missing; null when xy is beyond the
  // supported range or beyond what 12 growth steps of the root reach in one call.
  _Cell *get(const VecI2 &xy);
  _Cell *find(const VecI2 &xy) const;  // never creates; inside the lookup rectangle, the table
  void del();                          // every cell; the lookup rectangle stays
  // Deletes one cell with everything below it; ancestors left without children stay.
  void removeCell(_Cell *cell);
  // The rectangle of the lookup table; null, or a rectangle with max below min on an axis,
  // empties it.
  void fastAccess(const RectI *rect);

  void func(GridFunc fn, Ptr user) const;                     // every leaf, depth first
  void func(const RectI &rect, GridFunc fn, Ptr user) const;  // the leaves inside rect
  // Creates every missing leaf inside rect (within the supported range) and calls fn for each
  // leaf there, column by column.
  void funcCreate(const RectI &rect, GridFunc fn, Ptr user);
  // fn for every leaf (inside rect), on the pool's threads; returns when all calls are done.
  void mtFunc(ThreadPool &threads, GridThreadFunc fn, Ptr user) const;
  void mtFunc(ThreadPool &threads, const RectI &rect, GridThreadFunc fn, Ptr user) const;

  // The bounding rectangle of all leaves; false with a zero rectangle when there is none.
  Bool size(RectI &rect) const;

  const _Cell *root() const { return root_; }
  const RectI &lookupRect() const { return lookup_rect_; }

  // The data callbacks (null: none) and the user pointer given to created. Installing them
  // first deletes all cells.
  void setCallbacks(GridCreated created, GridDelData del_data, Ptr user);

 private:
  friend struct _Cell;
  Bool lookupIndex(const VecI2 &xy, Int &index) const;
  void lookupSet(const VecI2 &xy, _Cell *cell);
  void grow();
  _Cell *createChild(_Cell &node, Int index);
  void funcCreate(_Cell &cell, const RectI &rect, GridFunc fn, Ptr user);
  void mtFunc(ThreadPool &threads, const RectI *rect, GridThreadFunc fn, Ptr user) const;

  Ptr user_ = nullptr;
  _Cell *root_ = nullptr;
  Int lookup_width_ = 0;
  RectI lookup_rect_{{0, 0}, {-1, -1}};
  Mems<_Cell *> lookup_;
  GridCreated created_ = nullptr;
  GridDelData del_data_ = nullptr;
};

// A grid whose leaves carry a T made from the cell's coordinates and the user pointer
// (T(const VecI2 &xy, Ptr user)), deleted with the cell.
template <typename T> class Grid : public _Grid {
 public:
  explicit Grid(Ptr user = nullptr) { setCallbacks(Create, Delete, user); }

  static T *data(const _Cell *cell) { return cell ? static_cast<T *>(cell->data) : nullptr; }

 private:
  static void Create(_Cell &cell, const VecI2 &xy, Ptr user) { cell.data = new T(xy, user); }
  static void Delete(_Cell &cell) {
    delete static_cast<T *>(cell.data);
    cell.data = nullptr;
  }
};
}  // namespace XN
