// MeshRender merging: several records joined into one without going back to geometry. The
// vertices of each source follow one another in one common layout (a source of that layout
// copied as one block, any other converted component by component with its offsets found once),
// its indices moved by the vertices before it. Sources with bone splits are merged as geometry
// and split again. Every source buffer is locked before anything is written; the result goes
// into this record's own buffers when they already are the result's (so repeated merges into one
// record take no new memory), else into a temporary record taken whole when complete. Any
// failure leaves this record as it was.
#include <cstring>
#include <vector>

#include "graphics/VtxDecl.h"
#include "graphics/VtxPack.h"
#include "image/LockMode.h"
#include "memory/Memory.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRender.h"
#include "mesh/MeshRenderLayout.h"

namespace XN {
namespace {
enum MergeKind : Byte {
  MERGE_COPY,                  // the source's bytes of the same element type
  MERGE_FILL,                  // the component is absent in the source: fill bytes
  MERGE_PACK_NORMAL,           // source normal of floats to a packed normal
  MERGE_UNPACK_NORMAL,         // source packed normal to floats
  MERGE_REPACK_NORMAL,         // source normal of the signed packing to the unsigned one
  MERGE_PACK_TANGENT,          // source tangent and binormal of floats to a packed tangent
  MERGE_REPACK_TANGENT,        // source packed tangent of the signed packing to the unsigned one
  MERGE_TANGENT_FROM_PACKED,   // source packed tangent to a tangent of floats
  MERGE_BINORMAL_FROM_PACKED,  // source packed tangent to a binormal of floats
};

// One element of the target layout: where it goes and where its value comes from.
struct MergeStep {
  MergeKind kind;
  Byte size;  // bytes written
  Int dst, src;
  Byte fill[12];
};

// The element of layout holding flag: its index, -1 when none.
Int ElementOf(const MeshVtxLayout &layout, UInt flag) {
  for (Int i = 0; i < layout.count; i++)
    if (layout.flags[i] & flag) return i;
  return -1;
}

// Fill bytes of a component a source lacks.
void FillFor(MergeStep &s, UInt flag, Bool packed) {
  std::memset(s.fill, 0, sizeof(s.fill));
  if (packed) std::memset(s.fill, 128, 4);  // a packed zero vector
  else if (flag == VERTEX_WEIGHTS || flag == VERTEX_MATERIAL) s.fill[0] = 255;
  else if (flag == VERTEX_COLOR) std::memset(s.fill, 255, 4);
}

// The conversion of one source's vertices into the target layout.
class VertexConverter {
 public:
  VertexConverter(const MeshRender &src, UInt target_format, Bool target_compressed) {
    MeshVtxLayout s(src.format & VERTEX_RENDERABLE, src.compressMode());
    MeshVtxLayout t(target_format, target_compressed ? VTX_COMPRESS_NRM | VTX_COMPRESS_TAN_BIN : 0);
    Bool s_compressed = s_compressed_ = src.storage & STORAGE_COMPRESSED;
    sign_ = src.storage & STORAGE_SIGNED;
    nrm_ = OffsetOf(s, VERTEX_NORMAL);
    tan_ = OffsetOf(s, VERTEX_TANGENT);  // the packed tangent when the source is compressed
    bin_ = OffsetOf(s, VERTEX_BINORMAL);
    count_ = t.count;
    for (Int k = 0; k < t.count; k++) {
      const VtxElement &e = t.element[k];
      UInt flag = t.flags[k];
      MergeStep &st = steps_[k];
      st.dst = e.offset;
      st.size = Byte(VtxElementSize(e.type));
      Bool t_packed = e.type == DECL_UBYTE4N && (e.usage == USAGE_NORMAL || e.usage == USAGE_TANGENT);
      FillFor(st, flag, t_packed);
      Int si = ElementOf(s, flag);
      st.src = si >= 0 ? s.element[si].offset : -1;
      Bool s_packed = si >= 0 && s_compressed;
      if (flag == VERTEX_NORMAL) {
        st.kind = si < 0 ? MERGE_FILL
                  : s_packed == t_packed ? (t_packed && sign_ ? MERGE_REPACK_NORMAL : MERGE_COPY)
                  : t_packed ? MERGE_PACK_NORMAL
                             : MERGE_UNPACK_NORMAL;
      } else if (flag == (VERTEX_TANGENT | VERTEX_BINORMAL)) {  // the target's packed tangent
        if (s_compressed) st.kind = si < 0 ? MERGE_FILL : sign_ ? MERGE_REPACK_TANGENT : MERGE_COPY;
        else st.kind = tan_ >= 0 || bin_ >= 0 ? MERGE_PACK_TANGENT : MERGE_FILL;
      } else if (si < 0) st.kind = MERGE_FILL;
      else if (s_compressed && flag == VERTEX_TANGENT) st.kind = MERGE_TANGENT_FROM_PACKED;
      else if (s_compressed && flag == VERTEX_BINORMAL) st.kind = MERGE_BINORMAL_FROM_PACKED;
      else st.kind = MERGE_COPY;
    }
  }

  void convert(Byte *d, const Byte *s) const {
    for (Int k = 0; k < count_; k++) {
      const MergeStep &st = steps_[k];
      Byte *out = d + st.dst;
      switch (st.kind) {
        case MERGE_COPY: std::memcpy(out, s + st.src, st.size); break;
        case MERGE_FILL: std::memcpy(out, st.fill, st.size); break;
        case MERGE_PACK_NORMAL: PutB4(out, PackNormalUnsigned(GetVec(s + st.src))); break;
        case MERGE_UNPACK_NORMAL: PutVec(out, unpackNormal(GetB4(s + st.src))); break;
        case MERGE_REPACK_NORMAL: PutB4(out, PackNormalUnsigned(unpackNormal(GetB4(s + st.src)))); break;
        case MERGE_PACK_TANGENT: {
          Vec t, b, n;
          Bool has_n = normal(s, n);
          if (tan_ >= 0) t = GetVec(s + tan_);
          if (bin_ >= 0) b = GetVec(s + bin_);
          PutB4(out, PackTangentUnsigned(tan_ >= 0 ? &t : nullptr, bin_ >= 0 ? &b : nullptr, has_n ? &n : nullptr));
          break;
        }
        case MERGE_REPACK_TANGENT: {
          Vec t, b, n;
          Bool has_n = normal(s, n);
          UnpackTangentSigned(GetB4(s + st.src), &t, &b, has_n ? &n : nullptr);
          PutB4(out, PackTangentUnsigned(&t, &b, has_n ? &n : nullptr));
          break;
        }
        case MERGE_TANGENT_FROM_PACKED: PutVec(out, unpackNormal(GetB4(s + st.src))); break;
        case MERGE_BINORMAL_FROM_PACKED: {
          Vec b, n;
          Bool has_n = normal(s, n);
          (sign_ ? UnpackTangentSigned : UnpackTangentUnsigned)(GetB4(s + st.src), nullptr, &b, has_n ? &n : nullptr);
          PutVec(out, b);
          break;
        }
      }
    }
  }

 private:
  MergeStep steps_[VtxDeclMaxElements];
  Int count_ = 0, nrm_ = -1, tan_ = -1, bin_ = -1;
  Bool sign_ = false, s_compressed_ = false;

  static Int OffsetOf(const MeshVtxLayout &layout, UInt flag) {
    Int i = ElementOf(layout, flag);
    return i < 0 ? -1 : layout.element[i].offset;
  }
  static Vec GetVec(const Byte *p) {
    Vec v;
    std::memcpy(&v, p, sizeof(v));
    return v;
  }
  static VecB4 GetB4(const Byte *p) {
    VecB4 v;
    std::memcpy(&v, p, 4);
    return v;
  }
  static void PutVec(Byte *p, const Vec &v) { std::memcpy(p, &v, sizeof(v)); }
  static void PutB4(Byte *p, const VecB4 &v) { std::memcpy(p, &v, 4); }
  Vec unpackNormal(const VecB4 &v) const { return sign_ ? UnpackNormalSigned(v) : UnpackNormalUnsigned(v); }
  // The source's normal as floats; false when it has none.
  Bool normal(const Byte *s, Vec &n) const {
    if (nrm_ < 0) return false;
    n = s_compressed_ ? unpackNormal(GetB4(s + nrm_)) : GetVec(s + nrm_);
    return true;
  }
};

// A source whose vertices are stored exactly as the target's: copied as one block.
Bool SameLayout(const MeshRender &src, const MeshRender &target) {
  return src.format == target.format && src.vtxSize() == target.vtxSize() &&
         (src.storage & (STORAGE_COMPRESSED | STORAGE_SIGNED)) == (target.storage & (STORAGE_COMPRESSED | STORAGE_SIGNED));
}

// Whether a source's buffers hold what its counts and format say.
Bool Consistent(const MeshRender &src) {
  return src.triCount >= 0 && Long(src.triCount) * 3 <= src.indexBuffer.indNum &&
         (src.vtxs() == 0 || src.vtxSize() == VtxSizeForFlags(src.format & VERTEX_RENDERABLE, src.compressMode()));
}

// The read locks of every non-null source's non-empty buffers, all taken before anything is
// written, so that a buffer that cannot be locked fails the merge with no record changed.
struct LockedSource {
  const MeshRender *render;
  const Byte *vertices, *indices;
};
class SourceLocks {
 public:
  SourceLocks(const MeshRender *const src[], Int num) {
    for (Int i = 0; i < num; i++)
      if (const MeshRender *s = src[i]) {
        LockedSource l{s, s->vtxs() ? s->vertexBuffer.lockRead() : nullptr, s->triCount ? s->indexBuffer.lockRead() : nullptr};
        ok_ &= (l.vertices || !s->vtxs()) && (l.indices || !s->triCount);
        list_.push_back(l);
      }
  }
  ~SourceLocks() {
    for (auto l = list_.rbegin(); l != list_.rend(); ++l) {
      if (l->indices) l->render->indexBuffer.unlockRead();
      if (l->vertices) l->render->vertexBuffer.unlockRead();
    }
  }
  SourceLocks(const SourceLocks &) = delete;
  SourceLocks &operator=(const SourceLocks &) = delete;
  Bool ok() const { return ok_; }
  const std::vector<LockedSource> &list() const { return list_; }

 private:
  std::vector<LockedSource> list_;
  Bool ok_ = true;
};

void WriteVertices(Byte *out, const MeshRender &target, const SourceLocks &sources) {
  Int size = target.vtxSize();
  for (const LockedSource &l : sources.list()) {
    const MeshRender &s = *l.render;
    if (!s.vtxs()) continue;
    if (SameLayout(s, target)) std::memcpy(out, l.vertices, size_t(s.vtxs()) * size_t(size));
    else {
      VertexConverter conv(s, target.format, target.storage & STORAGE_COMPRESSED);
      for (Int v = 0; v < s.vtxs(); v++) conv.convert(out + Long(v) * size, l.vertices + Long(v) * s.vtxSize());
    }
    out += Long(s.vtxs()) * size;
  }
}

// n indices of type In at in written as index + offset (added at full width, before any
// narrowing) of type Out at out.
template <typename In, typename Out> void MoveIndices(Byte *out, const Byte *in, Long n, UInt offset) {
  for (Long k = 0; k < n; k++) {
    In v;
    std::memcpy(&v, in + k * Long(sizeof(In)), sizeof(In));
    Out w = Out(UInt(v) + offset);
    std::memcpy(out + k * Long(sizeof(Out)), &w, sizeof(Out));
  }
}

void WriteIndices(Byte *out, const MeshRender &target, const SourceLocks &sources) {
  Bool out16 = target.is16();
  UInt offset = 0;
  for (const LockedSource &l : sources.list()) {
    const MeshRender &s = *l.render;
    Long n = Long(s.triCount) * 3;
    if (n) {
      if (s.is16()) out16 ? MoveIndices<UShort, UShort>(out, l.indices, n, offset) : MoveIndices<UShort, UInt>(out, l.indices, n, offset);
      else out16 ? MoveIndices<UInt, UShort>(out, l.indices, n, offset) : MoveIndices<UInt, UInt>(out, l.indices, n, offset);
      out += n * target.indexBuffer.indexBytes();
    }
    offset += UInt(s.vtxs());
  }
}

// Fills target's buffers (already of the merge's sizes) from the locked sources; false, with
// nothing written, when a target buffer cannot be locked.
Bool WriteMerge(MeshRender &target, const SourceLocks &sources) {
  Byte *vertices = target.vtxs() ? target.vertexBuffer.lock(LOCK_WRITE) : nullptr;
  Byte *indices = target.triCount ? target.indexBuffer.lock(LOCK_WRITE) : nullptr;
  Bool ok = (vertices || !target.vtxs()) && (indices || !target.triCount);
  if (ok) {
    if (vertices) WriteVertices(vertices, target, sources);
    if (indices) WriteIndices(indices, target, sources);
  }
  if (vertices) target.vertexBuffer.unlock();
  if (indices) target.indexBuffer.unlock();
  return ok;
}

// Whether r already is what createBuffers would make for the merge (format, storage, counts,
// index width, managed buffers, no splits) and is not a source: the merge then writes r's
// buffers in place, as createBuffers keeps buffers asked for what they already are, and no
// field of r changes.
Bool HoldsMergeInPlace(const MeshRender &r, const MeshRender *const src[], Int num, UInt fmt, Bool compress, Long vtxs, Long tris) {
  for (Int i = 0; i < num; i++)
    if (src[i] == &r) return false;
  const VertexBuffer &v = r.vertexBuffer;
  const IndexBuffer &ind = r.indexBuffer;
  UInt mode = compress ? VTX_COMPRESS_NRM | VTX_COMPRESS_TAN_BIN : 0;
  return r.declaration && !r.splitCount && r.format == fmt && r.storage == ((compress ? STORAGE_COMPRESSED : 0) | STORAGE_LOCAL_BONES) &&
         r.triCount == tris && v.vtxSize == VtxSizeForFlags(fmt, mode) && v.vtxNum == vtxs && ind.indNum == tris * 3 &&
         ind.bit16 == (vtxs <= 65536) && !v.dynamic && !ind.dynamic && (v.buffer != nullptr) == (vtxs > 0) && (ind.buffer != nullptr) == (tris > 0);
}

// Sources with bone splits: merged as geometry and built again with splits where needed.
Bool MergeThroughGeometry(MeshRender &temp, const MeshRender *const src[], Int num, UInt flag_and, Bool optimize, Bool compress) {
  std::vector<MeshBase> bases(static_cast<size_t>(num));
  std::vector<const MeshBase *> list(static_cast<size_t>(num), nullptr);
  for (Int i = 0; i < num; i++) {
    if (!src[i]) continue;
    const MeshRender &r = *src[i];
    MeshBase &b = bases[size_t(i)];
    if (!b.readVertexBuffer(r, r.format, r.storage, r.splits, r.splitCount, flag_and) || !b.readIndexBuffer(r.indexBuffer)) return false;
    list[size_t(i)] = &b;
  }
  MeshBase merged;
  merged.create(list.data(), num, 0xFFFFFFFF, false);
  bases.clear();
  return temp.create(merged, flag_and, optimize, compress);
}
}  // namespace

Bool MeshRender::create(const MeshRender *const src[], Int num, UInt flag_and, Bool optimize_order, Bool compress) {
  if (!src || num < 0) num = 0;
  // Buffers of this record that a caller holds locked are neither rewritten nor replaced.
  if (vertexBuffer.lockCount || indexBuffer.lockCount) return false;
  MeshRender temp;
  Bool splits_found = false;
  Long vtxs = 0, tris = 0;
  UInt formats = 0;
  for (Int i = 0; i < num; i++)
    if (const MeshRender *s = src[i]) {
      if (!Consistent(*s)) return false;
      splits_found |= s->splitCount > 0;
      vtxs += s->vtxs();
      tris += s->triCount;
      formats |= s->format;
    }
  if (splits_found) {
    if (!MergeThroughGeometry(temp, src, num, flag_and, optimize_order, compress)) return false;
    Swap(*this, temp);  // temp, now holding the old buffers, frees them
    return true;
  }
  if (vtxs > 0x7FFFFFFF || tris > 0x7FFFFFFF) return false;
  UInt fmt = flag_and & formats & VERTEX_RENDERABLE;
  // Written into this record's own buffers when they already are the result's, else into a
  // temporary record taken whole at the end; either way nothing changes unless every lock holds.
  Bool in_place = HoldsMergeInPlace(*this, src, num, fmt, compress, vtxs, tris);
  if (!in_place && !temp.createBuffers(Int(vtxs), Int(tris), fmt, compress, false)) return false;
  MeshRender &target = in_place ? *this : temp;
  SourceLocks sources(src, num);
  if (!sources.ok() || !WriteMerge(target, sources)) return false;
  if (optimize_order) target.optimize(true, true);
  if (!in_place) Swap(*this, temp);  // temp, now holding the old buffers, frees them
  return true;
}

MeshRender &MeshRender::add(const MeshRender &src) {
  if (src.vtxs() || src.triCount) {
    const MeshRender *list[] = {this, &src};
    create(list, 2, 0xFFFFFFFF, false, true);
  }
  return *this;
}
}  // namespace XN
