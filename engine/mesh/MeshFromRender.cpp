// MeshBase read back from a MeshRender's buffers: the packed vertex layout unpacked component by
// component, split-local bone numbers mapped to the mesh's, the triangle list widened.
#include <algorithm>
#include <cstring>

#include "graphics/VtxDecl.h"
#include "graphics/VtxPack.h"
#include "memory/Memory.h"
#include "mesh/MeshArrays.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "mesh/MeshRenderLayout.h"

namespace XN {
namespace {
enum UnpackKind : Byte { UNPACK_COPY4, UNPACK_COPY8, UNPACK_COPY12, UNPACK_NORMAL, UNPACK_TANGENT, UNPACK_SKIP };

// One element of the layout: where it lies in the vertex and which array it fills.
struct UnpackStep {
  UnpackKind kind;
  Int offset;
  Byte *dest;
};

// The record's array of one vertex flag bit, null when absent.
Byte *VertexArrayOf(MeshBase &mesh, UInt flag) {
  for (const MeshArray &a : MeshArrays)
    if (a.flag == flag) return static_cast<Byte *>(a.in(mesh));
  return nullptr;
}

template <Int N> void CopyColumn(Byte *dest, const Byte *src, Int first, Int end, Int stride) {
  for (Int i = first; i < end; i++, src += stride) std::memcpy(dest + Long(i) * N, src, N);
}

void UnpackVertices(MeshBase &mesh, const Byte *data, Int vtx_size, UInt format, Byte storage) {
  Bool compressed = storage & STORAGE_COMPRESSED, sign = storage & STORAGE_SIGNED;
  MeshVtxLayout layout(format, compressed ? VTX_COMPRESS_NRM | VTX_COMPRESS_TAN_BIN : 0);
  UnpackStep steps[VtxDeclMaxElements];
  for (Int k = 0; k < layout.count; k++) {
    const VtxElement &e = layout.element[k];
    Int size = VtxElementSize(e.type);
    if (e.type == DECL_UBYTE4N && e.usage == USAGE_NORMAL) steps[k] = {UNPACK_NORMAL, e.offset, reinterpret_cast<Byte *>(mesh.normal)};
    else if (e.type == DECL_UBYTE4N && e.usage == USAGE_TANGENT) steps[k] = {UNPACK_TANGENT, e.offset, nullptr};
    else steps[k] = {size == 12 ? UNPACK_COPY12 : size == 8 ? UNPACK_COPY8 : UNPACK_COPY4, e.offset, VertexArrayOf(mesh, layout.flags[k])};
    if (!steps[k].dest && (steps[k].kind != UNPACK_TANGENT || (!mesh.tangent && !mesh.binormal))) steps[k].kind = UNPACK_SKIP;
  }
  auto unpack_normal = sign ? UnpackNormalSigned : UnpackNormalUnsigned;
  auto unpack_tangent = sign ? UnpackTangentSigned : UnpackTangentUnsigned;
  // Element by element over blocks of vertices, as they were packed: the normals of a block are
  // unpacked before its tangents, whose binormals need them.
  constexpr Int block = 256;
  for (Int first = 0; first < mesh.vertexCount; first += block) {
    Int end = std::min(mesh.vertexCount, first + block);
    for (Int k = 0; k < layout.count; k++) {
      const UnpackStep &s = steps[k];
      const Byte *src = data + Long(first) * vtx_size + s.offset;
      switch (s.kind) {
        case UNPACK_COPY4: CopyColumn<4>(s.dest, src, first, end, vtx_size); break;
        case UNPACK_COPY8: CopyColumn<8>(s.dest, src, first, end, vtx_size); break;
        case UNPACK_COPY12: CopyColumn<12>(s.dest, src, first, end, vtx_size); break;
        case UNPACK_NORMAL:
          for (Int i = first; i < end; i++, src += vtx_size) {
            VecB4 v;
            std::memcpy(&v, src, 4);
            mesh.normal[i] = unpack_normal(v);
          }
          break;
        case UNPACK_TANGENT:
          for (Int i = first; i < end; i++, src += vtx_size) {
            VecB4 v;
            std::memcpy(&v, src, 4);
            unpack_tangent(v, mesh.tangent ? &mesh.tangent[i] : nullptr, mesh.binormal ? &mesh.binormal[i] : nullptr, mesh.normal ? &mesh.normal[i] : nullptr);
          }
          break;
        case UNPACK_SKIP: break;
      }
    }
  }
}

// Split-local bone bytes to the mesh's bone values, split after split; split counts beyond the
// vertices there stop at the last vertex.
void MapLocalBones(MeshBase &mesh, const BoneSplit *splits, Int split_count) {
  Byte *b = reinterpret_cast<Byte *>(mesh.bones);
  Int v = 0;
  for (Int s = 0; s < split_count && v < mesh.vertexCount; s++) {
    const BoneSplit &split = splits[s];
    for (Int end = Int(std::min<Long>(mesh.vertexCount, Long(v) + std::max(split.vertexCount, 0))); v < end; v++)
      for (Int k = 0; k < 4; k++) b[Long(v) * 4 + k] = split.bones[b[Long(v) * 4 + k]];
  }
}
}  // namespace

Bool MeshBase::readVertexBuffer(const MeshRender &render, UInt format, Byte storage, const BoneSplit *splits, Int split_count, UInt flag_and) {
  exclude(VERTEX_ALL);
  const VertexBuffer &vb = render.vertexBuffer;
  if (vb.vtxNum <= 0) return true;
  UInt compress = storage & STORAGE_COMPRESSED ? VTX_COMPRESS_NRM | VTX_COMPRESS_TAN_BIN : 0;
  // A buffer whose vertices are not of the size the format packs is never walked.
  if (vb.vtxSize != VtxSizeForFlags(format & VERTEX_RENDERABLE, compress)) return false;
  const Byte *data = vb.lockRead();
  if (!data) return false;
  vertexCount = vb.vtxNum;
  include(format & flag_and & VERTEX_RENDERABLE);
  UnpackVertices(*this, data, vb.vtxSize, format & VERTEX_RENDERABLE, storage);
  vb.unlockRead();
  if ((storage & STORAGE_LOCAL_BONES) && splits && bones) MapLocalBones(*this, splits, split_count);
  return true;
}

Bool MeshBase::readIndexBuffer(const IndexBuffer &ib) {
  exclude(EDGE_FACES | TRI_ALL | QUAD_ALL);
  Int tris = ib.indNum / 3;
  if (tris <= 0) return true;
  const Byte *data = ib.lockRead();
  if (!data) return false;
  triCount = tris;
  include(TRI_VERTICES);
  Int *out = reinterpret_cast<Int *>(triVertices);
  Long n = Long(tris) * 3;
  if (ib.bit16)
    for (Long i = 0; i < n; i++) {
      UShort v;
      std::memcpy(&v, data + i * 2, 2);
      out[i] = v;
    }
  else std::memcpy(out, data, size_t(n) * 4);
  ib.unlockRead();
  return true;
}

MeshBase &MeshBase::create(const MeshRender &render, UInt flag_and) {
  del();
  if (readVertexBuffer(render, render.format, render.storage, render.splits, render.splitCount, flag_and)) readIndexBuffer(render.indexBuffer);
  return *this;
}

MeshBase &MeshBase::add(const MeshRender &render, UInt flag_and) {
  MeshBase temp(render, flag_and);
  if (temp.vertexCount || temp.triCount) add(temp, 0xFFFFFFFF);
  return *this;
}
}  // namespace XN
