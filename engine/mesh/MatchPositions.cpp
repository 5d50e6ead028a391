// MatchPositions: the elements listed by cell with a counting sort, then one backward search
// per element among its own cell and the neighbour cells visited before.
#include "mesh/MatchPositions.h"

#include <cmath>

#include "geometry/CellGrid3D.h"
#include "mesh/CellAlone.h"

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
  const CellAlone alone_in(grid, eps, false);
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
          const Bool alone = alone_in(cell, p);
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
