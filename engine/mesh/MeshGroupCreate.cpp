// Building and editing a mesh group: copies, grid cuts of a level of detail, the group box,
// removing and joining meshes, transforms, simplification and welding across the meshes.
#include <algorithm>
#include <utility>
#include <vector>

#include "geometry/CellGrid3D.h"
#include "memory/Memc.h"
#include "memory/Memory.h"
#include "mesh/MeshGroup.h"
#include "mesh/WeldAcrossParts.h"

namespace XN {
MeshGroup &MeshGroup::create(const MeshGroup &src, UInt flag_and) {
  // With the group as its own source there is nothing to copy, so the meshes are reduced in place
  // and the box stays as it is.
  if (&src == this) {
    for (Int i = meshCount() - 1; i >= 0; i--) meshes[size_t(i)].keep(flag_and);
    return *this;
  }
  std::vector<Mesh> copies(src.meshes.size());
  for (size_t i = 0; i < copies.size(); i++) copies[i].create(src.meshes[i], flag_and);
  // The old meshes are replaced only once every copy exists.
  meshes = std::move(copies);
  box = src.box;
  return *this;
}

// Splits every part of the level along the grid and gathers the pieces of one cell into one mesh.
// Meshes come out by ascending cell index, and a cell without pieces gets no mesh. The group is
// replaced only at the end, so src may be one of its own meshes.
MeshGroup &MeshGroup::create(const MeshLod &src, const CellGrid3D &grid) {
  std::vector<MeshPart> cut;
  Memc<MeshBase> pieces;
  for (const MeshPart &part : src.parts) {
    part.base.splitGrid(pieces, grid, 0xFFFFFFFF);
    for (MeshBase &piece : pieces) {
      MeshPart &p = cut.emplace_back();
      p.copyParams(part, false);
      // The swap hands over the piece's geometry without copying it.
      Swap(p.base, piece);
    }
  }
  // Each part's cell by the centre of its positions' box; the parts by cell, in cut order.
  struct Placed {
    Int cell, part;
  };
  std::vector<Placed> placed(cut.size());
  for (size_t i = 0; i < cut.size(); i++) {
    Box b;
    cut[i].base.getBox(b);
    VecI c = grid.cellOf((b.min + b.max) * 0.5f);
    // Cell index with x running fastest, then y, then z: in a grid of 4 x 3 x 2, cell (1, 2, 1)
    // gives (1 * 3 + 2) * 4 + 1 = 21.
    placed[i] = {(c.z * grid.cells.y + c.y) * grid.cells.x + c.x, Int(i)};
  }
  // Equal cells must end up side by side for the run scan below; stability keeps their pieces in
  // cut order.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) { return a.cell < b.cell; });

  std::vector<Mesh> built;
  for (size_t i = 0; i < placed.size();) {
    // Parts i up to end share a cell: sorted cells 2, 2, 5 give the runs 0..2 and 2..3, hence two
    // meshes.
    size_t end = i;
    while (end < placed.size() && placed[end].cell == placed[i].cell) end++;
    Mesh &m = built.emplace_back();
    m.create(Int(end - i));
    for (size_t k = i; k < end; k++) m.parts[k - i] = std::move(cut[size_t(placed[k].part)]);
    i = end;
  }
  meshes = std::move(built);
  // The new meshes were only given parts, so their own boxes have to be set before the group's box
  // can be joined from them.
  setBox(true);
  return *this;
}

MeshGroup &MeshGroup::create(const Mesh &src, const VecI &cells) {
  CellGrid3D grid;
  // The grid spans the stored box of src, which must therefore be up to date.
  grid.set(src.box, cells);
  return create(static_cast<const MeshLod &>(src), grid);
}

Bool MeshGroup::setBox(Bool set_meshes) {
  Bool any = false;
  for (Mesh &m : meshes) {
    if (set_meshes) m.setBox();
    // A mesh without vertices has no extent and must not stretch the group box.
    if (!m.vtxs()) continue;
    if (any)
      box.include(m.box);
    else
      box = m.box, any = true;
  }
  if (!any) box = Box(Vec(0, 0, 0), Vec(0, 0, 0));
  return any;
}

MeshGroup &MeshGroup::remove(Int i, Bool set_box) {
  // The unsigned comparison also turns away negative indices.
  if (UInt(i) >= UInt(meshCount())) return *this;
  meshes.erase(meshes.begin() + i);
  if (set_box) setBox(false);
  return *this;
}

MeshGroup &MeshGroup::join(Int i, Int j) {
  if (i == j || UInt(i) >= UInt(meshCount()) || UInt(j) >= UInt(meshCount())) return *this;
  // With i the lower index, erasing j cannot shift the joined mesh: join(5, 2) adds mesh 5 to mesh
  // 2 and erases 5.
  if (i > j) std::swap(i, j);
  meshes[size_t(i)].add(meshes[size_t(j)]);
  meshes.erase(meshes.begin() + j);
  return *this;
}

MeshGroup &MeshGroup::move(const Vec &move) {
  box.min += move, box.max += move;
  for (Int i = meshCount() - 1; i >= 0; i--) meshes[size_t(i)].move(move);
  return *this;
}
MeshGroup &MeshGroup::scale(const Vec &scale) {
  box.min *= scale, box.max *= scale;
  for (Int i = meshCount() - 1; i >= 0; i--) meshes[size_t(i)].scale(scale);
  return *this;
}
MeshGroup &MeshGroup::scaleMove(const Vec &scale, const Vec &move) {
  // Scale comes before move: a coordinate of 2 with scale 3 and move 1 becomes 7.
  box.min = box.min * scale + move, box.max = box.max * scale + move;
  for (Int i = meshCount() - 1; i >= 0; i--) meshes[size_t(i)].scaleMove(scale, move);
  return *this;
}

MeshGroup &MeshGroup::simplify(Flt fraction, Flt max_error, Flt uv_tolerance, Flt color_tolerance, Flt material_tolerance, Flt normal_angle,
                               Bool keep_border, Flt border_penalty, SIMPLIFY_MODE mode, MeshGroup *dest) {
  MeshGroup &out = dest ? *dest : *this;
  if (&out != this) {
    out.box = box;
    // Each mesh writes its result to the same index in the destination, so the slots must exist
    // before the loop.
    out.meshes.resize(meshes.size());
  }
  for (Int i = meshCount() - 1; i >= 0; i--)
    meshes[size_t(i)].simplify(fraction, max_error, uv_tolerance, color_tolerance, material_tolerance, normal_angle, keep_border, border_penalty,
                               mode, &out.meshes[size_t(i)]);
  return out;
}

MeshGroup &MeshGroup::weldVtxValues(UInt flag, Flt pos_eps, Flt, Bool remove_degenerate_faces) {
  Memc<MeshBase *> bases;  // meshes from the last, each one's parts from the last
  UInt present = 0;
  for (Int m = meshCount() - 1; m >= 0; m--)
    for (Int p = meshes[size_t(m)].partCount() - 1; p >= 0; p--) {
      MeshBase &b = meshes[size_t(m)].parts[size_t(p)].base;
      bases.New() = &b;
      present |= b.flag();
    }
  // Only values that at least one part has are welded.
  flag &= present & ~UInt(VERTEX_SIZE);
  WeldValuesAcross(bases.data(), bases.elms(), box, flag, pos_eps);
  // Welding positions can make corners of a face coincide; welding other values cannot, so the
  // clean-up is skipped for them.
  if ((flag & VERTEX_POSITION) && remove_degenerate_faces) removeDegenerateFaces();
  return *this;
}
}  // namespace XN
