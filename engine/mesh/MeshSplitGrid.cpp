// MeshBase::splitGrid: one piece per grid cell, elements placed by their centres and listed by
// cell with a counting sort, each piece taking exactly the vertices its elements use.
#include <algorithm>

#include "geometry/CellGrid3D.h"
#include "memory/GroupIndex.h"
#include "memory/Memory.h"
#include "memory/Memt.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
constexpr UInt GridPieceFaceArrays = 0x71C7000;  // normals, flags and ids of edges, triangles and quads
constexpr UInt GridPieceVertexArrays = 0xF80001FF;

// Lists the elements of one kind by the cell of their centre.
void ListByCell(GroupIndex &list, const CellGrid3D &grid, const Vec *position, const Int *corners, Int per_element, Int count) {
  list.create(grid.total(), count);
  for (Int e = 0; e < count; e++) {
    const Int *c = corners + Long(e) * per_element;
    Vec centre;
    if (per_element == 2)
      centre = (position[c[0]] + position[c[1]]) * 0.5f;
    else if (per_element == 3)
      centre = (position[c[2]] + (position[c[1]] + position[c[0]])) * 0.33333334f;
    else
      centre = (position[c[3]] + (position[c[2]] + (position[c[1]] + position[c[0]]))) * 0.25f;
    Int cell = grid.number(grid.cellOf(centre));
    list.group_of_elm[e] = cell;
    list.group[cell].elms++;
  }
  list.set();
}

// The listed elements of one group of src, in list order, into every array dest has.
void CopyListed(MeshBase &dest, const MeshBase &src, MeshElementGroup group, const Int *list, Int count) {
  for (const MeshArray &a : MeshArrays) {
    if (a.group != group) continue;
    Byte *to = static_cast<Byte *>(a.in(dest));
    const Byte *from = static_cast<const Byte *>(a.in(src));
    if (!to || !from) continue;
    for (Int i = 0; i < count; i++) Copy(to + Long(i) * a.elm_size, from + Long(list[i]) * a.elm_size, a.elm_size);
  }
}
}  // namespace

const MeshBase &MeshBase::splitGrid(Memp<MeshBase> pieces, const CellGrid3D &grid, UInt flag) const {
  pieces.clear();
  // Elements with a corner outside the vertices cannot be placed; such a record has nothing
  // to split.
  Int per_kind[3] = {2, 3, 4}, counts[3] = {edgeCount, triCount, quadCount};
  const Int *corners[3] = {reinterpret_cast<const Int *>(edgeVertices), reinterpret_cast<const Int *>(triVertices),
                           reinterpret_cast<const Int *>(quadVertices)};
  for (Int k = 0; k < 3; k++)
    for (Long i = 0; i < Long(counts[k]) * per_kind[k]; i++)
      if (UInt(corners[k][i]) >= UInt(vertexCount)) return *this;
  if (!position || (!edgeCount && !triCount && !quadCount)) return *this;

  GroupIndex lists[3];
  for (Int k = 0; k < 3; k++) ListByCell(lists[k], grid, position, corners[k], per_kind[k], counts[k]);
  Memt<Int> remap, used;
  remap.setNum(vertexCount);
  for (Int v = 0; v < vertexCount; v++) remap[v] = -1;
  const MeshElementGroup groups[3] = {MeshElementGroup::EDGE, MeshElementGroup::TRI, MeshElementGroup::QUAD};
  UInt face_arrays = flag & this->flag() & GridPieceFaceArrays;
  for (Int cell = 0; cell < grid.total(); cell++) {
    const IndexGroup *g[3] = {&lists[0].group[cell], &lists[1].group[cell], &lists[2].group[cell]};
    if (!g[0]->elms && !g[1]->elms && !g[2]->elms) continue;
    MeshBase &piece = pieces.New();
    piece.create(0, g[0]->elms, g[1]->elms, g[2]->elms, face_arrays);
    used.clear();
    for (Int k = 0; k < 3; k++) {
      CopyListed(piece, *this, groups[k], g[k]->elm, g[k]->elms);
      for (Int i = 0; i < g[k]->elms; i++)
        for (Int c = 0; c < per_kind[k]; c++)
          if (Int v = corners[k][Long(g[k]->elm[i]) * per_kind[k] + c]; remap[v] < 0) {
            remap[v] = 0;
            used.New() = v;
          }
    }
    std::sort(used.begin(), used.end());
    for (Int i = 0; i < used.elms(); i++) remap[used[i]] = i;
    Int *piece_corners[3] = {reinterpret_cast<Int *>(piece.edgeVertices), reinterpret_cast<Int *>(piece.triVertices),
                             reinterpret_cast<Int *>(piece.quadVertices)};
    for (Int k = 0; k < 3; k++)
      for (Long i = 0; i < Long(g[k]->elms) * per_kind[k]; i++) piece_corners[k][i] = remap[piece_corners[k][i]];
    piece.vertexCount = used.elms();
    piece.include(flag & this->flag() & GridPieceVertexArrays);
    CopyListed(piece, *this, MeshElementGroup::VERTEX, used.data(), used.elms());
    for (Int i = 0; i < used.elms(); i++) remap[used[i]] = -1;
  }
  return *this;
}

const MeshBase &MeshBase::splitGrid(Memp<MeshBase> pieces, const VecI &cells, UInt flag) const {
  Box box;
  getBox(box);
  CellGrid3D grid;
  grid.set(box, cells);
  return splitGrid(pieces, grid, flag);
}
}  // namespace XN
