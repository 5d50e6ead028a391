// MeshRender::createRaw: a MeshBase packed into the vertex layout of its flags, and its
// triangles and quads into a triangle list.
#include <algorithm>
#include <cstring>

#include "image/LockMode.h"
#include "graphics/VtxPack.h"
#include "memory/Memory.h"
#include "memory/Remap.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "mesh/MeshRenderLayout.h"

namespace XN {
namespace {
enum PackKind : Byte { PACK_COPY4, PACK_COPY8, PACK_COPY12, PACK_NORMAL, PACK_TANGENT };

// One element of the layout: where it goes in the vertex and where its values come from.
struct PackStep {
  PackKind kind;
  Int offset;
  const Byte *src;  // the base array of the element's flag (the normals for PACK_NORMAL)
};

template <Int N> void CopyBytes(Byte *dest, const Byte *src, Int i) { std::memcpy(dest, src + Long(i) * N, N); }

// The base array that fills an element of one flag bit.
const Byte *BaseArray(const MeshBase &b, UInt flag) {
  switch (flag) {
    case VERTEX_POSITION: return reinterpret_cast<const Byte *>(b.position);
    case VERTEX_NORMAL: return reinterpret_cast<const Byte *>(b.normal);
    case VERTEX_TANGENT: return reinterpret_cast<const Byte *>(b.tangent);
    case VERTEX_BINORMAL: return reinterpret_cast<const Byte *>(b.binormal);
    case VERTEX_POSITION2: return reinterpret_cast<const Byte *>(b.position2);
    case VERTEX_UV0: return reinterpret_cast<const Byte *>(b.uv0);
    case VERTEX_UV1: return reinterpret_cast<const Byte *>(b.uv1);
    case VERTEX_UV2: return reinterpret_cast<const Byte *>(b.uv2);
    case VERTEX_BONES: return reinterpret_cast<const Byte *>(b.bones);
    case VERTEX_WEIGHTS: return reinterpret_cast<const Byte *>(b.weights);
    case VERTEX_SIZE: return reinterpret_cast<const Byte *>(b.size);
    case VERTEX_MATERIAL: return reinterpret_cast<const Byte *>(b.material);
    case VERTEX_COLOR: return reinterpret_cast<const Byte *>(b.color);
    default: return nullptr;
  }
}

void PackVertices(Byte *out, const MeshBase &base, UInt format, Bool compress) {
  MeshVtxLayout layout(format, compress ? VTX_COMPRESS_NRM | VTX_COMPRESS_TAN_BIN : 0);
  PackStep steps[VtxDeclMaxElements];
  Int vtx_size = 0;
  for (Int k = 0; k < layout.count; k++) {
    const VtxElement &e = layout.element[k];
    Int size = VtxElementSize(e.type);
    vtx_size = e.offset + size;
    UInt flag = layout.flags[k];
    if (e.type == DECL_UBYTE4N && e.usage == USAGE_NORMAL) steps[k] = {PACK_NORMAL, e.offset, BaseArray(base, VERTEX_NORMAL)};
    else if (e.type == DECL_UBYTE4N && e.usage == USAGE_TANGENT) steps[k] = {PACK_TANGENT, e.offset, nullptr};
    else steps[k] = {size == 12 ? PACK_COPY12 : size == 8 ? PACK_COPY8 : PACK_COPY4, e.offset, BaseArray(base, flag)};
  }
  const Vec *tan = base.tangent, *bin = base.binormal, *nrm = (format & VERTEX_NORMAL) ? base.normal : nullptr;
  // Element by element over blocks of vertices: one choice per element and block, and a block's
  // vertices stay in the cache while all its elements are written.
  constexpr Int block = 256;
  for (Int first = 0; first < base.vertexCount; first += block) {
    Int end = std::min(base.vertexCount, first + block);
    for (Int k = 0; k < layout.count; k++) {
      const PackStep &s = steps[k];
      Byte *d = out + Long(first) * vtx_size + s.offset;
      switch (s.kind) {
        case PACK_COPY4: for (Int i = first; i < end; i++, d += vtx_size) CopyBytes<4>(d, s.src, i); break;
        case PACK_COPY8: for (Int i = first; i < end; i++, d += vtx_size) CopyBytes<8>(d, s.src, i); break;
        case PACK_COPY12: for (Int i = first; i < end; i++, d += vtx_size) CopyBytes<12>(d, s.src, i); break;
        case PACK_NORMAL:
          for (Int i = first; i < end; i++, d += vtx_size) {
            VecB4 v = PackNormalUnsigned(reinterpret_cast<const Vec *>(s.src)[i]);
            std::memcpy(d, &v, 4);
          }
          break;
        case PACK_TANGENT:
          for (Int i = first; i < end; i++, d += vtx_size) {
            VecB4 v = PackTangentUnsigned(tan ? &tan[i] : nullptr, bin ? &bin[i] : nullptr, nrm ? &nrm[i] : nullptr);
            std::memcpy(d, &v, 4);
          }
          break;
      }
    }
  }
}
}  // namespace

Bool MeshRender::createRaw(const MeshBase &base, UInt flag_and, Bool optimize_order, Bool compress) {
  UInt fmt = base.flag() & flag_and & VERTEX_RENDERABLE;
  Int tris = base.triVertices ? base.triCount : 0, quads = base.quadVertices ? base.quadCount : 0;
  Long faces = Long(tris) + 2 * Long(quads);
  if (faces > 0x7FFFFFFF || !createBuffers(base.vertexCount, Int(faces), fmt, compress)) {
    del();
    return false;
  }

  if (base.vertexCount > 0) {
    Byte *v = vertexBuffer.lock(LOCK_WRITE);
    if (!v) {  // the record is never left with contents it did not write
      del();
      return false;
    }
    PackVertices(v, base, fmt, compress);
    vertexBuffer.unlock();
  }
  if (faces > 0) {
    Byte *ind = indexBuffer.lock(LOCK_WRITE);
    if (!ind) {
      del();
      return false;
    }
    CopyTrisQuads(ind, reinterpret_cast<const Int *>(base.triVertices), tris, reinterpret_cast<const Int *>(base.quadVertices), quads, indexBuffer.bit16);
    indexBuffer.unlock();
  }
  if (optimize_order) optimize(true, true);
  return true;
}
}  // namespace XN
