// MeshRender::optimize: the index buffer's triangles in vertex-cache order, then the vertices
// renumbered by first use.
#include <cstring>

#include "image/LockMode.h"
#include "memory/Memt.h"
#include "mesh/CacheOrderFaces.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"

namespace XN {
namespace {
UInt ReadOrderIndex(const Byte *data, Long i, Bool bit16) {
  if (bit16) {
    UShort v;
    std::memcpy(&v, data + i * 2, 2);
    return v;
  }
  UInt v;
  std::memcpy(&v, data + i * 4, 4);
  return v;
}
void WriteOrderIndex(Byte *data, Long i, UInt v, Bool bit16) {
  if (bit16) {
    UShort s = UShort(v);
    std::memcpy(data + i * 2, &s, 2);
  } else
    std::memcpy(data + i * 4, &v, 4);
}

// The new order of the triangles, or false to keep the old one (nothing to order, an index
// outside the vertices, no complete order, or the same order).
Bool CacheFaceOrder(const MeshRender &r, Memt<UInt> &remap, MeshBase &tris) {
  if (!tris.readIndexBuffer(r.indexBuffer) || !tris.triVertices || tris.triCount <= 0 || tris.triCount >= 1431655766) return false;
  const UInt *ind = reinterpret_cast<const UInt *>(tris.triVertices);
  for (Long i = 0; i < Long(tris.triCount) * 3; i++)
    if (ind[i] >= UInt(r.vtxs())) return false;
  tris.vertexCount = r.vtxs();
  tris.setAdjacencies(true, false);
  if (!tris.triAdjFaces) return false;
  Memt<UInt> attributes;  // each triangle's split number
  if (r.splits && r.splitCount > 0) {
    attributes.setNum(tris.triCount);
    Int t = 0;
    for (Int k = 0; k < r.splitCount; k++)
      for (Int n = 0; n < r.splits[k].triCount && t < tris.triCount; n++) attributes[t++] = UInt(k);
    for (; t < tris.triCount; t++) attributes[t] = UInt(r.splitCount);
  }
  remap.setNum(tris.triCount);
  if (!CacheOrderFaces(ind, UInt(tris.triCount), reinterpret_cast<const UInt *>(tris.triAdjFaces), attributes.elms() ? attributes.data() : nullptr,
                       remap.data(), 12, 7))
    return false;
  for (Int n = 0; n < tris.triCount; n++)
    if (remap[n] != UInt(n)) return true;
  return false;  // the order it has: nothing to write
}

// New vertex numbers by first use in the indices, the unused ones after them in their old
// order; false when an index lies outside the vertices or no vertex moves.
Bool FirstUseOrder(const MeshRender &r, const Byte *ind, Memt<Int> &renumber) {
  Int vtxs = r.vtxs();
  renumber.setNum(vtxs);
  for (Int &n : renumber) n = -1;
  Int next = 0;
  for (Int i = 0; i < r.indexBuffer.indNum; i++) {
    UInt v = ReadOrderIndex(ind, i, r.is16());
    if (v >= UInt(vtxs)) return false;
    if (renumber[Int(v)] < 0) renumber[Int(v)] = next++;
  }
  Bool moves = false;
  for (Int v = 0; v < vtxs; v++) {
    if (renumber[v] < 0) renumber[v] = next++;
    moves |= renumber[v] != v;
  }
  return moves;
}

// Every vertex to its new number through a temporary block; false when the buffer cannot be
// locked (nothing moved).
Bool MoveVertexBytes(VertexBuffer &vb, const Memt<Int> &renumber) {
  Byte *vtx = vb.lock(LOCK_READ_WRITE);
  if (!vtx) return false;
  size_t size = size_t(vb.vtxSize);
  Memt<Byte> temp;
  temp.setNum(Int(size * size_t(vb.vtxNum)));
  for (Int v = 0; v < vb.vtxNum; v++) std::memcpy(temp.data() + size_t(renumber[v]) * size, vtx + size_t(v) * size, size);
  std::memcpy(vtx, temp.data(), size * size_t(vb.vtxNum));
  vb.unlock();
  return true;
}
}  // namespace

void MeshRender::optimize(Bool faces, Bool vertexes) {
  Byte *ind = nullptr;  // locked for writing once a step changes the indices
  if (faces) {
    Memt<UInt> remap;
    MeshBase tris;
    if (CacheFaceOrder(*this, remap, tris) && (ind = indexBuffer.lock(LOCK_READ_WRITE)))
      for (Int n = 0; n < tris.triCount; n++)
        for (Int c = 0; c < 3; c++) WriteOrderIndex(ind, Long(n) * 3 + c, UInt((&tris.triVertices[remap[n]].x)[c]), is16());
  }
  if (vertexes && indexBuffer.indNum > 0) {
    // A buffer already in order is only read, so it is not sent to the device again.
    Memt<Int> renumber;
    const Byte *read = ind ? ind : indexBuffer.lockRead();
    Bool moves = read && FirstUseOrder(*this, read, renumber);
    if (read && !ind) indexBuffer.unlockRead();
    if (moves && (ind || (ind = indexBuffer.lock(LOCK_READ_WRITE))) && MoveVertexBytes(vertexBuffer, renumber))
      for (Int i = 0; i < indexBuffer.indNum; i++) WriteOrderIndex(ind, i, UInt(renumber[Int(ReadOrderIndex(ind, i, is16()))]), is16());
  }
  if (ind) indexBuffer.unlock();
}
}  // namespace XN
