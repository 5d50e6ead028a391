// Splitting a part of a level: selected edges and faces, everything touching selected vertices,
// or the faces using one bone move into a new part inserted right after it. Selections of
// nothing, or of a whole group, split nothing.
#include "animation/Skeleton.h"
#include "memory/Memc.h"
#include "memory/Memory.h"
#include "mesh/MeshLod.h"

namespace XN {
namespace {
// The selected entries among the first count (a selection may be shorter or longer).
Int SelectedCount(const Memp<Bool> &is, Int count) {
  Int n = 0, end = is.elms() < count ? is.elms() : count;
  for (Int i = 0; i < end; i++) n += *is[i];
  return n;
}
Bool NoneOrWhole(const Memp<Bool> &is, Int count) {
  Int n = SelectedCount(is, count);
  return n == 0 || n == count;
}
// A selection of size entries set at the listed indices below size.
void ListToSelection(const Memp<Int> &list, Int size, Memc<Bool> &is) {
  is.setNumZero(size > 0 ? size : 0);
  for (Int i = 0; i < list.elms(); i++)
    if (UInt(*list[i]) < UInt(size)) is[*list[i]] = true;
}

// The new part after part, taking part's settings without techniques.
MeshPart &NewPartAfter(MeshLod &lod, Int part) {
  MeshPart &added = lod.NewAt(part + 1);
  added.copyParams(lod.parts[size_t(part)], false);
  return added;
}
}  // namespace

MeshPart *MeshLod::splitFaces(Int part, const Memp<Bool> &edge_is, const Memp<Bool> &tri_is, const Memp<Bool> &quad_is) {
  if (UInt(part) >= UInt(partCount())) return nullptr;
  const MeshBase &src = parts[size_t(part)].base;
  if (NoneOrWhole(edge_is, src.edgeCount) && NoneOrWhole(tri_is, src.triCount) && NoneOrWhole(quad_is, src.quadCount)) return nullptr;
  MeshPart &added = NewPartAfter(*this, part);
  parts[size_t(part)].base.splitFaces(added.base, edge_is, tri_is, quad_is, 0xFFFFFFFF);
  return &added;
}

MeshPart *MeshLod::splitFaces(Int part, const Memp<Int> &edges, const Memp<Int> &tris, const Memp<Int> &quads) {
  if (UInt(part) >= UInt(partCount())) return nullptr;
  const MeshBase &src = parts[size_t(part)].base;
  Memc<Bool> edge_is, tri_is, quad_is;
  ListToSelection(edges, src.edgeCount, edge_is);
  ListToSelection(tris, src.triCount, tri_is);
  ListToSelection(quads, src.quadCount, quad_is);
  return splitFaces(part, edge_is, tri_is, quad_is);
}

MeshPart *MeshLod::splitFaces(Int part, const Memp<Int> &faces) {
  if (UInt(part) >= UInt(partCount())) return nullptr;
  const MeshBase &src = parts[size_t(part)].base;
  Memc<Bool> tri_is, quad_is;
  tri_is.setNumZero(src.triCount);
  quad_is.setNumZero(src.quadCount);
  for (Int i = 0; i < faces.elms(); i++) {
    Int f = *faces[i];
    if (f < 0) {
      if ((f & 0x7FFFFFFF) < src.quadCount) quad_is[f & 0x7FFFFFFF] = true;
    } else if (f < src.triCount) {
      tri_is[f] = true;
    }
  }
  return splitFaces(part, Memp<Bool>(), tri_is, quad_is);
}

MeshPart *MeshLod::splitVtxs(Int part, const Memp<Bool> &vtx_is) {
  if (UInt(part) >= UInt(partCount())) return nullptr;
  if (NoneOrWhole(vtx_is, parts[size_t(part)].base.vertexCount)) return nullptr;
  MeshPart &added = NewPartAfter(*this, part);
  MeshPart &src = parts[size_t(part)];
  src.base.splitVtxs(added.base, vtx_is, 0xFFFFFFFF);
  if (!src.hasBase()) {  // everything moved: undo
    Swap(src.base, added.base);
    remove(part + 1);
    return nullptr;
  }
  return &parts[size_t(part) + 1];
}

MeshPart *MeshLod::splitVtxs(Int part, const Memp<Int> &vtxs) {
  if (UInt(part) >= UInt(partCount())) return nullptr;
  Memc<Bool> vtx_is;
  ListToSelection(vtxs, parts[size_t(part)].base.vertexCount, vtx_is);
  return splitVtxs(part, vtx_is);
}

MeshPart *MeshLod::splitBone(Int part, Int bone, const Skeleton *skel) {
  if (UInt(part) >= UInt(partCount()) || !parts[size_t(part)].base.bones) return nullptr;
  MeshPart &added = NewPartAfter(*this, part);
  parts[size_t(part)].base.splitBone(added.base, bone, 0xFFFFFFFF);
  if (!added.hasBase() && !added.hasRender()) {
    remove(part + 1);
    return nullptr;
  }
  if (skel && UInt(bone) < UInt(skel->bones.elms())) {
    Char8 bone_name[sizeof(SkelBone::name) + 1] = {};  // bounded: a bone name may fill its 32 bytes
    Copy(bone_name, skel->bones[bone].name, Int(sizeof(SkelBone::name)));
    added.setName(bone_name);
  }
  return &added;
}
}  // namespace XN
