#include "mesh/MeshBase.h"

#include <algorithm>
#include <utility>

#include "memory/Memory.h"
#include "memory/ShrinkBlock.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshShrink.h"

namespace XN {
#define XN_MESH_ARRAY(member, bit, group) {bit, MeshElementGroup::group, Int(sizeof(*MeshBase::member)), offsetof(MeshBase, member)}
const MeshArray MeshArrays[32] = {
    XN_MESH_ARRAY(position, VERTEX_POSITION, VERTEX),
    XN_MESH_ARRAY(normal, VERTEX_NORMAL, VERTEX),
    XN_MESH_ARRAY(tangent, VERTEX_TANGENT, VERTEX),
    XN_MESH_ARRAY(binormal, VERTEX_BINORMAL, VERTEX),
    XN_MESH_ARRAY(position2, VERTEX_POSITION2, VERTEX),
    XN_MESH_ARRAY(uv0, VERTEX_UV0, VERTEX),
    XN_MESH_ARRAY(uv1, VERTEX_UV1, VERTEX),
    XN_MESH_ARRAY(uv2, VERTEX_UV2, VERTEX),
    XN_MESH_ARRAY(color, VERTEX_COLOR, VERTEX),
    XN_MESH_ARRAY(material, VERTEX_MATERIAL, VERTEX),
    XN_MESH_ARRAY(bones, VERTEX_BONES, VERTEX),
    XN_MESH_ARRAY(weights, VERTEX_WEIGHTS, VERTEX),
    XN_MESH_ARRAY(size, VERTEX_SIZE, VERTEX),
    XN_MESH_ARRAY(vertexFlag, VERTEX_FLAG, VERTEX),
    XN_MESH_ARRAY(duplicate, VERTEX_DUPLICATE, VERTEX),
    XN_MESH_ARRAY(edgeVertices, EDGE_VERTICES, EDGE),
    XN_MESH_ARRAY(edgeFaces, EDGE_FACES, EDGE),
    XN_MESH_ARRAY(edgeNormal, EDGE_NORMAL, EDGE),
    XN_MESH_ARRAY(edgeFlag, EDGE_FLAG, EDGE),
    XN_MESH_ARRAY(edgeId, EDGE_ID, EDGE),
    XN_MESH_ARRAY(triVertices, TRI_VERTICES, TRI),
    XN_MESH_ARRAY(triAdjFaces, TRI_ADJ_FACES, TRI),
    XN_MESH_ARRAY(triAdjEdges, TRI_ADJ_EDGES, TRI),
    XN_MESH_ARRAY(triNormal, TRI_NORMAL, TRI),
    XN_MESH_ARRAY(triFlag, TRI_FLAG, TRI),
    XN_MESH_ARRAY(triId, TRI_ID, TRI),
    XN_MESH_ARRAY(quadVertices, QUAD_VERTICES, QUAD),
    XN_MESH_ARRAY(quadAdjFaces, QUAD_ADJ_FACES, QUAD),
    XN_MESH_ARRAY(quadAdjEdges, QUAD_ADJ_EDGES, QUAD),
    XN_MESH_ARRAY(quadNormal, QUAD_NORMAL, QUAD),
    XN_MESH_ARRAY(quadFlag, QUAD_FLAG, QUAD),
    XN_MESH_ARRAY(quadId, QUAD_ID, QUAD),
};
#undef XN_MESH_ARRAY

Int &MeshElementCount(MeshBase &mesh, MeshElementGroup group) {
  switch (group) {
    case MeshElementGroup::VERTEX: return mesh.vertexCount;
    case MeshElementGroup::EDGE: return mesh.edgeCount;
    case MeshElementGroup::TRI: return mesh.triCount;
    case MeshElementGroup::QUAD: break;
  }
  return mesh.quadCount;
}
Int MeshElementCount(const MeshBase &mesh, MeshElementGroup group) { return MeshElementCount(const_cast<MeshBase &>(mesh), group); }

MeshBase &MeshBase::create(Int vtxs, Int edges, Int tris, Int quads, UInt flag) {
  del();
  vertexCount = vtxs;
  edgeCount = edges;
  triCount = tris;
  quadCount = quads;
  return include(flag | MESH_CORE);
}

void ShrinkMesh(MeshBase &mesh, Int vtxs, Int tris) {
  vtxs = std::clamp(vtxs, 0, mesh.vertexCount);
  tris = std::clamp(tris, 0, mesh.triCount);
  for (const MeshArray &a : MeshArrays)
    if (a.group == MeshElementGroup::VERTEX || a.group == MeshElementGroup::TRI)
      ShrinkBlock(a.in(mesh), Int(CheckedBytes(a.group == MeshElementGroup::VERTEX ? vtxs : tris, a.elm_size)));
  mesh.vertexCount = vtxs;
  mesh.triCount = tris;
}

MeshBase &MeshBase::include(UInt flag) {
  for (const MeshArray &a : MeshArrays) {
    Ptr &data = a.in(*this);
    if ((flag & a.flag) && !data) data = Alloc(Int(CheckedBytes(MeshElementCount(*this, a.group), a.elm_size)));
  }
  return *this;
}

MeshBase &MeshBase::exclude(UInt flag) {
  UInt has = 0;  // what stays, found in the same walk
  for (const MeshArray &a : MeshArrays) {
    Ptr &data = a.in(*this);
    if (!data) continue;
    if (flag & a.flag)
      Free(data);
    else
      has |= a.flag;
  }
  if (!(has & VERTEX_ALL)) vertexCount = 0;
  if (!(has & EDGE_ALL)) edgeCount = 0;
  if (!(has & TRI_ALL)) triCount = 0;
  if (!(has & QUAD_ALL)) quadCount = 0;
  return *this;
}

UInt MeshBase::flag() const {
  UInt f = 0;
  for (const MeshArray &a : MeshArrays)
    if (a.in(*this)) f |= a.flag;
  return f;
}

Long MeshBase::memUsage() const {
  Long bytes = 0;
  for (const MeshArray &a : MeshArrays)
    if (a.in(*this)) bytes += Long(MeshElementCount(*this, a.group)) * a.elm_size;
  return bytes;
}

MeshBase &MeshBase::create(const MeshBase &src, UInt flag_and) {
  if (&src == this) return keepOnly(flag_and);
  create(src.vertexCount, src.edgeCount, src.triCount, src.quadCount, flag_and & src.flag());
  return copyVtxs(src).copyEdges(src).copyTris(src).copyQuads(src);
}

void CopyMeshGroup(MeshBase &dest, const MeshBase &src, MeshElementGroup group) {
  Int n = std::min(MeshElementCount(dest, group), MeshElementCount(src, group));
  for (const MeshArray &a : MeshArrays)
    if (a.group == group) Copy(a.in(dest), a.in(src), Int(CheckedBytes(n, a.elm_size)));  // a null source zero-fills
}

void CopyMeshGroup(MeshBase &dest, const MeshBase &src, MeshElementGroup group, const Memp<Bool> &is) {
  Int selected = -1;
  for (const MeshArray &a : MeshArrays) {
    if (a.group != group || !a.in(dest)) continue;
    if (a.in(src)) {
      CopySelected(a.in(dest), a.in(src), is, a.elm_size);
      continue;
    }
    if (selected < 0) {
      selected = 0;
      for (Int i = 0, n = is.elms(); i < n; i++) selected += *is[i] ? 1 : 0;
    }
    Zero(a.in(dest), Int(CheckedBytes(selected, a.elm_size)));
  }
}

Bool CornersInside(const Int *corners, Long count, Int vertices) {
  for (Long i = 0; i < count; i++)
    if (UInt(corners[i]) >= UInt(vertices)) return false;
  return true;
}

void SwapMeshGroup(MeshBase &a, MeshBase &b, MeshElementGroup group) {
  for (const MeshArray &arr : MeshArrays)
    if (arr.group == group) std::swap(arr.in(a), arr.in(b));
  std::swap(MeshElementCount(a, group), MeshElementCount(b, group));
}

MeshBase &MeshBase::copyVtxs(const MeshBase &src) { return CopyMeshGroup(*this, src, MeshElementGroup::VERTEX), *this; }
MeshBase &MeshBase::copyEdges(const MeshBase &src) { return CopyMeshGroup(*this, src, MeshElementGroup::EDGE), *this; }
MeshBase &MeshBase::copyTris(const MeshBase &src) { return CopyMeshGroup(*this, src, MeshElementGroup::TRI), *this; }
MeshBase &MeshBase::copyQuads(const MeshBase &src) { return CopyMeshGroup(*this, src, MeshElementGroup::QUAD), *this; }
MeshBase &MeshBase::copyVtxs(const MeshBase &src, const Memp<Bool> &is) { return CopyMeshGroup(*this, src, MeshElementGroup::VERTEX, is), *this; }
MeshBase &MeshBase::copyEdges(const MeshBase &src, const Memp<Bool> &is) { return CopyMeshGroup(*this, src, MeshElementGroup::EDGE, is), *this; }
MeshBase &MeshBase::copyTris(const MeshBase &src, const Memp<Bool> &is) { return CopyMeshGroup(*this, src, MeshElementGroup::TRI, is), *this; }
MeshBase &MeshBase::copyQuads(const MeshBase &src, const Memp<Bool> &is) { return CopyMeshGroup(*this, src, MeshElementGroup::QUAD, is), *this; }

MeshBase *NewMeshBase() { return new MeshBase; }
void DeleteMeshBase(MeshBase *&mesh) {
  delete mesh;
  mesh = nullptr;
}
}  // namespace XN
