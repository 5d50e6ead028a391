// The MeshRender body of the mesh files ("MSHR" alone in a file): versions 0 to 5 read, 5
// written, through the vertex- and index-buffer forms. Every count, size and index is checked
// before it is used, so damaged data gives an empty render and false.
#include <climits>
#include <cstring>

#include "file/File.h"
#include "image/LockMode.h"
#include "graphics/VtxDecl.h"
#include "memory/Memory.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshFile.h"
#include "mesh/MeshRender.h"

namespace XN {
namespace {
constexpr UInt MeshRenderVersion = 5;

// The largest of n indices of type T (a loop without early exit, which the compiler vectorises).
template <typename T> UInt LargestIndex(const Byte *data, Int n) {
  // 128 bytes of independent maxima per step: the vector loop then runs several chains at once
  // instead of waiting on one.
  constexpr Int lanes = 128 / Int(sizeof(T));
  T largest[lanes] = {};
  Int i = 0;
  for (; i + lanes <= n; i += lanes)
    for (Int k = 0; k < lanes; k++) {
      T v;
      std::memcpy(&v, data + Long(i + k) * Long(sizeof(T)), sizeof(T));
      largest[k] = v > largest[k] ? v : largest[k];
    }
  for (; i < n; i++) {
    T v;
    std::memcpy(&v, data + Long(i) * Long(sizeof(T)), sizeof(T));
    largest[0] = v > largest[0] ? v : largest[0];
  }
  T result = 0;
  for (T v : largest) result = v > result ? v : result;
  return result;
}

// Every index of the buffer below the vertex count; the count a whole number of triangles.
Bool RenderIndicesValid(const IndexBuffer &ib, Int vtxs) {
  if (ib.indNum % 3) return false;
  if (!ib.indNum) return true;
  const Byte *data = ib.lockRead();
  if (!data) return false;
  Bool ok = vtxs > 0 && (ib.bit16 ? LargestIndex<UShort>(data, ib.indNum) : LargestIndex<UInt>(data, ib.indNum)) < UInt(vtxs);
  ib.unlockRead();
  return ok;
}

// Splits whose counts add up to the buffers' and whose bone lists fit the shaders' 60 matrices.
Bool RenderSplitsValid(const MeshRender &r) {
  if (!r.splitCount) return true;
  Long vtxs = 0, tris = 0;
  for (Int s = 0; s < r.splitCount; s++) {
    const BoneSplit &split = r.splits[s];
    if (split.vertexCount < 0 || split.triCount < 0 || split.boneCount < 0 || split.boneCount > MeshRenderMaxBones) return false;
    vtxs += split.vertexCount;
    tris += split.triCount;
  }
  return vtxs == r.vertexBuffer.vtxNum && tris == r.triCount;
}

// With splits and local bones, every vertex bone byte is below its split's bone count (0 is
// always accepted: the no-bone value).
Bool RenderLocalBonesValid(const MeshRender &r) {
  Int ofs = r.vtxOfs(VERTEX_BONES);
  if (!r.splitCount || ofs < 0 || !(r.storage & STORAGE_LOCAL_BONES)) return true;
  const Byte *data = r.vertexBuffer.lockRead();
  if (!data) return false;
  Bool ok = true;
  Long v = 0;
  for (Int s = 0; s < r.splitCount && ok; s++)
    for (Long end = v + r.splits[s].vertexCount; v < end && ok; v++)
      for (Int k = 0; k < 4; k++) {
        Byte b = data[v * r.vertexBuffer.vtxSize + ofs + k];
        if (b && b >= r.splits[s].boneCount) ok = false;
      }
  r.vertexBuffer.unlockRead();
  return ok;
}

Bool FormatFits(UInt format, Int vtx_size, UInt compress) { return !(format & ~VERTEX_RENDERABLE) && vtx_size == VtxSizeForFlags(format, compress); }

Bool ReadSplits(MeshRender &r, File &f, Int count) {
  if (count < 0 || Long(count) * Long(sizeof(BoneSplit)) > f.left()) return false;
  r.splitCount = count;
  r.splits = Alloc<BoneSplit>(count);
  return f.get(r.splits, Int(count * Long(sizeof(BoneSplit))));
}

// Versions 2 to 5: the two buffer forms, then storage, format and splits.
Bool ReadBuffers(MeshRender &r, File &f, UInt version) {
  if (!r.vertexBuffer.load(f) || !r.indexBuffer.load(f)) return false;
  if (!r.vertexBuffer.vtxNum && !r.indexBuffer.indNum) return f.ok();
  Byte storage;
  if (version >= 4) storage = f.getByte();
  else if (version == 3) {
    Byte a = f.getByte(), b = f.getByte();
    storage = (a ? STORAGE_COMPRESSED : 0) | (b ? STORAGE_SIGNED : STORAGE_LOCAL_BONES);
  } else
    storage = (f.getByte() ? STORAGE_COMPRESSED : 0) | STORAGE_LOCAL_BONES;
  r.storage = storage;
  r.format = f.getUInt();
  r.triCount = r.indexBuffer.indNum / 3;
  if (!f.ok() || !ReadSplits(r, f, f.getInt()) || !f.ok()) return false;
  if (!FormatFits(r.format, r.vertexBuffer.vtxSize, r.compressMode()) || !RenderIndicesValid(r.indexBuffer, r.vertexBuffer.vtxNum) ||
      !RenderSplitsValid(r) || !r.upgradeLoaded() || !RenderLocalBonesValid(r))
    return false;
  r.declaration = VtxDeclMap.tryGet(VtxFormatKey{r.format, r.compressMode()});
  if (!r.declaration) return false;
  if (version == 4) ConvertOldVertices(r, false, true);
  if (version <= 3) ConvertOldVertices(r, true, true);
  return f.ok();
}

// Versions 0 and 1: a header of their own, raw vertices and indices, then rebuilt in the current
// layout.
Bool ReadOldBuffers(MeshRender &r, File &f, UInt version) {
  if (version == 0) f.getByte();
  Int vtxs = f.getInt(), tris = f.getInt();
  if (!f.ok() || vtxs < 0 || tris < 0) return false;
  if (!vtxs || !tris) return true;
  Bool wide = f.getByte() != 0;
  Int vtx_size = f.getInt(), tri_bytes = f.getInt(), splits = version ? f.getInt() : 0;
  UInt format = f.getUInt();
  Long vtx_bytes = Long(vtx_size) * vtxs, ind_bytes = Long(tri_bytes) * tris;
  if (!f.ok() || !FormatFits(format, vtx_size, 0) || tri_bytes != (wide ? 12 : 6) || splits < 0 || Long(tris) * 3 > INT_MAX ||
      vtx_bytes > GpuBufferMaxBytes || Long(splits) * Long(sizeof(BoneSplit)) + vtx_bytes + ind_bytes > f.left())
    return false;
  r.declaration = VtxDeclMap.tryGet(VtxFormatKey{format, 0});
  if (!r.declaration || !r.vertexBuffer.create(vtx_size, vtxs, false) || !r.indexBuffer.create(tris * 3, !wide, false)) return false;
  r.triCount = tris;
  r.format = format;
  r.storage = version ? STORAGE_LOCAL_BONES : 0;
  if (!ReadSplits(r, f, splits)) return false;
  for (Bool vertices : {true, false}) {
    Byte *data = vertices ? r.vertexBuffer.lock(LOCK_WRITE) : r.indexBuffer.lock(LOCK_WRITE);
    if (!data) return false;
    f.get(data, Int(vertices ? vtx_bytes : ind_bytes));
    vertices ? r.vertexBuffer.unlock() : r.indexBuffer.unlock();
  }
  if (!f.ok() || !RenderIndicesValid(r.indexBuffer, vtxs) || !RenderSplitsValid(r)) return false;
  ConvertOldVertices(r, true, true);
  MeshBase base(r);
  return r.create(base, 0xFFFFFFFF, false, true);
}
}  // namespace

void ConvertOldVertices(MeshRender &render, Bool swap_colors, Bool float_weights) {
  Int color = swap_colors ? render.vtxOfs(VERTEX_COLOR) : -1, weight = float_weights ? render.vtxOfs(VERTEX_WEIGHTS) : -1;
  if (color < 0 && weight < 0) return;
  Byte *data = render.vertexBuffer.vtxNum > 0 ? render.vertexBuffer.lock(LOCK_READ_WRITE) : nullptr;
  if (!data) return;
  for (Int i = 0; i < render.vertexBuffer.vtxNum; i++) {
    Byte *v = data + Long(i) * render.vertexBuffer.vtxSize;
    if (color >= 0) std::swap(v[color], v[color + 2]);
    if (weight >= 0) {
      Flt w;
      std::memcpy(&w, v + weight, 4);
      VecB4 packed = PackedWeightFromFlt(w);
      std::memcpy(v + weight, &packed, 4);
    }
  }
  render.vertexBuffer.unlock();
}

Bool MeshRender::load(File &f) {
  del();
  UInt version = f.getVarUInt();
  if (f.ok() && version <= MeshRenderVersion && (version >= 2 ? ReadBuffers(*this, f, version) : ReadOldBuffers(*this, f, version)) && f.ok())
    return true;
  del();
  return false;
}

Bool MeshRender::save(File &f) const {
  f.putVarUInt(MeshRenderVersion);
  if (!vertexBuffer.save(f) || !indexBuffer.save(f)) return false;
  if (vertexBuffer.vtxNum || indexBuffer.indNum) {
    f.putPacked(storage, format, splitCount);
    if (splitCount > 0) f.put(splits, Int(CheckedBytes(splitCount, sizeof(BoneSplit))));
  }
  return f.ok();
}

Bool MeshRender::loadFile(File &f) {
  if (f.getUInt() == MeshMagicMSHR && f.ok()) return load(f);
  del();
  return false;
}

Bool MeshRender::loadFile(const Str &name) {
  File f;
  if (f.read(name)) return loadFile(f);
  del();
  return false;
}

Bool MeshRender::saveFile(File &f) const {
  f.putUInt(MeshMagicMSHR);
  return save(f);
}

Bool MeshRender::saveFile(const Str &name) const {
  return SaveMeshFile(name, [](File &f, CPtr render, CChar *) { return static_cast<const MeshRender *>(render)->saveFile(f); }, this);
}

Bool MeshRender::loadOrExit(const Str &name) {
  if (!loadFile(name)) MeshLoadStop(name);
  return true;
}
}  // namespace XN
