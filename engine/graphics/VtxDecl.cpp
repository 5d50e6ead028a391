/*
 * Turns vertex component and compression flags into element lists, and keeps such lists with their
 * stride as declarations. createForFlags builds a list on the stack and passes it to create, which
 * checks each element and sets the count last, so a nonzero count marks a usable declaration.
 * VtxDeclMap takes the same path for a format it has to make.
 */
#include "graphics/VtxDecl.h"

#include "graphics/Display.h"
#include "graphics/GpuBuffer.h"

namespace XN {
namespace {
// Compares instead of subtracting because VTX_TEX2 is bit 31: an unsigned difference turned into
// Int could have the wrong sign.
Int CompareVtxFormat(const VtxFormatKey &a, const VtxFormatKey &b) {
  if (a.flags != b.flags) return a.flags < b.flags ? -1 : 1;
  if (a.compress != b.compress) return a.compress < b.compress ? -1 : 1;
  return 0;
}
Bool CreateVtxFormatDecl(VtxDecl &decl, const VtxFormatKey &key, Ptr) { return decl.createForFlags(key.flags, key.compress); }
}  // namespace

Map<VtxFormatKey, VtxDecl> VtxDeclMap(16, CompareVtxFormat, CreateVtxFormatDecl);

// The table follows the order of VTX_DECL_TYPE. An unknown type gives 0, which makes create refuse
// the element.
Int VtxElementSize(Byte type) {
  static constexpr Byte sizes[] = {4, 8, 12, 16, 4, 4, 4, 8};
  static_assert(sizeof(sizes) == DECL_NUM);
  return type < DECL_NUM ? sizes[type] : 0;
}

Int VtxAttribLocation(Byte usage, Byte index) {
  switch (usage) {
    case USAGE_POSITION: return index == 0 ? 0 : index == 1 ? 4 : -1;
    case USAGE_NORMAL: return index == 0 ? 1 : -1;
    case USAGE_TANGENT: return index == 0 ? 2 : -1;
    case USAGE_BINORMAL: return index == 0 ? 3 : -1;
    case USAGE_TEXCOORD: return index <= 2 ? 5 + index : -1;
    case USAGE_BLENDINDICES: return index == 0 ? 8 : -1;
    case USAGE_BLENDWEIGHT: return index == 0 ? 9 : -1;
    case USAGE_PSIZE: return index == 0 ? 10 : -1;
    case USAGE_COLOR: return index <= 1 ? 11 + index : -1;
    default: return -1;
  }
}

Bool VtxDecl::create(const VtxElement *list, Int num) {
  SyncLocker locker(D.lock);
  // Deleting first means a failed create leaves the declaration empty, not with its former
  // contents.
  del();
  if (!GpuDeviceExists() || !list || num <= 0 || num > VtxDeclMaxElements) return false;
  Int end = 0;
  for (Int i = 0; i < num; i++) {
    Int size = VtxElementSize(list[i].type);
    if (!size || VtxAttribLocation(list[i].usage, list[i].usageIndex) < 0) return false;
    elements[i] = list[i];
    // The stride is the furthest end, not a sum, so elements may come in any order or leave gaps.
    if (list[i].offset + size > end) end = list[i].offset + size;
  }
  count = num;
  stride = end;
  return true;
}

// create calls this while holding D.lock, so the lock must be re-entrant.
void VtxDecl::del() {
  if (!count) return;
  SyncLocker locker(D.lock);
  if (D.vtxDeclCurrent == this) D.vtxDecl(nullptr);
  count = stride = 0;
}

Bool VtxDeclElements(const VtxDecl *decl, VtxElement *out, Int &num) {
  num = 0;
  if (!decl || !decl->is()) return false;
  for (Int i = 0; i < decl->count; i++) out[i] = decl->elements[i];
  num = decl->count;
  return true;
}

// The order of the add calls fixes the offsets, so code that writes vertices must follow it.
// Position, normal and TEX0 with VTX_COMPRESS_NRM give offsets 0, 12 and 16, 24 bytes in all. The
// 13 possible elements fit the array of 16.
Int VtxElementsForFlags(UInt flags, UInt compress, VtxElement (&out)[VtxDeclMaxElements]) {
  Int n = 0, offset = 0;
  auto add = [&](Byte type, Byte usage, Byte index) {
    out[n++] = VtxElement{type, usage, index, UShort(offset)};
    offset += VtxElementSize(type);
  };
  // VTX_COMPRESS_TEX_8 wins when both texture flags are set.
  Byte tex = compress & VTX_COMPRESS_TEX_8 ? DECL_UBYTE4N : compress & VTX_COMPRESS_TEX ? DECL_FLOAT16_2 : DECL_FLOAT2;
  if (flags & VTX_POS) add(DECL_FLOAT3, USAGE_POSITION, 0);
  if (flags & VTX_NRM) add(compress & VTX_COMPRESS_NRM ? DECL_UBYTE4N : DECL_FLOAT3, USAGE_NORMAL, 0);
  if (compress & VTX_COMPRESS_TAN_BIN) {
    // Packed, tangent and binormal share one four-byte element, present if either is asked for.
    if (flags & (VTX_TAN | VTX_BIN)) add(DECL_UBYTE4N, USAGE_TANGENT, 0);
  } else {
    if (flags & VTX_TAN) add(DECL_FLOAT3, USAGE_TANGENT, 0);
    if (flags & VTX_BIN) add(DECL_FLOAT3, USAGE_BINORMAL, 0);
  }
  if (flags & VTX_HLP) add(DECL_FLOAT3, USAGE_POSITION, 1);
  if (flags & VTX_TEX0) add(tex, USAGE_TEXCOORD, 0);
  if (flags & VTX_TEX1) add(tex, USAGE_TEXCOORD, 1);
  if (flags & VTX_TEX2) add(tex, USAGE_TEXCOORD, 2);
  if (flags & VTX_MATRIX) add(DECL_UBYTE4, USAGE_BLENDINDICES, 0);
  if (flags & VTX_BLEND) add(DECL_UBYTE4N, USAGE_BLENDWEIGHT, 0);
  if (flags & VTX_SIZE) add(DECL_FLOAT1, USAGE_PSIZE, 0);
  if (flags & VTX_MATERIAL) add(DECL_UBYTE4N, USAGE_COLOR, 0);
  if (flags & VTX_COLOR) add(DECL_UBYTE4N, USAGE_COLOR, 1);
  return n;
}

Int VtxSizeForFlags(UInt flags, UInt compress) {
  VtxElement elements[VtxDeclMaxElements];
  Int n = VtxElementsForFlags(flags, compress, elements);
  // Offsets are consecutive, so the last element's end is the vertex size.
  return n ? elements[n - 1].offset + VtxElementSize(elements[n - 1].type) : 0;
}

Bool VtxDecl::createForFlags(UInt flags, UInt compress) {
  VtxElement list[VtxDeclMaxElements];
  return create(list, VtxElementsForFlags(flags, compress, list));
}
}  // namespace XN
