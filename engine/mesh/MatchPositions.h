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
// outside the box count in the nearest border cell. Pure functions; any thread; the elements
// must not change meanwhile.
#include "geometry/Box.h"
#include "memory/Memc.h"
#include "memory/Memp.h"

namespace XN {
// rep[i] for each of the n positions; returns the number of representatives (0 for n <= 0).
Int MatchPositions(const Vec *pos, Int *rep, Int n, const Box &box, Flt eps);

// The same over records that hold a Vec pos and an Int rep (further fields untouched).
template <typename T> Int MatchPositions(const Memp<T> &elms, const Box &box, Flt eps) {
  Int n = elms.elms();
  Memc<Vec> pos;
  Memc<Int> rep;
  pos.setNum(n);
  rep.setNum(n);
  for (Int i = 0; i < n; i++) pos[i] = elms[i]->pos;
  Int count = MatchPositions(pos.data(), rep.data(), n, box, eps);
  for (Int i = 0; i < n; i++) elms[i]->rep = rep[i];
  return count;
}
}  // namespace XN
