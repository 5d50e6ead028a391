#pragma once
// Position matching: which of many points stand at one place within a tolerance. Every element
// gets the index of the element that stands for its place (its representative, which names
// itself), found through a cell grid of about one element per cell over a given box, so the work
// is about linear for spread points. Each element looks only backwards in the grid's visiting
// order (cells x fastest, then y, then z; the elements of a cell in index order) among its own
// cell and the neighbour cells visited before it, last listed first (own cell last, its elements
// from the highest), and takes the first representative it finds within eps on every axis
// (inclusive); none makes it a representative. So matching is not transitive, and two points
// within eps whose cells are not neighbours (eps above the cell size) do not match. Points
// outside the box count in the nearest border cell. Any thread; the elements (and a working
// space passed in) must not change meanwhile.
#include "geometry/Box.h"
#include "memory/Memc.h"
#include "memory/Memp.h"

namespace XN {
// The working lists of a match. A caller that matches again and again keeps one and passes it
// to each call, so that later calls reuse its memory instead of allocating and touching it anew.
class MatchPositionsSpace {
 public:
  struct Point {  // an element gathered from a container that is not one block
    Vec pos;
    Int rep;
  };

  void clear();  // every list emptied, keeping its capacity
  Long memUsage() const;

 private:
  Memc<Int> start_, listed_;  // the cells' runs in listed_, the elements by cell
  Memc<Bool> is_rep_;         // per entry of listed_, set once its element is visited
  Memc<Point> points_;

  template <typename T> friend Int MatchPositions(const Memp<T> &elms, const Box &box, Flt eps, MatchPositionsSpace &space);
  friend Int MatchPositions(const Vec *pos, Int *rep, Int stride, Int n, const Box &box, Flt eps, MatchPositionsSpace &space);
};

// rep of each of the n elements, read and written every stride bytes from pos and rep; returns
// the number of representatives (0 for n <= 0).
Int MatchPositions(const Vec *pos, Int *rep, Int stride, Int n, const Box &box, Flt eps, MatchPositionsSpace &space);

// The same over records that hold a Vec pos and an Int rep (further fields untouched).
template <typename T> Int MatchPositions(const Memp<T> &elms, const Box &box, Flt eps, MatchPositionsSpace &space) {
  Int n = elms.elms();
  MempMode mode = elms.mode();
  if (mode == MempMode::PTR || mode == MempMode::MEMS || mode == MempMode::MEMC || mode == MempMode::MEMT) {
    T *data = elms.data();  // one block: the records are read and written where they are
    return n > 0 ? MatchPositions(&data->pos, &data->rep, Int(sizeof(T)), n, box, eps, space) : 0;
  }
  Memc<MatchPositionsSpace::Point> &points = space.points_;
  points.setNum(n);
  for (Int i = 0; i < n; i++) points[i].pos = elms[i]->pos;
  Int count = MatchPositions(&points.data()->pos, &points.data()->rep, Int(sizeof(MatchPositionsSpace::Point)), n, box, eps, space);
  for (Int i = 0; i < n; i++) elms[i]->rep = points[i].rep;
  return count;
}

// With a working space of its own.
template <typename T> Int MatchPositions(const Memp<T> &elms, const Box &box, Flt eps) {
  MatchPositionsSpace space;
  return MatchPositions(elms, box, eps, space);
}
}  // namespace XN
