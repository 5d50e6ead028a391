// MeshBase::setDuplicatesPlacesMatched: the duplicate map of setDuplicates when the caller knows
// which vertices stand at one place and has matched each vertex among the earlier vertices of
// its place. The places (far fewer than the vertices when each is used by several corners) are
// searched for others within the tolerance first. A vertex can match only vertices within the
// tolerance, so one of a place without such a neighbour matches only the vertices of its place;
// they lie in one cell of the full search, where a vertex looks at the earlier vertices of its
// cell from the last, meeting those of its place from the last, as the caller's walk does.
// The vertices of the other places take the full search on the grid of every vertex, restricted
// to them (no vertex left out lies within the tolerance of one searched).
#include <xmmintrin.h>
#include <emmintrin.h>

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
  // A point's coordinates in the first three lanes of a register; the fourth holds the next
  // point's x (or 0 for the last point) and is left out of every test. The helpers capture by
  // value, so that the loops keep their constants in registers rather than reading them back
  // after every store (an __m128 may alias anything).
  auto load = [=](Int i) { return i + 1 < n ? _mm_loadu_ps(&pos[i].x) : _mm_setr_ps(pos[i].x, pos[i].y, pos[i].z, 0); };
  // The bounds of the finite points, a coordinate replaced only by one strictly beyond it (as
  // std::min and std::max do: of -0 and 0 the first stays).
  __m128 lo4 = _mm_set1_ps(INFINITY), hi4 = _mm_set1_ps(-INFINITY);
  const __m128 zero = _mm_setzero_ps();
  Int count = 0;
  for (Int i = 0; i < n; i++) {
    const __m128 p = load(i);
    // Finite exactly when p - p is 0 (infinities and NaNs give NaN).
    crowded[i] = (_mm_movemask_ps(_mm_cmpeq_ps(_mm_sub_ps(p, p), zero)) & 7) != 7;
    if (crowded[i]) continue;
    count++;
    lo4 = _mm_min_ps(p, lo4);
    hi4 = _mm_max_ps(p, hi4);
  }
  if (!count) return n;
  alignas(16) Flt l[4], h[4];
  _mm_store_ps(l, lo4);
  _mm_store_ps(h, hi4);
  const Vec lo(l[0], l[1], l[2]), hi(h[0], h[1], h[2]);
  const CellGrid3D grid(Box(lo, hi), count);
  const VecI cells = grid.cells;
  // A point's cell on the three axes at once (the fourth lane left out): on an axis,
  // (c - min) * per truncated, 0 when that is below 0 or not a number (then the minimum below
  // takes the top), the top cell when it is above it; one cell takes 0.
  const __m128 min = _mm_setr_ps(lo.x, lo.y, lo.z, 0),
               per = _mm_setr_ps(Flt(cells.x) / (hi.x - lo.x), Flt(cells.y) / (hi.y - lo.y), Flt(cells.z) / (hi.z - lo.z), 0),
               top = _mm_setr_ps(Flt(cells.x - 1), Flt(cells.y - 1), Flt(cells.z - 1), 0);
  auto cell_of = [=](__m128 p) {
    const __m128 k = _mm_mul_ps(_mm_sub_ps(p, min), per);
    return _mm_and_si128(_mm_cvttps_epi32(_mm_min_ps(k, top)), _mm_castps_si128(_mm_cmpge_ps(k, zero)));
  };
  auto number = [=](__m128i c) {
    return (_mm_cvtsi128_si32(_mm_shuffle_epi32(c, 2)) * cells.y + _mm_cvtsi128_si32(_mm_shuffle_epi32(c, 1))) * cells.x + _mm_cvtsi128_si32(c);
  };
  // The reach corners of CellGrid3D::ReachCorners, p -+ (eps + (|p| + eps) 2^-20), and their
  // cells.
  const __m128 reach_eps = _mm_set1_ps(eps), grow = _mm_set1_ps(1.f / 1048576), sign = _mm_set1_ps(-0.f);
  auto reach = [=](__m128 c, __m128i &from_cell, __m128i &to_cell) {
    const __m128 w = _mm_add_ps(reach_eps, _mm_mul_ps(_mm_add_ps(_mm_andnot_ps(sign, c), reach_eps), grow));
    from_cell = cell_of(_mm_sub_ps(c, w));
    to_cell = cell_of(_mm_add_ps(c, w));
  };
  // Each cell's points chained from its last, and each point's cell: as it is, when its reach
  // covers that cell only (then its reach corners' cells are its own, as the cells never
  // decrease along an axis), else as -1 - cell.
  Memc<Int> head_list, next_list, cell_list;
  const Int total = grid.total();
  head_list.setNum(total);
  next_list.setNum(n);
  cell_list.setNum(n);
  Int *const head = head_list.data(), *const next = next_list.data(), *const cell = cell_list.data();
  std::fill(head, head + total, -1);
  for (Int i = 0; i < n; i++)
    if (!crowded[i]) {
      const __m128 p = load(i);
      __m128i from_cell, to_cell;
      reach(p, from_cell, to_cell);
      const Bool one = (_mm_movemask_epi8(_mm_cmpeq_epi32(from_cell, to_cell)) & 0xFFF) == 0xFFF;
      const Int c = number(one ? from_cell : cell_of(p));
      cell[i] = one ? c : -1 - c;
      next[i] = head[c];
      head[c] = i;
    }
  Int crowded_count = 0;
  for (Int i = 0; i < n; i++) {
    if (crowded[i]) {
      crowded_count++;
      continue;
    }
    // Alone in the one cell its reach covers (the usual case when points are apart): no other.
    const Int own = cell[i];
    if (own >= 0 && head[own] == i && next[i] < 0) continue;
    __m128i from_cell, to_cell;
    reach(load(i), from_cell, to_cell);
    const VecI from(_mm_cvtsi128_si32(from_cell), _mm_cvtsi128_si32(_mm_shuffle_epi32(from_cell, 1)), _mm_cvtsi128_si32(_mm_shuffle_epi32(from_cell, 2))),
        to(_mm_cvtsi128_si32(to_cell), _mm_cvtsi128_si32(_mm_shuffle_epi32(to_cell, 1)), _mm_cvtsi128_si32(_mm_shuffle_epi32(to_cell, 2)));
    const Vec &p = pos[i];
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
    crowded_count += found;
  }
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
