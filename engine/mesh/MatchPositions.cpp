// MatchPositions: the elements listed by cell with a counting sort, then one backward search
// per element among its own cell and the neighbour cells visited before.
#include "mesh/MatchPositions.h"

#include <cmath>
#include <limits>

#include "geometry/CellGrid3D.h"

namespace XN {
void MatchPositionsSpace::clear() {
  start_.clear();
  listed_.clear();
  is_rep_.clear();
  points_.clear();
}

Long MatchPositionsSpace::memUsage() const { return start_.memUsage() + listed_.memUsage() + is_rep_.memUsage() + points_.memUsage(); }

Int MatchPositions(const Vec *pos, Int *rep, Int stride, Int n, const Box &box, Flt eps, MatchPositionsSpace &space) {
  if (n <= 0) return 0;
  auto pos_of = [pos, stride](Int i) -> const Vec & { return *reinterpret_cast<const Vec *>(reinterpret_cast<const Byte *>(pos) + Long(i) * stride); };
  auto rep_of = [rep, stride](Int i) -> Int & { return *reinterpret_cast<Int *>(reinterpret_cast<Byte *>(rep) + Long(i) * stride); };
  CellGrid3D grid(box, n);
  Int cells_total = grid.total();
  // Cell c's count at c + 2; summed, c + 1 holds where its run begins, the place of its next
  // element while listing, so that afterwards c holds where its run begins and c + 1 its end.
  // The lists are used through plain pointers: their elements' size is then known here.
  space.start_.clear();
  space.start_.setNumZero(cells_total + 2);
  space.listed_.setNum(n);
  space.is_rep_.clear();
  space.is_rep_.setNumZero(n);
  Int *start = space.start_.data(), *listed = space.listed_.data();
  Bool *is_rep = space.is_rep_.data();
  // rep holds each element's cell until the search writes its representative.
  for (Int i = n - 1; i >= 0; i--) start[(rep_of(i) = grid.number(grid.cellOf(pos_of(i)))) + 2]++;
  for (Int c = 2; c <= cells_total; c++) start[c] += start[c - 1];
  for (Int i = 0; i < n; i++) listed[start[rep_of(i) + 1]++] = i;

  // Looks at list entries [from, to) from the last for a representative within eps of p.
  auto search = [&](const Vec &p, Int from, Int to) {
    for (Int k = to - 1; k >= from; k--) {
      if (!is_rep[k]) continue;
      const Vec &q = pos_of(listed[k]);
      if (std::fabs(q.x - p.x) <= eps && std::fabs(q.y - p.y) <= eps && std::fabs(q.z - p.z) <= eps) return listed[k];
    }
    return -1;
  };
  // Where each axis's cells start: a point is alone in its cell when both corners of its reach
  // lie between its cell's start and the next one's (compared, not divided); on an axis of one
  // cell always. Without starts (see cellStarts), by reach.
  constexpr Int most_cells = 256;  // a grid sized by a count has at most 255 cells an axis
  Flt starts[3][most_cells];
  const Bool by_starts = grid.cells.x <= most_cells && grid.cells.y <= most_cells && grid.cells.z <= most_cells &&
                         grid.cellStarts(0, starts[0]) && grid.cellStarts(1, starts[1]) && grid.cellStarts(2, starts[2]);
  const Flt below_all = -std::numeric_limits<Flt>::infinity(), past_all = std::numeric_limits<Flt>::quiet_NaN();
  auto within = [&](Int axis, Int k, Flt a, Flt b) {
    const Int cells_on_axis = (&grid.cells.x)[axis];
    const Flt lo = k == 0 ? below_all : starts[axis][k], hi = k == cells_on_axis - 1 ? past_all : starts[axis][k + 1];
    return (cells_on_axis == 1) | ((a >= lo) & (b >= lo) & !(a >= hi) & !(b >= hi));  // a NaN: only on one cell
  };
  Int count = 0;
  const VecI &cells = grid.cells;
  for (Int z = 0; z < cells.z; z++)
    for (Int y = 0; y < cells.y; y++)
      for (Int x = 0; x < cells.x; x++) {
        Int own = grid.number(VecI(x, y, z));
        if (start[own] == start[own + 1]) continue;
        const VecI cell(x, y, z);
        Int near[13], nears = -1;  // listed when a point of the cell first reaches past it
        for (Int k = start[own]; k < start[own + 1]; k++) {
          Int d = listed[k], found = -1;
          const Vec p = pos_of(d);
          // A point whose reach stays in its own cell has no match in the neighbour cells.
          Bool alone;
          if (by_starts) {
            Vec a, b;
            CellGrid3D::ReachCorners(p, eps, a, b);
            alone = within(0, x, a.x, b.x) & within(1, y, a.y, b.y) & within(2, z, a.z, b.z);
          } else {
            VecI lo, hi;
            grid.reach(p, eps, false, lo, hi);
            alone = lo.x == x && lo.y == y && lo.z == z && hi.x == x && hi.y == y && hi.z == z;
          }
          if (!alone && nears < 0) nears = grid.earlierNeighbours(cell, near);
          for (Int c = alone ? -1 : nears - 1; c >= 0 && found < 0; c--) found = search(p, start[near[c]], start[near[c] + 1]);
          if (found < 0) found = search(p, start[own], k);
          is_rep[k] = found < 0;
          if (found < 0) {
            found = d;
            count++;
          }
          rep_of(d) = found;
        }
      }
  return count;
}
}  // namespace XN
