#pragma once
// Vertex declarations: which attribute of a vertex lies where. A VtxDecl is our list of
// elements (type, usage, usage index, byte offset in the vertex) with its stride; the GL layer
// turns it into attribute formats on its one vertex array object when the declaration set with
// D.vtxDecl or the vertex stream changes. Each usage has its fixed attribute location, the one the
// shaders declare: POSITION0 0, NORMAL 1, TANGENT 2, BINORMAL 3, POSITION1 4, TEXCOORD0-2 5-7,
// BLENDINDICES 8, BLENDWEIGHT 9, PSIZE 10, COLOR0 11, COLOR1 12. FLOAT1-4 are floats, UBYTE4N
// normalised bytes, UBYTE4 bytes read as 0..255 floats, FLOAT16_2/4 half floats.
//
// VtxDeclMap holds one declaration per mesh vertex format (vertex flags, compression flags),
// made on first use from the component table (VtxDecl::createForFlags) and emptied by
// ShutVtxInd when the display is deleted.
//
// Threads: declarations are made and deleted under D.lock on any thread, used on the main
// thread. Failure: create gives false without a device, for no elements or more than
// VtxDeclMaxElements, and for an element whose usage has no attribute location.
#include "cache/Map.h"

namespace XN {
enum VTX_DECL_TYPE : Byte {
  DECL_FLOAT1,
  DECL_FLOAT2,
  DECL_FLOAT3,
  DECL_FLOAT4,
  DECL_UBYTE4N,
  DECL_UBYTE4,
  DECL_FLOAT16_2,
  DECL_FLOAT16_4,
  DECL_NUM  // the number of types
};
enum VTX_USAGE : Byte {
  USAGE_POSITION,
  USAGE_NORMAL,
  USAGE_TANGENT,
  USAGE_BINORMAL,
  USAGE_TEXCOORD,
  USAGE_BLENDINDICES,
  USAGE_BLENDWEIGHT,
  USAGE_PSIZE,
  USAGE_COLOR,
};
struct VtxElement {
  Byte type, usage, usageIndex;
  UShort offset;
};
constexpr Int VtxDeclMaxElements = 16;

// Bytes of an element of type; its component count; whether its components are normalised.
Int VtxElementSize(Byte type);
// The attribute location of usage and index; -1 when none.
Int VtxAttribLocation(Byte usage, Byte usage_index);

class VtxDecl {
 public:
  VtxDecl() = default;
  ~VtxDecl() { del(); }
  VtxDecl(const VtxDecl &) = delete;
  VtxDecl &operator=(const VtxDecl &) = delete;

  Bool create(const VtxElement *elements, Int count);
  // The elements of the mesh vertex components (the table of VtxSizeForFlags) at consecutive
  // offsets.
  Bool createForFlags(UInt vertex_flags, UInt compress);
  // Unset from D first when it is the current declaration.
  void del();
  Bool is() const { return count > 0; }

  VtxElement elements[VtxDeclMaxElements];
  Int count = 0;   // 0: not created
  Int stride = 0;  // bytes up to the end of the last element
};

// The elements of decl into out (at most VtxDeclMaxElements); false for null or an empty one.
Bool VtxDeclElements(const VtxDecl *decl, VtxElement *out, Int &count);

// Mesh vertex components (MeshBase flag bits) and the compression flags that pack them.
enum VTX_COMPONENT : UInt {
  VTX_POS = 1u << 0,
  VTX_NRM = 1u << 1,
  VTX_TAN = 1u << 2,
  VTX_BIN = 1u << 3,
  VTX_TEX0 = 1u << 4,
  VTX_TEX1 = 1u << 5,
  VTX_MATRIX = 1u << 6,
  VTX_BLEND = 1u << 7,
  VTX_SIZE = 1u << 8,
  VTX_MATERIAL = 1u << 27,
  VTX_HLP = 1u << 28,
  VTX_COLOR = 1u << 29,
  VTX_TEX2 = 1u << 31,
};
enum VTX_COMPRESS : UInt {
  VTX_COMPRESS_NRM = 1,
  VTX_COMPRESS_TAN_BIN = 2,
  VTX_COMPRESS_TEX = 4,
  VTX_COMPRESS_TEX_8 = 8,
};
// Bytes of one vertex with the components of vertex_flags stored as compress says.
Int VtxSizeForFlags(UInt vertex_flags, UInt compress);
// The element list of those components at consecutive offsets; the element count.
Int VtxElementsForFlags(UInt vertex_flags, UInt compress, VtxElement (&out)[VtxDeclMaxElements]);

struct VtxFormatKey {
  UInt flags, compress;
};
extern Map<VtxFormatKey, VtxDecl> VtxDeclMap;
}  // namespace XN
