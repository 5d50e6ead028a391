// MeshSimplify: adding geometry, preparing the vertex graph and the collapse loop over the
// triangle order (cheapest last; changed costs re-placed in a heap while the costs stay in order,
// else by binary search over the order's keys).
#include "mesh/MeshSimplify.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <type_traits>

#include "geometry/Tri.h"
#include "math/Constants.h"
#include "math/Rounding.h"
#include "memory/RadixSort.h"
#include "memory/SortCore.h"
#include "mesh/MeshPart.h"

namespace XN {
namespace {
constexpr Flt SimplifyWeldEps = 3.5e-5f;
constexpr Flt SimplifyTestOff = 0.999965f;  // a tolerance at or past this switches its test off
constexpr UInt SimplifyCornerArrays = VERTEX_NORMAL | VERTEX_POSITION2 | VERTEX_UV0 | VERTEX_UV1 | VERTEX_UV2 | VERTEX_COLOR | VERTEX_MATERIAL |
                                      VERTEX_BONES | VERTEX_WEIGHTS | VERTEX_SIZE;  // the arrays a corner carries

// The products of one plane (n, d) in double, two quadric coefficients to an SSE2 lane pair in
// the coefficients' order: summing them over planes sums the planes' quadrics.
struct QuadricTerms {
  __m128d pair[5];
};
QuadricTerms PlaneTerms(const Vec &n, Flt d) {
  const __m128d xy = _mm_set_pd(n.y, n.x), zw = _mm_set_pd(d, n.z);
  const __m128d xx = _mm_unpacklo_pd(xy, xy), yy = _mm_unpackhi_pd(xy, xy), ww = _mm_unpackhi_pd(zw, zw);
  const __m128d yz = _mm_shuffle_pd(xy, zw, 1), wz = _mm_shuffle_pd(zw, zw, 1);
  // (aa, ab) = x (x, y), (ac, ad) = x (z, w), (bb, bc) = y (y, z), (bd, cc) = (y w, z z), (cd, dd) = w (z, w)
  return {{_mm_mul_pd(xx, xy), _mm_mul_pd(xx, zw), _mm_mul_pd(yy, yz), _mm_mul_pd(yz, wz), _mm_mul_pd(zw, ww)}};
}
void AddTerms(MeshSimplify::Quadric &q, const QuadricTerms &terms) {
  for (Int i = 0; i < 5; i++) _mm_storeu_pd(q.coef + 2 * i, _mm_add_pd(_mm_loadu_pd(q.coef + 2 * i), terms.pair[i]));
}

// The working arrays a run has done with are freed from this size on: the pages they held then
// serve what the run makes after them (the queue, the plane lists' growth) instead of new pages
// being touched. Only a simplifier far larger than this is held this much (and such a one is
// not kept between calls: mesh/MeshSimplifyCalls.cpp); smaller ones keep their capacity.
constexpr Long SimplifyReleaseBytes = Long(4) << 20;
void SimplifyRelease(std::initializer_list<_Memc *> arrays) {
  for (_Memc *array : arrays)
    if (array->memUsage() >= SimplifyReleaseBytes) array->del();
}

// How many groups of a plane list are started loading ahead of a read of it: most lists are
// shorter, and the hardware streams the rest of a longer one.
constexpr Int SimplifyPlaneLead = 8;

// Dearer first; a NaN compares equal to anything.
Int CompareCosts(Dbl a, Dbl b) { return Int(a < b) - Int(a > b); }
Flt ClampUnit(Flt x) { return x > 0 ? (x < 1 ? x : 1) : 0; }  // a NaN gives 0
Dbl SmallestCost(const Dbl (&cost)[3]) {
  Dbl m = cost[0];
  if (cost[1] < m) m = cost[1];
  if (cost[2] < m) m = cost[2];
  return m;
}
}  // namespace

static_assert(sizeof(MeshSimplify::Triangle) == 64, "a triangle record fills one cache line");
static_assert(sizeof(MeshSimplify::Vertex) == 128, "a vertex record fills two cache lines");
static_assert(std::is_trivially_default_constructible_v<MeshSimplify::Corners>, "corner arrays are not filled before add writes them");

Bool MeshSimplify::MaterialSet::operator==(const MaterialSet &other) const {
  for (Int i = 0; i < 4; i++)
    if (material[i] != other.material[i]) return false;
  return true;
}

void MeshSimplify::add(const MeshBase &mesh, Int part, const MeshPart *materials) {
  MaterialSet set{};
  if (materials)
    for (Int i = 0; i < 4; i++) set.material[i] = materials->material(i).get();
  Int m = material_sets.elms() - 1;
  while (m >= 0 && !(material_sets[m] == set)) m--;
  if (m < 0) {
    m = material_sets.elms();
    material_sets.add(set);
  }

  Int offset = positions.elms();
  positions.reserve(offset + mesh.vertexCount);
  Int faces = tris.elms() + mesh.triCount + 2 * mesh.quadCount;  // at most
  tris.reserve(faces);
  for (Int i = 0; i < mesh.vertexCount; i++) positions.add({mesh.position ? mesh.position[i] : Vec(0, 0, 0), -1, -1});
  Box mesh_box;
  mesh.getBox(mesh_box);
  if (offset == 0)
    box = mesh_box;
  else
    box.include(mesh_box);
  if (part < 0) part = 0;
  UInt flag = mesh.flag();
  part_flags(part) |= flag;

  // Corners are kept from the first mesh with arrays a corner carries on; the triangles added
  // before it get the blank corner, which is what theirs were.
  Bool keep_corners = corners.elms() || (flag & SimplifyCornerArrays);
  if (keep_corners) corners.reserve(faces);
  if (keep_corners && corners.elms() < tris.elms()) {
    Corners blank;
    blank.corner[0] = blank.corner[1] = blank.corner[2] = Corner::Blank();
    for (Int i = corners.elms(); i < tris.elms(); i++) corners.add(blank);
  }

  // Sides are kept from the first mesh with corners or a second material set on; the triangles
  // added before it take theirs from the runs of the earlier adds.
  Bool keep_sides = keep_corners || material_sets.elms() > 1;
  if (keep_sides) {
    sides.reserve(faces);
    for (const AddedRun &run : added_runs)
      while (sides.elms() < run.end) sides.add({run.material_set, run.flag, Vec(0, 0, 0), Vec(0, 0, 0)});
  }

  // Each vertex's corner read once: its triangles copy it.
  if (keep_corners) {
    vertex_corners.setNum(mesh.vertexCount);
    Corner::FromEach(mesh, vertex_corners.data());
  }

  // A face naming a vertex outside the mesh cannot be placed: it is left out.
  auto add_tri = [&](Int i0, Int i1, Int i2) {
    if (UInt(i0) >= UInt(mesh.vertexCount) || UInt(i1) >= UInt(mesh.vertexCount) || UInt(i2) >= UInt(mesh.vertexCount)) return;
    Triangle &t = tris.New();
    const Int src[3] = {i0, i1, i2};
    for (Int k = 0; k < 3; k++) t.vtx[k] = offset + src[k];
    if (keep_corners) {
      Corners &c = corners.New();
      for (Int k = 0; k < 3; k++) c.corner[k] = vertex_corners[src[k]];
    }
    t.part = part;
    t.alive = true;
    if (keep_sides) {
      TriangleSides &side = sides.New();
      side.material_set = m;
      side.flag = flag;
    }
  };
  if (flag & VERTEX_UV0) tex_gradients = true;
  for (Int i = 0; i < mesh.triCount; i++) {
    const VecI &f = mesh.triVertices[i];
    add_tri(f.x, f.y, f.z);
  }
  for (Int i = 0; i < mesh.quadCount; i++) {
    const VecI4 &q = mesh.quadVertices[i];
    add_tri(q.x, q.y, q.w);
    add_tri(q.w, q.y, q.z);
  }
  if (keep_corners) pending_at.setNum(corners.elms());
  added_runs.add({tris.elms(), m, flag});
}

template <typename Self, typename Each> void MeshSimplifyRecords::EachArray(Self &self, Each each) {
  using Array = std::conditional_t<std::is_const_v<Self>, const _Memc, _Memc>;
  Array *const arrays[] = {&self.tris, &self.sides, &self.added_runs, &self.corners, &self.vertex_corners, &self.pending, &self.pending_at,
                           &self.vtxs, &self.vtx_pos, &self.adj, &self.positions, &self.part_flags, &self.shared,
                           &self.kept, &self.material_sets, &self.prepare_space, &self.sorted, &self.keys,
                           &self.met_count, &self.met_list, &self.out_slots, &self.out_id, &self.out_first, &self.out_next,
                           &self.out_record_last, &self.out_copy_of, &self.out_dup, &self.out_kept, &self.out_remap,
                           &self.out_near, &self.out_first_corner, &self.out_vertex_corner};
  // Every member but the plane store is an array listed above: one added to the records and
  // not listed changes the records' size.
  static_assert(sizeof(MeshSimplifyRecords) == sizeof(SimplifyPlanes::Store) + sizeof(arrays) / sizeof(arrays[0]) * sizeof(_Memc),
                "a working array of MeshSimplifyRecords is missing from EachArray");
  for (Array *array : arrays) each(*array);
}

void MeshSimplify::clear() {
  // The store is cleared whole: the vertices' plane lists forget their blocks instead of giving
  // each back to it first.
  for (Vertex &v : vtxs) v.planes.forget();
  EachArray(*this, [](_Memc &array) { array.clear(); });
  plane_store.clear();
  match_space.clear();
  queue.clear();
  queued = false;
  for (Memc<Int> &slots : out_part_slots) slots.clear();
  mode = SIMPLIFY_QUADRIC_SUM;
  cur = 0;
  check = 0;
  max_uv2 = max_color = max_material = min_normal_cos = 0;
  border_penalty = 0;
  box = Box{};
  tex_gradients = false;
  collapse_mark = 0;
  one_material_set = true;
  keep_border = false;
}

Long MeshSimplify::memUsage() const {
  Long bytes = plane_store.memUsage() + match_space.memUsage() + out_part_slots.memUsage() + order.memUsage() + queue.memUsage();
  EachArray(*this, [&bytes](const _Memc &array) { bytes += array.memUsage(); });
  for (const Memc<Int> &slots : out_part_slots) bytes += slots.memUsage();
  return bytes;
}

void MeshSimplify::prepare() {
  Int groups = weld();
  SimplifyRelease({&positions, &vertex_corners});
  adjacency(groups);
  quadrics(groups);
  edgeCosts();
  SimplifyRelease({&met_count, &met_list});
  firstOrder();
  SimplifyRelease({&prepare_space});
}

MeshSimplify::PrepareLayout::PrepareLayout(Long count) {
  auto line = [](Long bytes) { return (bytes + 63) & ~Long(63); };  // each array from a cache line on
  planes = twins = line(count * 3 * Long(sizeof(EdgeEnds)));
  either = twins + line(count * 3 * Long(sizeof(Int)));
  spare = line(count * Long(sizeof(CostSlot)));
  const Long ends[] = {planes + count * Long(sizeof(Vec4)), either + count * 3 * Long(sizeof(Bool)), spare + count * Long(sizeof(CostSlot))};
  total = *std::max_element(ends, ends + 3);
}

// The positions welded into vertex records, each triangle's corners then naming records.
Int MeshSimplify::weld() {
  one_material_set = material_sets.elms() <= 1;
  material_sets.clear();
  Int groups = MatchPositions(Memp<Position>(positions), box, SimplifyWeldEps, match_space);
  vtxs.setNum(groups);
  vtx_pos.setNum(groups);
  Position *pos = positions.data();
  Int n = positions.elms();
  for (Int i = n - 1, next = 0; i >= 0; i--) {
    Position &p = pos[i];
    if (p.rep != i) continue;
    Vertex &v = vtxs[next];
    vtx_pos[next] = p.pos;
    v.adj_start = v.adj_count = 0;
    v.border = false;
    v.quadric = Quadric();
    p.vtx = next++;
  }
  for (Int i = 0; i < n; i++) pos[i].vtx = pos[pos[i].rep].vtx;  // every position its group's vertex
  Triangle *slots = tris.data();
  for (Int o = tris.elms() - 1; o >= 0; o--) {
    Triangle &t = slots[o];
    for (Int k = 2; k >= 0; k--) t.vtx[k] = pos[t.vtx[k]].vtx;
  }
  positions.clear();
  return groups;
}

// Per vertex record its run of triangle corners in adj (with the edge ends beside each entry),
// and per triangle its normal, plane and texture gradients.
void MeshSimplify::adjacency(Int groups) {
  Int count = tris.elms();  // nothing is removed before the sort: positions are slots
  Vertex *vertex = vtxs.data();
  Triangle *slots = tris.data();
  for (Int o = count - 1; o >= 0; o--) {
    Triangle &t = slots[o];
    for (Int k = 2; k >= 0; k--) vertex[t.vtx[k]].adj_count++;
  }
  // Each vertex's run in adj, from the last vertex.
  for (Int i = groups - 1, total = 0; i >= 0; i--) {
    Vertex &v = vertex[i];
    v.adj_start = total;
    total += v.adj_count;
    v.adj_count = 0;
  }
  adj.reserve(count * 6);  // room for the runs the collapses add: seldom grown again
  adj.setNum(count * 3);
  // Beside each adjacency entry, the vertices after and before its corner: the border marking
  // reads no triangle, nor does the search for an earlier triangle along an edge below.
  const PrepareLayout layout(count);
  prepare_space.setNum(Int((layout.total + Long(sizeof(Vec4)) - 1) / Long(sizeof(Vec4))));
  Adjacent *around = adj.data();
  EdgeEnds *ends = prepareAt<EdgeEnds>(0);
  Vec4 *plane_of = prepareAt<Vec4>(layout.planes);
  const Vec *at = vtx_pos.data();
  // Per triangle its normal and plane, and its corners into their vertices' runs: each run
  // lists its triangles from the last slot, in the order their planes are summed below.
  for (Int o = count - 1; o >= 0; o--) {
    Triangle &t = slots[o];
    const Vec &p0 = at[t.vtx[0]];
    t.normal = CrossN(p0 - at[t.vtx[2]], at[t.vtx[1]] - p0);  // GetNormal, inline
    plane_of[o] = Vec4(t.normal.x, t.normal.y, t.normal.z, -Dot(t.normal, p0));
    if (sides.elms()) sides[o].tex_u = sides[o].tex_v = Vec(0, 0, 0);
    if (tex_gradients) setTexGradients(o);
    for (Int k = 2; k >= 0; k--) {
      Vertex &v = vertex[t.vtx[k]];
      Int j = v.adj_start + v.adj_count++;
      around[j] = Adjacent::Of(o, k);
      ends[j] = {t.vtx[k == 2 ? 0 : k + 1], t.vtx[k == 0 ? 2 : k - 1]};
    }
  }
}

void MeshSimplify::quadrics(Int groups) {
  Vertex *vertex = vtxs.data();
  const Adjacent *around = adj.data();
  const Vec4 *plane_of = prepareAt<Vec4>(PrepareLayout(tris.elms()).planes);
  // Per vertex the quadric of its triangles' planes, summed in its run's order, and the list of
  // their distinct planes (at most one per triangle: sized once, from one store).
  for (Int i = groups - 1; i >= 0; i--) {
    Vertex &v = vertex[i];
    const Adjacent *list = around + v.adj_start;
    __m128d sum[5] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
    for (Int e = 0; e < v.adj_count; e++) {
      const Vec4 &plane = plane_of[list[e].tri()];
      const QuadricTerms terms = PlaneTerms(Vec(plane.x, plane.y, plane.z), plane.w);
      for (Int c = 0; c < 5; c++) sum[c] = _mm_add_pd(sum[c], terms.pair[c]);
    }
    AddTerms(v.quadric, {{sum[0], sum[1], sum[2], sum[3], sum[4]}});
    if (mode == SIMPLIFY_QUADRIC_MEAN && v.adj_count) v.quadric /= v.adj_count;
    if (mode == SIMPLIFY_PLANE_MAX) {
      v.planes.reserve(v.adj_count, plane_store);
      v.planes.addDistinct(v.adj_count, [&](Int e) { return plane_of[list[e].tri()]; });
      if (v.planes.elms() > SimplifyPlanes::ShortList) v.planes.sortByDistance();  // as merges take long lists
    }
  }
}

// The border vertices, then each edge's cost and each triangle's cheapest.
void MeshSimplify::edgeCosts() {
  Int count = tris.elms();
  const Vertex *vertex = vtxs.data();
  Triangle *slots = tris.data();
  const Adjacent *around = adj.data();
  const PrepareLayout layout(count);
  const EdgeEnds *ends = prepareAt<EdgeEnds>(0);
  Int *twin = prepareAt<Int>(layout.twins);
  markBorders(ends, twin);
  // Each edge's cost is computed once: a later triangle takes it from an earlier one holding the
  // edge the same way round or, where that cost is surely the same either way, the other way.
  // The first earlier triangle with both ends was found by markBorders (twin) unless the vertex
  // has many triangles (-2); past it, or then, its list is searched.
  Bool *either = prepareAt<Bool>(layout.either);  // per slot and corner
  for (Int o = 0; o < count; o++) {
    Triangle &t = slots[o];
    for (Int k = 2; k >= 0; k--) {
      Int a = t.vtx[k], b = t.vtx[k == 2 ? 0 : k + 1], j = twin[o * 3 + k];
      if (j >= 0) {
        const Adjacent &earlier = around[j];
        Int c = earlier.corner(), prev = c == 0 ? 2 : c - 1;
        if (ends[j].next == b) {  // the earlier triangle's edge from its corner c, a to b
          t.cost[k] = slots[earlier.tri()].cost[c];
          either[o * 3 + k] = either[earlier.tri() * 3 + c];
          continue;
        }
        if (either[earlier.tri() * 3 + prev]) {  // its edge b to a
          t.cost[k] = slots[earlier.tri()].cost[prev];
          either[o * 3 + k] = true;
          continue;
        }
      }
      const Vertex &v = vertex[a];
      const Adjacent *list = around + v.adj_start;
      const EdgeEnds *beside = ends + v.adj_start;
      Int e = j == -1 ? -1 : v.adj_count - 1;
      for (; e >= 0 && list[e].tri() < o; e--) {  // each list runs down the slots
        Int earlier = list[e].tri() * 3, c = list[e].corner();
        if (beside[e].next == b) {
          t.cost[k] = slots[list[e].tri()].cost[c];
          either[o * 3 + k] = either[earlier + c];
          break;
        }
        Int prev = c == 0 ? 2 : c - 1;
        if (beside[e].prev == b && either[earlier + prev]) {
          t.cost[k] = slots[list[e].tri()].cost[prev];
          either[o * 3 + k] = true;
          break;
        }
      }
      if (e < 0 || list[e].tri() >= o) {
        Vec pos;
        t.cost[k] = collapseCost(a, b, pos, nullptr, &either[o * 3 + k]);
      }
    }
    t.min_cost = SmallestCost(t.cost);
  }
}

void MeshSimplify::firstOrder() {
  Int count = tris.elms();
  // Dearest first, equal costs in slot order; the cheapest is taken from the end. Pairs of key
  // and slot are sorted. A NaN, equal to any cost, leaves no such order: the quicksort then
  // orders the pairs as its comparisons of the costs find them.
  CostSlot *by_cost = prepareAt<CostSlot>(0);
  Bool nan = false;
  for (Int o = 0; o < count; o++) {
    by_cost[o] = {~RadixKey(tris[o].min_cost), o};
    nan |= tris[o].min_cost != tris[o].min_cost;
  }
  const CostSlot *first_order = by_cost;
  queued = !nan;  // the keys then run from largest to smallest: the collapses start in the queue
  if (nan) {
    const Triangle *t = tris.data();
    SortTyped(by_cost, count, [t](const CostSlot &a, const CostSlot &b) { return CompareCosts(t[a.slot].min_cost, t[b.slot].min_cost); });
  } else {
    first_order = RadixSort(by_cost, prepareAt<CostSlot>(PrepareLayout(count).spare), count, [](const CostSlot &c) { return c.key; });
  }
  sorted.setNum(count);
  keys.setNum(count);
  for (Int o = 0; o < count; o++) {
    sorted[o] = first_order[o].slot;
    keys[o] = tris[sorted[o]].min_cost;
  }
}

// An edge used by one triangle only makes both its ends border vertices: around each vertex the
// corners of its triangles are counted (the vertex itself and the ends beside each entry), and
// a neighbour met once lies across such an edge. A vertex of at most 8 triangles compares its
// run's ends four at a time instead, and gives each of its corners the entry prepare's search
// for an earlier triangle along the corner's edge would stop at first.
void MeshSimplify::markBorders(const EdgeEnds *ends, Int *twin) {
  // Per vertex, how many of its triangles each neighbour (itself included) is met in; the
  // counts are cleared again through the list of those met, at most three per triangle.
  Int most = 0;
  for (Int i = vtxs.elms() - 1; i >= 0; i--)
    if (vtxs[i].adj_count > most) most = vtxs[i].adj_count;
  met_count.setNumZero(vtxs.elms());
  met_list.setNum(3 * most);
  Int *count = met_count.data(), *met = met_list.data();
  const Adjacent *around = adj.data();
  Vertex *vertex = vtxs.data();
  for (Int i = vtxs.elms() - 1; i >= 0; i--) {
    const Vertex &v = vertex[i];
    const Int d = v.adj_count, run = v.adj_start;
    if (d <= 8) {
      // The run's slots and ends in lanes, built in registers; lanes past the run hold no slot
      // below any and no vertex.
      const Adjacent *entry = around + run;
      const EdgeEnds *beside = ends + run;
      auto gather = [d](auto get, Int from, Int pad) {
        auto at = [&](Int f) { return f < d ? get(f) : pad; };  // f below d read only
        return _mm_set_epi32(at(from + 3), at(from + 2), at(from + 1), at(from));
      };
      auto slot_of = [entry](Int f) { return entry[f].tri(); };
      auto next_of = [beside](Int f) { return beside[f].next; };
      auto prev_of = [beside](Int f) { return beside[f].prev; };
      const __m128i tri_lo = gather(slot_of, 0, INT_MAX), tri_hi = gather(slot_of, 4, INT_MAX), next_lo = gather(next_of, 0, -1),
                    next_hi = gather(next_of, 4, -1), prev_lo = gather(prev_of, 0, -1), prev_hi = gather(prev_of, 4, -1);
      // One bit per lane of two lists of eight, the second's from bit 8.
      auto bits = [](__m128i a_lo, __m128i a_hi, __m128i b_lo, __m128i b_hi) {
        return _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a_lo, a_hi), _mm_packs_epi32(b_lo, b_hi)));
      };
      for (Int e = 0; e < d; e++) {
        const Int next = beside[e].next, prev = beside[e].prev;
        const __m128i n = _mm_set1_epi32(next), p = _mm_set1_epi32(prev), slot = _mm_set1_epi32(entry[e].tri());
        // Where each end of this entry is met: as an entry's next (bits 0-7) or prev (8-15).
        Int n_met = bits(_mm_cmpeq_epi32(next_lo, n), _mm_cmpeq_epi32(next_hi, n), _mm_cmpeq_epi32(prev_lo, n), _mm_cmpeq_epi32(prev_hi, n));
        Int p_met = bits(_mm_cmpeq_epi32(next_lo, p), _mm_cmpeq_epi32(next_hi, p), _mm_cmpeq_epi32(prev_lo, p), _mm_cmpeq_epi32(prev_hi, p));
        Int below = bits(_mm_cmpgt_epi32(slot, tri_lo), _mm_cmpgt_epi32(slot, tri_hi), _mm_cmpgt_epi32(slot, tri_lo), _mm_cmpgt_epi32(slot, tri_hi));
        // The search runs from the run's end (the lowest slot) over the slots below this one
        // and stops at the first entry with this edge's far end after or before the vertex.
        Int stops = n_met & below;
        stops = (stops | stops >> 8) & 0xFF;
        twin[entry[e].tri() * 3 + entry[e].corner()] = (run + 31 - __builtin_clz(UInt(stops) | 1)) | -Int(stops == 0);  // -1: none
        // A neighbour met once (its own place among them) lies across an edge of one triangle.
        if (next != i && !(n_met & (n_met - 1))) vertex[next].border = true;
        if (prev != i && !(p_met & (p_met - 1))) vertex[prev].border = true;
      }
      if (d == 1 && beside[0].next != i && beside[0].prev != i) vertex[i].border = true;
      continue;
    }
    Int n = 0;
    for (Int e = 0; e < d; e++) {
      const EdgeEnds &beside = ends[run + e];
      for (Int w : {i, beside.next, beside.prev})
        if (!count[w]++) met[n++] = w;
      twin[around[run + e].tri() * 3 + around[run + e].corner()] = -2;  // searched by prepare
    }
    for (Int j = 0; j < n; j++) {
      Int w = met[j];
      if (count[w] == 1) vertex[w].border = true;
      count[w] = 0;
    }
  }
}

void MeshSimplify::simplify(const Settings &settings) {
  mode = settings.mode;
  keep_border = settings.keep_border;
  Flt uv = ClampUnit(settings.uv_tolerance);
  max_uv2 = uv * uv;
  max_color = ClampUnit(settings.color_tolerance);
  max_material = ClampUnit(settings.material_tolerance);
  Flt angle = settings.normal_angle >= PI ? PI : settings.normal_angle > 0 ? settings.normal_angle : 0;
  min_normal_cos = Cos(angle);
  border_penalty = settings.border_penalty;
  check = 0;
  if (max_color < SimplifyTestOff) check |= VERTEX_COLOR;
  if (min_normal_cos > -SimplifyTestOff) check |= VERTEX_NORMAL;
  if (max_material < SimplifyTestOff) check |= VERTEX_MATERIAL;
  if (max_uv2 < SimplifyTestOff) check |= VERTEX_UV0 | VERTEX_UV1 | VERTEX_UV2;

  Dbl limit = settings.max_error > 0 ? settings.max_error : 0;
  Int n = tris.elms();  // every triangle added
  // A fraction not above 0 (or NaN) removes nothing; above 1 it removes all, as 1 does.
  const Flt fraction = settings.fraction;
  Int target = fraction > 0 ? n - RoundInt(n * (fraction < 1 ? fraction : 1)) : n;
  if (target < n && target < 0) target = 0;
  if (mode != SIMPLIFY_PLANE_MAX) {
    limit *= limit;
    border_penalty = border_penalty * border_penalty * (border_penalty > 0 ? 1 : border_penalty < 0 ? -1 : 0);
  }

  prepare();
  // The first order (sorted, keys) into the queue or, with a NaN key, into order.
  if (queued)
    queue.set(sorted, keys, tris.elms(), limit);
  else
    order.set(sorted, keys, tris.elms());
  SimplifyRelease({&sorted, &keys});
  if (triangleCount() > target) {
    kept.setNum(vtxs.elms());
    for (Int i = vtxs.elms() - 1; i >= 0; i--) kept[i].mark = -1;
    collapse_mark = 0;
    collapse(limit, target);
  }
  if (queued) settle();
}

void MeshSimplify::collapse(Dbl limit, Int target) {
  for (Int c = triangleCount() - 1; c >= 0; c--) {
    if (c >= triangleCount()) continue;
    cur = c;  // the last entry while the keys are in order
    for (;;) {
      Int slot = queued ? queue.last() : order[c];
      if (slot < 0) return;  // queued: every entry above the limit
      if (queued) prefetchUpcoming();
      Triangle &t = tris[slot];
      if (t.min_cost > limit) return;
      Int k = 0;
      if (t.cost[1] < t.cost[k]) k = 1;
      if (t.cost[2] < t.cost[k]) k = 2;
      if (tryCollapse(t, k)) {
        if (triangleCount() <= target) return;
        break;
      }
      if (t.cost[k] >= RefusedCost) {  // left behind the cursor: the keys out of order
        if (queued) settle();
        break;
      }
      t.cost[k] = RefusedCost;
      if (!requeue(t, slot)) resort(t, cur);
    }
  }
}

// Tests the collapse of edge k of t (its second vertex into its first) and makes it when every
// test passes. The loop's target is checked by the caller; the adjacency run of the kept vertex
// is settled here unless the target is reached.
Bool MeshSimplify::tryCollapse(Triangle &t, Int k) {
  Int a = t.vtx[k], b = t.vtx[(k + 1) % 3];
  if (vtxs[a].border != vtxs[b].border) return false;
  if (keep_border && vtxs[a].border) return false;
  prefetchAround(a);
  prefetchAround(b);
  vtxs[a].planes.prefetch(SimplifyPlaneLead);
  vtxs[b].planes.prefetch(SimplifyPlaneLead);
  Vec pos;
  Flt fraction;
  collapseCost(a, b, pos, &fraction, nullptr, false);  // its cost is t's
  shared.clear();
  pending.clear();
  if (wouldFlip(pos, b, a) || wouldFlip(pos, a, b)) return false;
  // Without corners and with one material set, t itself (alive, holding a and b, collected in
  // shared) is every triangle's partner across the edge: nothing to test.
  if (corners.elms() || !one_material_set)
    if (!keepsAttributes(a, b, pos, fraction, a) || !keepsAttributes(b, a, pos, 1 - fraction, b)) return false;

  for (Int i = shared.elms() - 1; i >= 0; i--) {
    tris[shared[i]].alive = false;
    if (queued)
      queue.remove(shared[i]);
    else
      order.remove(order.position(shared[i]));
  }
  // An edge from a vertex to itself (corners welded together) only drops its triangles: a
  // vertex merged into itself would lose its planes and repeat its adjacency.
  if (a == b) return true;
  prefetchPricing(a, a, b);
  prefetchPricing(b, a, b);
  vtx_pos[a] = pos;
  vtxs[a].merge(vtxs[b]);
  Int start = adj.elms();
  collapse_mark++;
  commitCorners(a, a);
  commitCorners(a, b);
  Int m = adj.elms() - start;
  Vertex &kept = vtxs[a];
  if (m > kept.adj_count) {
    kept.adj_start = start;
  } else {
    for (Int i = 0; i < m; i++) adj[kept.adj_start + i] = adj[start + i];
    adj.setNum(start);
  }
  kept.adj_count = m;
  return true;
}

// On a large mesh the triangles around a collapse lie far apart in memory: their loads are
// started together, while the collapse is priced, instead of one after another in the tests.
void MeshSimplify::prefetchAround(Int x) const {
  const Vertex &v = vtxs.data()[x];
  const Adjacent *run = adj.data() + v.adj_start;
  for (Int e = v.adj_count - 1; e >= 0; e--) {
    _mm_prefetch(reinterpret_cast<const char *>(tris.data() + run[e].tri()), _MM_HINT_T0);
    if (queued) queue.prefetchWhere(run[e].tri());
  }
}

// The next collapse is most likely one of the heap's entries after the last (the one taken
// now), which lie anywhere in a large mesh: the triangles of the nearest entries start loading,
// and the vertex records of the two nearest, whose triangles were started a collapse earlier
// (as entries a level further down).
void MeshSimplify::prefetchUpcoming() const {
  for (Int i = 1; i <= 6; i++) {
    const Int slot = queue.upcoming(i);
    if (slot < 0) return;
    _mm_prefetch(reinterpret_cast<const char *>(tris.data() + slot), _MM_HINT_T0);
    if (i > 2) continue;
    for (Int v : tris.data()[slot].vtx) {
      const char *record = reinterpret_cast<const char *>(vtxs.data() + v);
      _mm_prefetch(record, _MM_HINT_T0);
      _mm_prefetch(record + sizeof(Vertex) - 1, _MM_HINT_T0);
    }
  }
}

// The triangles' records and where their queue entries are, and the neighbours' records, were
// started before the collapse's tests: the queue entries and the neighbours' plane lists, read
// by every pricing of the edge to them, start loading while a's and b's planes merge.
void MeshSimplify::prefetchPricing(Int x, Int a, Int b) const {
  const Vertex &v = vtxs.data()[x];
  const Adjacent *run = adj.data() + v.adj_start;
  const Bool planes = mode == SIMPLIFY_PLANE_MAX;
  for (Int e = v.adj_count - 1; e >= 0; e--) {
    const Triangle &t = tris.data()[run[e].tri()];
    if (!t.alive) continue;
    if (queued) queue.prefetchEntry(run[e].tri());
    if (planes)
      for (Int end : t.vtx)
        if (end != a && end != b) vtxs.data()[end].planes.prefetch(SimplifyPlaneLead);
  }
}

// The triangles of x take vertex a at their corner of x and are priced again. The edge facing
// that corner joins two vertices the collapse left alone, so its cost stands unless it was
// refused (a refusal lasts until the triangle changes); an edge at a is priced once for the two
// triangles along it.
void MeshSimplify::commitCorners(Int a, Int x) {
  Int run_start = vtxs[x].adj_start;
  for (Int e = vtxs[x].adj_count - 1; e >= 0; e--) {
    Adjacent entry = adj[run_start + e];
    Triangle &t = tris[entry.tri()];
    if (!t.alive) continue;
    Int c = entry.corner(), next = c == 2 ? 0 : c + 1, prev = c == 0 ? 2 : c - 1;
    t.vtx[c] = a;
    if (corners.elms()) corners[entry.tri()].corner[c] = pending[pending_at[entry.tri()]];
    if (tex_gradients) setTexGradients(entry.tri());
    t.cost[c] = keptEdgeCost(a, t.vtx[next], true);
    if (t.cost[next] >= RefusedCost) t.cost[next] = collapseCost(t.vtx[next], t.vtx[prev]);
    t.cost[prev] = keptEdgeCost(a, t.vtx[prev], false);
    // In the queue a triangle whose cheapest cost stands keeps its place.
    if (!queued || SmallestCost(t.cost) != t.min_cost)
      if (!requeue(t, entry.tri())) resort(t, order.position(entry.tri()));
    adj.add(entry);
  }
}

Bool MeshSimplify::requeue(Triangle &t, Int slot) {
  if (!queued) return false;
  Dbl cost = SmallestCost(t.cost);
  if (cost != cost || !queue.placeable()) {
    settle();
    return false;
  }
  t.min_cost = cost;
  queue.place(slot, cost);
  return true;
}

void MeshSimplify::settle() {
  queue.settle(order);
  queued = false;
}

// Re-places t (at order position i) after its costs changed, among the positions before cur
// that are still sorted: by binary search, t keeping its side of equal costs.
void MeshSimplify::resort(Triangle &t, Int i) {
  Dbl cost = t.min_cost = SmallestCost(t.cost);
  order.setKey(i, cost);
  Int n = cur < triangleCount() ? cur : triangleCount();
  Int lo = 0, hi = n - 1;
  if (i >= 1 && i - 1 < n && order.key(i - 1) >= cost) lo = i;
  if (i + 1 < n && cost >= order.key(i + 1)) hi = i;
  if (lo >= hi) return;
  while (lo <= hi) {
    Int mid = (lo + hi) / 2;
    if (mid == i) {
      if (mid + 1 <= hi) {
        mid++;
      } else {
        mid--;
        if (mid < lo) return;
      }
    }
    Dbl m = order.key(mid);
    if (cost > m)
      hi = mid - 1;
    else if (cost < m)
      lo = mid + 1;
    else if (i > mid)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  order.move(i, i < lo ? hi : lo);
}
}  // namespace XN
