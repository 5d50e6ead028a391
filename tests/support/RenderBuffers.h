/*
 * Copies a mesh's vertex and index buffers out under a read lock, so the vectors stay valid after
 * the unlock; a failed lock gives an empty vector.
 */
#pragma once
// The contents of a MeshRender's buffers as plain vectors, for tests that compare them.
#include <cstring>
#include <vector>

#include "mesh/MeshRender.h"

namespace XNTest {
inline std::vector<XN::Byte> RenderVertexBytes(const XN::MeshRender &r) {
  const XN::Byte *v = r.vertexBuffer.lockRead();
  if (!v) return {};
  std::vector<XN::Byte> bytes(v, v + size_t(r.vtxSize()) * size_t(r.vtxs()));
  r.vertexBuffer.unlockRead();
  return bytes;
}
inline std::vector<XN::Int> RenderIndices(const XN::MeshRender &r) {
  std::vector<XN::Int> out;
  const XN::Byte *ind = r.indexBuffer.lockRead();
  if (!ind) return out;
  for (XN::Int i = 0; i < r.indexBuffer.indNum; i++) {
    XN::UShort s;
    XN::Int l;
    // Reading 16-bit indices as unsigned keeps large ones positive when widened: 65535 stays
    // 65535, not -1.
    if (r.is16()) std::memcpy(&s, ind + i * 2, 2), out.push_back(s);
    else std::memcpy(&l, ind + i * 4, 4), out.push_back(l);
  }
  r.indexBuffer.unlockRead();
  return out;
}
}  // namespace XNTest
