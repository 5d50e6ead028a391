// MeshBase::setDuplicates and setDuplicatesXY: the duplicate map, found through a cell grid of
// about one vertex per cell so every vertex is compared only with its neighbourhood.
#include <algorithm>
#include <cmath>

#include "geometry/CellGrid3D.h"
#include "mesh/CellAlone.h"
#include "memory/Memc.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshVertexMatch.h"

namespace XN {
namespace {
// Fills run.dup (one entry per vertex searched) visiting the cells x fastest, then y, then
// z; a vertex looks at the earlier vertices of its own cell and at every vertex of the
// neighbour cells visited before, last listed first, own cell last. The vertices are listed by
// cell with a counting sort (in index order within a cell), their positions copied beside them,
// so a cell's candidates are one run of memory and most are turned down by position before the
// full test. A neighbour cell is searched only when the vertex's reach (its position +- pos_eps,
// widened past rounding) touches it: the cell of a point grows with each coordinate, so a
// neighbour outside the cells of the reach's ends holds no vertex near enough.
//
// With copy_of, a copy v of an earlier vertex p (same position, so the same cell, listed
// before it) finds what that search would: the neighbour cells answer it as they answered p
// (they are done), so when p's match came from them it is v's too; otherwise v looks at the
// entries from p up to itself, and failing those the entries before p, which gave p its match
// (p not a representative) or nothing (p one).
//
// With vertex_of, the vertices searched are n stand-ins, stand-in i holding the mesh's vertex
// vertex_of[i]: the map is the one of a mesh made of them, which is never built.
struct DuplicateRun {
  Int n;
  Int *dup;              // n entries written
  const Int *vertex_of;  // per vertex searched the mesh's vertex it holds; null: itself
  const Int *copy_of;    // per vertex searched an earlier exact copy or -1; null: none known
  Int grid_points = 0;   // the points the grid is made for; 0: n
};

void FindDuplicates(const MeshBase &m, const DuplicateRun &run, const CellGrid3D &grid, const VertexMatch &equal) {
  const Int n = run.n, *copy_of = run.copy_of, *vertex_of = run.vertex_of, cells_total = grid.total();
  Int *dup = run.dup;
  const Vec *position = m.position;
  auto held = [vertex_of](Int i) { return vertex_of ? vertex_of[i] : i; };
  // The lists are used through plain pointers: their elements' size is then known here.
  Memc<Int> ends, listed_list;
  Memc<Vec> at_list;
  Int *cell_of = dup;  // the map holds each vertex's cell until the walk writes its entry
  ends.setNumZero(cells_total);  // counts, then each cell's end in the list
  listed_list.setNum(n);
  at_list.setNum(n);
  Int *end = ends.data(), *listed = listed_list.data();
  Vec *at = at_list.data();
  for (Int i = 0; i < n; i++) {
    Int p = copy_of ? copy_of[i] : -1;  // a copy stands in its original's cell
    end[cell_of[i] = p >= 0 ? cell_of[p] : grid.number(grid.cellOf(position[held(i)]))]++;
  }
  for (Int c = 0, sum = 0; c < cells_total; c++) sum = end[c] += sum;
  for (Int i = n - 1; i >= 0; i--) {  // from the last, each cell filled from its end
    Int k = --end[cell_of[i]];
    listed[k] = i;
    at[k] = position[held(i)];
  }
  for (Int c = 0; c < cells_total; c++) end[c] = c + 1 < cells_total ? end[c + 1] : n;  // starts become ends
  auto begin_of = [&](Int c) { return c ? end[c - 1] : 0; };

  Flt eps = equal.pos_eps;
  Bool flat = equal.flat, positions_only = !equal.flag && !equal.overlap;
  const CellAlone alone(grid, eps, flat);
  Memc<Bool> rep_list;  // per list entry: its vertex is a representative (set when it is visited)
  rep_list.setNumZero(n);
  Bool *rep_at = rep_list.data();
  Memc<Bool> near_list;  // per list entry: its match was found in a neighbour cell (with copy_of)
  Memc<Int> entry_list;  // per vertex its list entry (with copy_of)
  Bool *near_found = nullptr;
  Int *entry_of = nullptr;
  if (copy_of) {
    near_list.setNumZero(n);
    entry_list.setNum(n);
    near_found = near_list.data();
    entry_of = entry_list.data();
    for (Int k = 0; k < n; k++) entry_of[listed[k]] = k;
  }
  // Looks at list entries [from, to) from the last for a representative equal to v. The position
  // test here is the full test's own (a NaN fails it); the rest of the full test only when
  // other components are compared.
  auto try_run = [&](Int v, const Vec &p, Int from, Int to) {
    for (Int k = to - 1; k >= from; k--) {
      if (!rep_at[k]) continue;
      if (!(std::fabs(at[k].x - p.x) <= eps && std::fabs(at[k].y - p.y) <= eps && (flat || std::fabs(at[k].z - p.z) <= eps))) continue;
      if (Int c = listed[k]; positions_only || equal.valuesMatch(held(v), held(c))) {
        dup[v] = c;
        return true;
      }
    }
    return false;
  };
  const VecI &cells = grid.cells;
  for (Int z = 0; z < cells.z; z++)
    for (Int y = 0; y < cells.y; y++)
      for (Int x = 0; x < cells.x; x++) {
        Int own = grid.number(VecI(x, y, z)), own_begin = begin_of(own), own_end = end[own];
        if (own_begin == own_end) continue;
        Int near[13], nears = -1;  // listed when a vertex of the cell first searches them
        VecI step[13];  // each near cell's offset from this one
        auto add = [&](Int nx, Int ny, Int nz) {  // empty cells left out
          if (!(nx >= 0 && nx < cells.x && ny >= 0 && ny < cells.y && nz >= 0 && nz < cells.z)) return;
          Int c = grid.number(VecI(nx, ny, nz));
          if (begin_of(c) == end[c]) return;
          step[nears] = VecI(nx - x, ny - y, nz - z);
          near[nears++] = c;
        };
        auto row = [&](Int ny, Int nz) {
          for (Int nx = x + 1; nx >= x - 1; nx--) add(nx, ny, nz);
        };
        auto list_near = [&] {
          nears = 0;
          add(x - 1, y, z);
          row(y - 1, z);
          row(y + 1, z - 1);
          row(y, z - 1);
          row(y - 1, z - 1);
        };
        const VecI cell(x, y, z);
        Bool own_only = true;
        const Vec *tested = nullptr;  // the place own_only was found for
        for (Int k = own_begin; k < own_end; k++) {
          Int v = listed[k];
          dup[v] = v;
          Bool found = false;
          if (Int p = copy_of ? copy_of[v] : -1; p >= 0) {
            Int at_p = entry_of[p];
            if (near_found[at_p] || (!try_run(v, at[k], at_p, k) && !rep_at[at_p])) dup[v] = dup[p];
            near_found[k] = near_found[at_p];
            rep_at[k] = dup[v] == v;
            continue;
          }
          // A reach inside the own cell touches no neighbour: they are not even listed. An entry
          // at the very place of the last one tested has the same reach.
          if (!tested || !(at[k] == *tested)) {
            own_only = alone(cell, at[k]);
            tested = &at[k];
          }
          if (!own_only) {
            VecI lo, hi;
            grid.reach(at[k], eps, flat, lo, hi);
            lo -= cell;
            hi -= cell;
            if (nears < 0) list_near();
            for (Int c = nears - 1; c >= 0 && !found; c--)
              if (step[c].x >= lo.x && step[c].x <= hi.x && step[c].y >= lo.y && step[c].y <= hi.y && step[c].z >= lo.z && step[c].z <= hi.z)
                found = try_run(v, at[k], begin_of(near[c]), end[near[c]]);
            if (copy_of) near_found[k] = found;
          }
          if (!found) found = try_run(v, at[k], own_begin, k);
          rep_at[k] = !found;
        }
      }
}

// The map of run over m's positions (every vertex of m held by one searched at least, so their
// box is m's).
void BuildDuplicates(const MeshBase &m, const DuplicateRun &run, UInt flag, Flt pos_eps, Flt nrm_cos, Bool flat, Bool material_overlap) {
  if (!(pos_eps >= 0) || !m.position) {
    for (Int i = 0; i < run.n; i++) run.dup[i] = i;
    return;
  }
  Box box;
  m.getBox(box);
  // The flat form flattens the box: the grid then divides x and y alone (or the longer of them
  // alone when it is 25 times the other), all in one layer.
  if (flat) box.min.z = box.max.z = 0;
  CellGrid3D grid(box, run.grid_points ? run.grid_points : run.n);
  FindDuplicates(m, run, grid, VertexMatch(m, flag, pos_eps, nrm_cos, flat, material_overlap));
}

MeshBase &BuildOwnDuplicates(MeshBase &m, UInt flag, Flt pos_eps, Flt nrm_cos, Bool flat, Bool material_overlap, const Int *copy_of = nullptr) {
  m.include(VERTEX_DUPLICATE);
  if (m.duplicate) BuildDuplicates(m, {m.vertexCount, m.duplicate, nullptr, copy_of}, flag, pos_eps, nrm_cos, flat, material_overlap);
  return m;
}
}  // namespace

MeshBase &MeshBase::setDuplicates(UInt flag, Flt pos_eps, Flt nrm_cos, Bool material_overlap) {
  return BuildOwnDuplicates(*this, flag, pos_eps, nrm_cos, false, material_overlap);
}
MeshBase &MeshBase::setDuplicatesXY(UInt flag, Flt pos_eps, Flt nrm_cos) { return BuildOwnDuplicates(*this, flag, pos_eps, nrm_cos, true, false); }
MeshBase &MeshBase::setDuplicatesCopies(const Int *copy_of, UInt flag, Flt pos_eps, Flt nrm_cos) {
  return BuildOwnDuplicates(*this, flag, pos_eps, nrm_cos, false, false, copy_of);
}
void MeshBase::duplicatesOf(const Int *vertex_of, const Int *copy_of, Int count, Int *dup, UInt flag, Flt pos_eps, Flt nrm_cos,
                            Int grid_points) const {
  BuildDuplicates(*this, {count, dup, vertex_of, copy_of, grid_points}, flag, pos_eps, nrm_cos, false, false);
}
}  // namespace XN
