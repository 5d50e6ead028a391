// MeshBase from the parts of a mesh and back: a part's geometry (or its buffers read back), the
// merge of a level's parts with or without part ids, and a record split by id into parts.
#include <memory>

#include "memory/Memt.h"
#include "mesh/Mesh.h"
#include "mesh/MeshBase.h"

namespace XN {
namespace {
Bool HasAny(const MeshBase &m) { return m.vertexCount || m.edgeCount || m.triCount || m.quadCount; }
using PartList = Memt<const MeshBase *, 1024>;
}  // namespace

// The part's own geometry wins over its buffers; with neither, this mesh is emptied.
MeshBase &MeshBase::create(const MeshPart &part, UInt flag_and) {
  if (HasAny(part.base)) return create(part.base, flag_and);
  if (!part.hasRender()) return del();
  return create(part.render, flag_and);
}

// flag_and already filters the temporary, so the merge takes all its arrays.
MeshBase &MeshBase::add(const MeshPart &part, UInt flag_and) {
  MeshBase temp(part, flag_and);
  if (HasAny(temp)) add(temp, 0xFFFFFFFF);
  return *this;
}

MeshBase &MeshBase::createAllParts(const MeshLod &lod, UInt flag_and, Bool set_ids) {
  Int n = lod.partCount();
  // Parts that hold only buffers are read back into temporaries first.
  std::unique_ptr<MeshBase[]> temps(new MeshBase[size_t(n)]);
  // An entry points either into the level or into temps, so both must live until the merge below.
  // A part with nothing in it still takes its place, which keeps list index and part index equal.
  PartList list;
  list.setNum(n);
  for (Int i = n - 1; i >= 0; i--) {
    const MeshPart &part = lod.parts[size_t(i)];
    if (HasAny(part.base) || !part.hasRender()) list[i] = &part.base;
    else list[i] = &temps[size_t(i)].create(part.render, flag_and);
  }
  create(list.data(), n, flag_and, set_ids);
  return *this;
}

MeshBase &MeshBase::create(const MeshLod &lod, UInt flag_and, Bool set_part_ids) {
  Bool hidden = false;
  for (const MeshPart &part : lod.parts) hidden |= (part.flag & PART_HIDDEN) != 0;
  if (!hidden) return createAllParts(lod, flag_and, set_part_ids);

  Int n = lod.partCount();
  std::unique_ptr<MeshBase[]> temps(new MeshBase[size_t(n)]);
  PartList list;
  for (Int i = n - 1; i >= 0; i--) {
    const MeshPart &part = lod.parts[size_t(i)];
    if (part.flag & PART_HIDDEN) continue;
    MeshBase &temp = temps[size_t(list.elms())].create(part, flag_and);
    // Skipping hidden parts makes list positions differ from part numbers, so ids are written here
    // from i. With part 1 of three hidden, the list holds part 2, then part 0, and their faces get
    // ids 2 and 0.
    if (set_part_ids) {
      temp.include(TRI_ID | QUAD_ID);
      for (Int t = 0; t < temp.triCount; t++) temp.triId[t] = i;
      for (Int q = 0; q < temp.quadCount; q++) temp.quadId[q] = i;
    }
    list.New() = &temp;
  }
  // flag_and was applied to each temporary; a second filter could drop the ids just written.
  create(list.data(), list.elms(), 0xFFFFFFFF, false);
  return *this;
}

// Elements whose kind has no id array get an empty mask, not one filled with false.
MeshBase &MeshBase::copyId(MeshBase &dest, Int id, UInt flag_and) const {
  Memt<Bool> edge_is, tri_is, quad_is;
  edge_is.setNum(edgeId ? edgeCount : 0);
  tri_is.setNum(triId ? triCount : 0);
  quad_is.setNum(quadId ? quadCount : 0);
  for (Int i = 0; i < edge_is.elms(); i++) edge_is[i] = edgeId[i] == id;
  for (Int i = 0; i < tri_is.elms(); i++) tri_is[i] = triId[i] == id;
  for (Int i = 0; i < quad_is.elms(); i++) quad_is[i] = quadId[i] == id;
  return copyFace(dest, edge_is, tri_is, quad_is, flag_and);
}

// Parts are numbered by id, gaps included: ids 0 and 2 give three parts, with no id matching part
// 1. Negative ids match no part. The box is set last, once the parts have their geometry.
void MeshBase::copyToMesh(Mesh &mesh, UInt flag_and) const {
  mesh.del();
  Int n = maxId() + 1;
  mesh.MeshLod::create(n);
  for (Int k = n - 1; k >= 0; k--) copyId(mesh.parts[size_t(k)].base, k, flag_and);
  mesh.setBox();
}
}  // namespace XN
