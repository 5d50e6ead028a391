// MeshBase::setDuplicatesPlacesMatched: the duplicate map of setDuplicates when the caller knows
// which vertices stand at one place and has matched each vertex among the earlier vertices of
// its place. The places (far fewer than the vertices when each is used by several corners) are
// searched for others within the tolerance first. A vertex can match only vertices within the
// tolerance, so one of a place without such a neighbour matches only the vertices of its place;
// they lie in one cell of the full search, where a vertex looks at the earlier vertices of its
// cell from the last, meeting those of its place from the last, as the caller's walk does.
// The vertices of the other places take the full search on the grid of every vertex, restricted
// to them (no vertex left out lies within the tolerance of one searched).
#include <algorithm>
#include <cmath>

#include "geometry/Box.h"
#include "geometry/CellGrid3D.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
// Sets crowded[i] for each of the n points that has another within eps on every axis (the
// duplicate search's test, |q - p| <= eps), and for those that may have one without being
// looked at: a point not finite, one whose reach covers more than 27 cells of the grid, or one
// whose cells hold more than PlacesLookedAt points (so that no layout makes the search quadratic).
// The grid is CellGrid3D's for the finite points; a point's cell on an axis is found through a
// multiplication, which never decreases as the coordinate grows, so a point q within eps of p,
// which lies between p's reach corners (CellGrid3D::ReachCorners), lies in the cells between
// theirs. Returns how many are crowded.
Int MarkCrowdedPlaces(const Vec *pos, Int n, Flt eps, Bool *crowded) {
  constexpr Int PlacesLookedAt = 64;
  // The bounds as six scalars, which stay in registers through the loop.
  Flt lo_x = INFINITY, lo_y = INFINITY, lo_z = INFINITY, hi_x = -INFINITY, hi_y = -INFINITY, hi_z = -INFINITY;
  Int count = 0;
  for (Int i = 0; i < n; i++) {
    const Vec &p = pos[i];
    crowded[i] = !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    if (crowded[i]) continue;
    count++;
    lo_x = std::min(lo_x, p.x), lo_y = std::min(lo_y, p.y), lo_z = std::min(lo_z, p.z);
    hi_x = std::max(hi_x, p.x), hi_y = std::max(hi_y, p.y), hi_z = std::max(hi_z, p.z);
  }
  if (!count) return n;
  const Vec lo(lo_x, lo_y, lo_z), hi(hi_x, hi_y, hi_z);
  const CellGrid3D grid(Box(lo, hi), count);
  const VecI cells = grid.cells;
  const Vec per(Flt(cells.x) / (hi.x - lo.x), Flt(cells.y) / (hi.y - lo.y), Flt(cells.z) / (hi.z - lo.z));
  auto axis = [](Flt c, Flt min, Flt per, Int count) {
    const Flt k = (c - min) * per;
    return count == 1 || !(k >= 0) ? 0 : k >= Flt(count - 1) ? count - 1 : Int(k);
  };
  auto cell_of = [&](const Vec &p) { return VecI(axis(p.x, lo.x, per.x, cells.x), axis(p.y, lo.y, per.y, cells.y), axis(p.z, lo.z, per.z, cells.z)); };
  // Each cell's points chained from its last.
  Memc<Int> head_list, next_list;
  head_list.setNum(grid.total());
  next_list.setNum(n);
  Int *head = head_list.data(), *next = next_list.data();
  for (Int c = 0; c < grid.total(); c++) head[c] = -1;
  for (Int i = 0; i < n; i++)
    if (!crowded[i]) {
      const Int c = grid.number(cell_of(pos[i]));
      next[i] = head[c];
      head[c] = i;
    }
  for (Int i = 0; i < n; i++) {
    if (crowded[i]) continue;
    const Vec &p = pos[i];
    Vec a, b;
    CellGrid3D::ReachCorners(p, eps, a, b);
    const VecI from = cell_of(a), to = cell_of(b);
    // Alone in the one cell its reach covers (the usual case when points are apart): no other.
    if (from.x == to.x && from.y == to.y && from.z == to.z && head[grid.number(from)] == i && next[i] < 0) {
      crowded[i] = false;
      continue;
    }
    Bool found = (to.x - from.x + 1) * (to.y - from.y + 1) * (to.z - from.z + 1) > 27;
    Int budget = PlacesLookedAt;
    for (Int z = from.z; z <= to.z && !found; z++)
      for (Int y = from.y; y <= to.y && !found; y++)
        for (Int x = from.x; x <= to.x && !found; x++)
          for (Int j = head[grid.number(VecI(x, y, z))]; j >= 0 && !found; j = next[j]) {
            const Vec &q = pos[j];
            found = --budget < 0 || (j != i && std::fabs(q.x - p.x) <= eps && std::fabs(q.y - p.y) <= eps && std::fabs(q.z - p.z) <= eps);
          }
    crowded[i] = found;
  }
  Int crowded_count = 0;
  for (Int i = 0; i < n; i++) crowded_count += crowded[i];
  return crowded_count;
}

// The full search's entries for the rests vertices listed in rest (scratch: room for rests
// entries); with every vertex listed, setDuplicates' whole map.
void SearchCrowdedPlaces(MeshBase &m, const Int *rest, Int rests, Int *scratch, UInt flag, Flt pos_eps, Flt nrm_cos) {
  if (rests == m.vertexCount) {
    m.setDuplicates(flag, pos_eps, nrm_cos);
    return;
  }
  if (!rests) return;
  m.duplicatesOf(rest, nullptr, rests, scratch, flag, pos_eps, nrm_cos, m.vertexCount);
  for (Int i = 0; i < rests; i++) m.duplicate[rest[i]] = rest[scratch[i]];
}
}  // namespace

MeshBase &MeshBase::setDuplicatesPlacesMatched(const Int *place, const Vec *place_at, Int places, UInt flag, Flt pos_eps, Flt nrm_cos) {
  const Int n = vertexCount;
  if (!(pos_eps >= 0) || !position || !duplicate || n <= 0 || places <= 0 || !place || !place_at) return setDuplicates(flag, pos_eps, nrm_cos);
  Memc<Bool> crowded_list;
  crowded_list.setNum(places);
  const Bool *crowded = crowded_list.data();
  if (!MarkCrowdedPlaces(place_at, places, pos_eps, crowded_list.data())) return *this;
  Memc<Int> rest_list, scratch_list;
  rest_list.setNum(n);
  scratch_list.setNum(n);
  Int *rest = rest_list.data(), rests = 0;
  for (Int v = 0; v < n; v++)
    if (crowded[place[v]]) rest[rests++] = v;
  SearchCrowdedPlaces(*this, rest, rests, scratch_list.data(), flag, pos_eps, nrm_cos);
  return *this;
}
}  // namespace XN
