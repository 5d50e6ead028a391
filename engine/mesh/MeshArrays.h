#pragma once
// The arrays of MeshBase as a table, so operations on whole groups are written once: each row
// names an array by its flag bit, its group and its element size, and finds its pointer in a
// record. Used by the mesh sources only.
#include <cstddef>

#include "mesh/MeshBase.h"

namespace XN {
enum class MeshElementGroup : Int { VERTEX, EDGE, TRI, QUAD };

struct MeshArray {
  UInt flag;
  MeshElementGroup group;
  Int elm_size;
  size_t offset;  // of the array's pointer in MeshBase

  Ptr &in(MeshBase &mesh) const { return *reinterpret_cast<Ptr *>(reinterpret_cast<Byte *>(&mesh) + offset); }
  CPtr in(const MeshBase &mesh) const { return *reinterpret_cast<const Ptr *>(reinterpret_cast<const Byte *>(&mesh) + offset); }
};

// Every array in record order.
extern const MeshArray MeshArrays[32];

Int &MeshElementCount(MeshBase &mesh, MeshElementGroup group);
Int MeshElementCount(const MeshBase &mesh, MeshElementGroup group);

// Every array of one group that dest has, from src: the first min(counts) elements (zeros where
// src lacks the array), or the src elements selected by is, packed.
void CopyMeshGroup(MeshBase &dest, const MeshBase &src, MeshElementGroup group);
void CopyMeshGroup(MeshBase &dest, const MeshBase &src, MeshElementGroup group, const Memp<Bool> &is);
// Exchanges one group's count and arrays between two records.
void SwapMeshGroup(MeshBase &a, MeshBase &b, MeshElementGroup group);
// Whether count corner indices all lie in 0 .. vertices - 1 (mesh/MeshBase.cpp).
Bool CornersInside(const Int *corners, Long count, Int vertices);
// Texture channel uv_index (0, 1, else 2; mesh/MeshTexMap.cpp): null for 3 or more or an absent
// channel.
Vec2 *UvChannel(MeshBase &mesh, Byte uv_index);
}  // namespace XN
