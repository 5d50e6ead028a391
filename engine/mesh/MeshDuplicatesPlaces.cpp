// MeshBase::setDuplicatesPlaces: the duplicate map of setDuplicates when the caller knows which
// vertices stand at one place. The places (far fewer than the vertices when each is used by
// several corners) are searched for others within the tolerance first. A vertex can match only
// vertices within the tolerance, so one of a place without such a neighbour matches only the
// vertices of its place; they lie in one cell of the full search, where a vertex looks at the
// earlier vertices of its cell from the last, meeting those of its place from the last: here it
// walks the list of its place's earlier vertices from the last, meeting them in the same order.
// Components compared exactly that every vertex of each place shares (a model vertex's bones and
// weights in its corners) always match there: the walk leaves them out.
// The vertices of the other places take the full search on the grid of every vertex, restricted
// to them (no vertex left out lies within the tolerance of one searched).
// setDuplicatesPlacesMatched is the same for a caller that made the walk itself while listing
// the vertices: only the crowded places' vertices are searched again.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "geometry/Box.h"
#include "geometry/CellGrid3D.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshVertexMatch.h"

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
  Vec lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
  Int count = 0;
  for (Int i = 0; i < n; i++) {
    const Vec &p = pos[i];
    crowded[i] = !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    if (crowded[i]) continue;
    count++;
    lo = Vec(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vec(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  if (!count) return n;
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

// Two positions the same bit for bit.
Bool SamePlace(const Vec &a, const Vec &b) {
  return std::bit_cast<UInt>(a.x) == std::bit_cast<UInt>(b.x) && std::bit_cast<UInt>(a.y) == std::bit_cast<UInt>(b.y) &&
         std::bit_cast<UInt>(a.z) == std::bit_cast<UInt>(b.z);
}

// Of the exactly compared components in bits, those vertices a and b hold the same bytes of.
UInt PlaceSharedComponents(const MeshBase &m, Int a, Int b, UInt bits) {
  auto same = [&](const auto *array, UInt bit) {
    if ((bits & bit) && std::memcmp(&array[a], &array[b], sizeof(*array))) bits &= ~bit;
  };
  same(m.weights, VERTEX_WEIGHTS);
  same(m.bones, VERTEX_BONES);
  same(m.material, VERTEX_MATERIAL);
  same(m.color, VERTEX_COLOR);
  same(m.vertexFlag, VERTEX_FLAG);
  return bits;
}
}  // namespace

MeshBase &MeshBase::setDuplicatesPlaces(const Int *place, Int places, UInt flag, Flt pos_eps, Flt nrm_cos) {
  const Int n = vertexCount;
  if (!(pos_eps >= 0) || !position || n <= 0 || places <= 0 || !place) return setDuplicates(flag, pos_eps, nrm_cos);
  // Each place's first vertex, the terms checked on the way, and the components every place
  // shares.
  UInt shared = flag & this->flag() & (VERTEX_WEIGHTS | VERTEX_BONES | VERTEX_MATERIAL | VERTEX_COLOR | VERTEX_FLAG);
  Memc<Int> first_list;
  first_list.setNum(places);
  Int *first = first_list.data();
  for (Int p = 0; p < places; p++) first[p] = -1;
  for (Int v = 0; v < n; v++) {
    const Int p = place[v];
    if (UInt(p) >= UInt(places)) return setDuplicates(flag, pos_eps, nrm_cos);
    if (first[p] < 0)
      first[p] = v;
    else if (!SamePlace(position[v], position[first[p]]))
      return setDuplicates(flag, pos_eps, nrm_cos);
    else if (shared)
      shared = PlaceSharedComponents(*this, v, first[p], shared);
  }
  // The places' positions (an unused place's not a number: it counts as crowded), and which of
  // them are crowded.
  Memc<Vec> place_at;
  Memc<Bool> crowded_list;
  place_at.setNum(places);
  crowded_list.setNum(places);
  for (Int p = 0; p < places; p++) place_at[p] = first[p] >= 0 ? position[first[p]] : Vec(NAN, NAN, NAN);
  Bool *crowded = crowded_list.data();
  MarkCrowdedPlaces(place_at.data(), places, pos_eps, crowded);

  include(VERTEX_DUPLICATE);
  const VertexMatch equal(*this, flag & ~shared, pos_eps, nrm_cos);
  Memc<Int> rest_list, next_list;
  rest_list.setNum(n);
  next_list.setNum(n);
  Int *rest = rest_list.data(), *next = next_list.data(), *last = first, rests = 0;  // last: per place its last vertex so far
  for (Int p = 0; p < places; p++) last[p] = -1;
  for (Int v = 0; v < n; v++) {
    const Int p = place[v];
    if (crowded[p]) {
      rest[rests++] = v;
      continue;
    }
    Int d = v;  // an alone place is finite: its vertices' positions match
    for (Int k = last[p]; k >= 0; k = next[k])
      if (duplicate[k] == k && equal.valuesMatch(v, k)) {
        d = k;
        break;
      }
    duplicate[v] = d;
    next[v] = last[p];
    last[p] = v;
  }
  SearchCrowdedPlaces(*this, rest, rests, next, flag, pos_eps, nrm_cos);  // the lists are no longer walked
  return *this;
}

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
