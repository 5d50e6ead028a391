// MeshBase::setDuplicates and setDuplicatesXY: the duplicate map, found through a cell grid of
// about one vertex per cell so every vertex is compared only with its neighbourhood.
#include "geometry/CellGrid3D.h"
#include "memory/GroupIndex.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshVertexMatch.h"

namespace XN {
namespace {
// Fills m.duplicate (present, one entry per vertex) visiting the cells x fastest, then y, then
// z; a vertex looks at the earlier vertices of its own cell and at every vertex of the
// neighbour cells visited before, last listed first, own cell last.
void FindDuplicates(MeshBase &m, const CellGrid3D &grid, const VertexMatch &equal) {
  Int n = m.vertexCount, *dup = m.duplicate;
  GroupIndex lists;
  lists.create(grid.total(), n);
  for (Int i = 0; i < n; i++) {
    Int cell = grid.number(grid.cellOf(m.position[i]));
    lists.group_of_elm[i] = cell;
    lists.group[cell].elms++;
  }
  lists.set();
  auto try_cell = [&](Int v, const IndexGroup &g, Int before) {
    for (Int k = before - 1; k >= 0; k--)
      if (Int c = g.elm[k]; dup[c] == c && equal(v, c)) {
        dup[v] = c;
        return true;
      }
    return false;
  };
  const VecI &cells = grid.cells;
  for (Int z = 0; z < cells.z; z++)
    for (Int y = 0; y < cells.y; y++)
      for (Int x = 0; x < cells.x; x++) {
        VecI near[13];
        Int nears = 0;
        auto row = [&](Int ny, Int nz) {
          for (Int nx = x + 1; nx >= x - 1; nx--)
            if (nx >= 0 && nx < cells.x) near[nears++] = VecI(nx, ny, nz);
        };
        if (x > 0) near[nears++] = VecI(x - 1, y, z);
        if (y > 0) row(y - 1, z);
        if (z > 0) {
          if (y < cells.y - 1) row(y + 1, z - 1);
          row(y, z - 1);
          if (y > 0) row(y - 1, z - 1);
        }
        const IndexGroup &own = lists.group[grid.number(VecI(x, y, z))];
        for (Int k = 0; k < own.elms; k++) {
          Int v = own.elm[k];
          dup[v] = v;
          Bool found = false;
          for (Int c = nears - 1; c >= 0 && !found; c--) {
            const IndexGroup &g = lists.group[grid.number(near[c])];
            found = try_cell(v, g, g.elms);
          }
          if (!found) try_cell(v, own, k);
        }
      }
}

MeshBase &BuildDuplicates(MeshBase &m, UInt flag, Flt pos_eps, Flt nrm_cos, Bool flat, Bool material_overlap) {
  m.include(VERTEX_DUPLICATE);
  if (!m.duplicate) return m;
  if (!(pos_eps >= 0) || !m.position) {
    for (Int i = 0; i < m.vertexCount; i++) m.duplicate[i] = i;
    return m;
  }
  Box box;
  m.getBox(box);
  // The flat form flattens the box: the grid then divides x and y alone (or the longer of them
  // alone when it is 25 times the other), all in one layer.
  if (flat) box.min.z = box.max.z = 0;
  CellGrid3D grid(box, m.vertexCount);
  FindDuplicates(m, grid, VertexMatch(m, flag, pos_eps, nrm_cos, flat, material_overlap));
  return m;
}
}  // namespace

MeshBase &MeshBase::setDuplicates(UInt flag, Flt pos_eps, Flt nrm_cos, Bool material_overlap) {
  return BuildDuplicates(*this, flag, pos_eps, nrm_cos, false, material_overlap);
}
MeshBase &MeshBase::setDuplicatesXY(UInt flag, Flt pos_eps, Flt nrm_cos) { return BuildDuplicates(*this, flag, pos_eps, nrm_cos, true, false); }
}  // namespace XN
