// MeshRender::create from geometry: skinned geometry with bone values of 60 or more is cut into
// groups of faces using at most 60 bone values each, every group built with its own copy of its
// vertices and bone bytes local to its bone list, one BoneSplit per group.
#include "memory/Memb.h"
#include "memory/Memory.h"
#include "memory/Memt.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "mesh/SplitPart.h"

namespace XN {
namespace {
Bool NeedsBoneSplits(const MeshBase &base, UInt flag_and) {
  if (!(flag_and & VERTEX_BONES) || !base.bones) return false;
  const Byte *b = reinterpret_cast<const Byte *>(base.bones);
  for (Long i = 0, n = Long(base.vertexCount) * 4; i < n; i++)
    if (b[i] >= MeshRenderMaxBones) return true;
  return false;
}

// First fit: the first group that can take the face's bone values, else a new one; its number.
Int AssignFace(Memb<SplitPart> &groups, const MeshBase &base, const Int *corners, Int count) {
  VecB4 bones[4], weights[4];
  Int n = 0;
  for (Int c = 0; c < count; c++)
    if (UInt(corners[c]) < UInt(base.vertexCount)) {  // a corner outside the vertices brings no bones
      bones[n] = base.bones[corners[c]];
      if (base.weights) weights[n] = base.weights[corners[c]];
      n++;
    }
  const VecB4 *w = base.weights ? weights : nullptr;
  Int g = 0;
  for (; g < groups.elms(); g++)
    if (groups[g].addTemp(bones, w, n)) break;
  if (g == groups.elms()) {
    groups.New();
    groups[g].addTemp(bones, w, n);
  }
  groups[g].add(bones, w, n);
  return g;
}

// Group k's faces with the vertices they use, as triangles, bone bytes local to split's list.
void BuildGroup(const MeshBase &base, UInt flag_and, const SplitPart &group, Int k, const Memt<Int> &tri_group, const Memt<Int> &quad_group, MeshBase &dest, BoneSplit &split) {
  Memt<Bool> tri_is, quad_is;
  tri_is.setNum(tri_group.elms());
  quad_is.setNum(quad_group.elms());
  for (Int t = 0; t < tri_group.elms(); t++) tri_is[t] = tri_group[t] == k;
  for (Int q = 0; q < quad_group.elms(); q++) quad_is[q] = quad_group[q] == k;
  base.copyFace(dest, Memp<Bool>(), tri_is, quad_is, flag_and);
  dest.quadToTri(2);
  split.vertexCount = dest.vertexCount;
  split.triCount = dest.triCount;
  split.boneCount = 0;
  Byte local[256] = {};
  for (Int b = 0; b < 256; b++)
    if (group.used[b]) {
      split.bones[split.boneCount] = Byte(b);
      local[b] = Byte(split.boneCount++);
    }
  Byte *bytes = dest.bones ? &dest.bones[0].x : nullptr;
  for (Long i = 0, n = bytes ? Long(dest.vertexCount) * 4 : 0; i < n; i++) bytes[i] = local[bytes[i]];
}
}  // namespace

Bool MeshRender::create(const MeshBase &base, UInt flag_and, Bool optimize_order, Bool compress) {
  if (!NeedsBoneSplits(base, flag_and)) return createRaw(base, flag_and, optimize_order, compress);

  Memb<SplitPart> groups(32);
  Memt<Int> tri_group, quad_group;
  tri_group.setNum(base.triVertices ? base.triCount : 0);
  quad_group.setNum(base.quadVertices ? base.quadCount : 0);
  for (Int t = 0; t < tri_group.elms(); t++) tri_group[t] = AssignFace(groups, base, &base.triVertices[t].x, 3);
  for (Int q = 0; q < quad_group.elms(); q++) quad_group[q] = AssignFace(groups, base, &base.quadVertices[q].x, 4);

  Int count = groups.elms();
  BoneSplit *new_splits = AllocZero<BoneSplit>(count);
  Memb<MeshBase> pieces(32);
  Memt<const MeshBase *> list;
  for (Int k = 0; k < count; k++) {
    MeshBase &piece = pieces.New();
    BuildGroup(base, flag_and, groups[k], k, tri_group, quad_group, piece, new_splits[k]);
    list.New() = &piece;
  }
  MeshBase merged;
  merged.create(list.data(), list.elms(), 0xFFFFFFFF, false);
  if (!createRaw(merged, 0xFFFFFFFF, false, compress)) {
    Free(new_splits);
    return false;
  }
  splits = new_splits;
  splitCount = count;
  if (optimize_order) optimize(true, true);
  return true;
}
}  // namespace XN
