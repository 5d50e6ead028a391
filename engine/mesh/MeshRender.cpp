// MeshRender records: buffers made and copied, freed, the layout's offsets, bone splits.
#include "mesh/MeshRender.h"

#include "graphics/VtxDecl.h"
#include "memory/Memory.h"
#include "mesh/MeshBase.h"
#include "mesh/MeshRenderLayout.h"

namespace XN {
namespace {
UInt ElementFlags(const VtxElement &e) {
  switch (e.usage) {
    case USAGE_POSITION: return e.usageIndex ? VERTEX_POSITION2 : VERTEX_POSITION;
    case USAGE_NORMAL: return VERTEX_NORMAL;
    // A DECL_UBYTE4N tangent element answers for the binormal too, so offsetOf(VERTEX_BINORMAL)
    // finds it in layouts without a binormal element of their own.
    case USAGE_TANGENT: return e.type == DECL_UBYTE4N ? VERTEX_TANGENT | VERTEX_BINORMAL : VERTEX_TANGENT;
    case USAGE_BINORMAL: return VERTEX_BINORMAL;
    case USAGE_TEXCOORD: return e.usageIndex == 0 ? VERTEX_UV0 : e.usageIndex == 1 ? VERTEX_UV1 : VERTEX_UV2;
    case USAGE_BLENDINDICES: return VERTEX_BONES;
    case USAGE_BLENDWEIGHT: return VERTEX_WEIGHTS;
    case USAGE_PSIZE: return VERTEX_SIZE;
    case USAGE_COLOR: return e.usageIndex ? VERTEX_COLOR : VERTEX_MATERIAL;
    default: return 0;
  }
}
}  // namespace

MeshVtxLayout::MeshVtxLayout(UInt format, UInt compress) : count(VtxElementsForFlags(format, compress, element)) {
  for (Int i = 0; i < count; i++) flags[i] = ElementFlags(element[i]);
}

// Returns the first element that shares any bit with flag, so pass a single flag when one
// particular array is wanted.
Int MeshVtxLayout::offsetOf(UInt flag) const {
  for (Int i = 0; i < count; i++)
    if (flags[i] & flag) return element[i].offset;
  return -1;
}

Int BoneSplit::findBone(Int bone) const {
  // The search is held to 256 entries even if boneCount is larger, and runs downward, so a bone
  // listed twice gives its highest slot.
  for (Int i = (boneCount < 256 ? boneCount : 256) - 1; i >= 0; i--)
    if (bones[i] == bone) return i;
  return -1;
}
// A bone missing from the split falls back to slot 0; use findBone where that must be told apart
// from a real slot 0.
Int BoneSplit::localBone(Int bone) const {
  Int i = findBone(bone);
  return i < 0 ? 0 : i;
}

UInt MeshRender::compressMode() const { return storage & STORAGE_COMPRESSED ? VTX_COMPRESS_NRM | VTX_COMPRESS_TAN_BIN : 0; }

MeshRender &MeshRender::del() {
  vertexBuffer.del();
  indexBuffer.del();
  Free(splits);
  storage = 0;
  triCount = splitCount = 0;
  format = 0;
  declaration = nullptr;
  return *this;
}

Bool MeshRender::createBuffers(Int vtxs, Int tris, UInt fmt, Bool compress, Bool zero) {
  UInt mode = compress ? VTX_COMPRESS_NRM | VTX_COMPRESS_TAN_BIN : 0;
  // The declaration depends only on format and compression, so it is looked up again just when one
  // of them changes or none is held.
  if (fmt != format || compress != Bool(storage & STORAGE_COMPRESSED)) declaration = nullptr;
  if (!declaration) declaration = VtxDeclMap.tryGet(VtxFormatKey{fmt, mode});
  // The product is formed as Long because 715827883 triangles already need 2147483649 indices,
  // more than Int holds.
  Long indices = Long(tris) * 3;
  // The vertex buffer keeps itself when asked for what it is (and unlocked).
  if (!declaration || vtxs < 0 || tris < 0 || indices > 0x7FFFFFFF || !vertexBuffer.createForFlags(vtxs, fmt, mode, false, zero) ||
      !indexBuffer.create(Int(indices), vtxs <= 65536, false, nullptr, zero)) {
    // Failure empties the whole record, so the earlier contents are lost as well.
    del();
    return false;
  }
  triCount = tris;
  format = fmt;
  storage = (compress ? STORAGE_COMPRESSED : 0) | STORAGE_LOCAL_BONES;
  // The old splits described the previous triangles and do not fit the new buffers.
  Free(splits);
  splitCount = 0;
  return true;
}

Bool MeshRender::create(const MeshRender &src) {
  // Without this test del would destroy the source before it is copied.
  if (&src == this) return true;
  del();
  if (!vertexBuffer.createCopy(src.vertexBuffer, -1) || !indexBuffer.createCopy(src.indexBuffer, -1)) {
    del();
    return false;
  }
  storage = src.storage;
  triCount = src.triCount;
  format = src.format;
  declaration = src.declaration;
  splitCount = src.splitCount;
  // The splits get their own allocation because del frees them for each record separately.
  splits = Alloc<BoneSplit>(splitCount);
  CopyN(splits, src.splits, splitCount);
  return true;
}

Int MeshRender::vtxOfs(UInt flag) const { return MeshVtxLayout(format, compressMode()).offsetOf(flag); }

// Points at the element within the first vertex; null when the buffer is not locked or the format
// lacks the element.
Byte *MeshRender::vtxLocked(UInt flag) const {
  Int ofs = vertexBuffer.lockData ? vtxOfs(flag) : -1;
  return ofs >= 0 ? vertexBuffer.lockData + ofs : nullptr;
}
}  // namespace XN
