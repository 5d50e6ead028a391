/*
 * Turns the engine's draw requests into GL draws. GpuStream and GpuIndices only note pointers and
 * a stride in GlDev.draw, without a GL call; the next draw picks them up. GlDrawPrepare then binds
 * the vertex array, renews the attribute formats if their source changed and counts the draw,
 * after which the caller translates primitive type and count for GL. Stream and declaration must
 * be set before a draw, and the index buffer too before an indexed one; a draw lacking one is
 * dropped uncounted.
 */
#include "gl/GlCalls.h"
#include "gl/GlDevice.h"
#include "gl/GlGpuBuffer.h"
#include "gl/GlSamplerUnits.h"
#include "graphics/Display.h"
#include "graphics/GpuDraw.h"
#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"
#include "graphics/VtxDecl.h"
#include "graphics/VtxInd.h"

namespace XN {
namespace {
struct GlElementFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
};
// By VTX_DECL_TYPE; VtxDecl::create admits no other type.
constexpr GlElementFormat ElementFormats[] = {
    {1, GL_FLOAT, GL_FALSE},          // DECL_FLOAT1
    {2, GL_FLOAT, GL_FALSE},          // DECL_FLOAT2
    {3, GL_FLOAT, GL_FALSE},          // DECL_FLOAT3
    {4, GL_FLOAT, GL_FALSE},          // DECL_FLOAT4
    {4, GL_UNSIGNED_BYTE, GL_TRUE},   // DECL_UBYTE4N
    {4, GL_UNSIGNED_BYTE, GL_FALSE},  // DECL_UBYTE4
    {2, GL_HALF_FLOAT, GL_FALSE},     // DECL_FLOAT16_2
    {4, GL_HALF_FLOAT, GL_FALSE},     // DECL_FLOAT16_4
};
static_assert(sizeof(ElementFormats) / sizeof(ElementFormats[0]) == DECL_NUM);
GLenum GlModeOfPrimitive(Byte primitive) {
  static constexpr GLenum modes[] = {GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP};
  return modes[primitive & 3];
}
// Lists use separate vertices and strips share them: 10 triangles need 30 vertices as a list but
// 12 as a strip, the default case.
Int GlVerticesOfPrimitives(Byte primitive, Int primitives) {
  switch (primitive) {
    case PRIM_LINE_LIST: return primitives * 2;
    case PRIM_LINE_STRIP: return primitives + 1;
    case PRIM_TRIANGLE_LIST: return primitives * 3;
    default: return primitives + 2;
  }
}

// Binds the vertex array object and makes the attribute formats follow stream, stride and
// declaration, and counts a draw of primitives in the frame's record; false when there is
// nothing to draw from.
Bool GlDrawPrepare(Int primitives) {
  GlDrawState &now = GlDev.draw;
  const VtxDecl *decl = D.vtxDeclCurrent;
  if (!Gl || !now.stream || !now.stream->buffer || !decl || !decl->is()) return false;
  GlDev.counted.draws++;
  GlDev.counted.primitives += primitives;
  GlSamplerUnitsApply();
  if (!now.vao) Gl->GenVertexArrays(1, &now.vao);
  Gl->BindVertexArray(now.vao);
  UInt name = GlGpuBufferBind(*now.stream->buffer, GL_ARRAY_BUFFER);
  // The vertex array remembers its formats, so an unchanged declaration, buffer name and stride
  // need no further calls. GpuStream zeroes appliedBuffer to make this test fail for a new stream.
  if (decl == now.appliedDecl && name == now.appliedBuffer && now.stride == now.appliedStride) return true;
  UInt enabled = 0;
  for (Int i = 0; i < decl->count; i++) {
    const VtxElement &e = decl->elements[i];
    Int location = VtxAttribLocation(e.usage, e.usageIndex);
    const GlElementFormat &f = ElementFormats[e.type];
    if (!(now.enabled >> location & 1)) Gl->EnableVertexAttribArray(location);
    // GL records the buffer bound to GL_ARRAY_BUFFER at this call, so the bind above has to come
    // first; the pointer argument is a byte offset into that buffer.
    Gl->VertexAttribPointer(location, f.size, f.type, f.normalized, now.stride, reinterpret_cast<void *>(uintptr_t(e.offset)));
    enabled |= 1u << location;
  }
  // Turns off what the previous declaration used and this one doesn't: with 1011 enabled before
  // and 0011 now, only location 3 is disabled.
  for (Int location = 0; location < 32; location++)
    if ((now.enabled & ~enabled) >> location & 1) Gl->DisableVertexAttribArray(location);
  now.enabled = enabled;
  now.appliedDecl = decl;
  now.appliedBuffer = name;
  now.appliedStride = now.stride;
  return true;
}
}  // namespace

void GpuStream(const VertexBuffer *vb, Int stride) {
  if (vb != GlDev.draw.stream) GlDev.draw.appliedBuffer = 0;  // a GL name may be reused after a deletion
  GlDev.draw.stream = vb;
  GlDev.draw.stride = stride;
}

void GpuIndices(const IndexBuffer *ib) { GlDev.draw.indices = ib; }

void GpuDrawPrimitive(Byte primitive, Int first, Int primitives) {
  if (primitives > 0 && GlDrawPrepare(primitives)) Gl->DrawArrays(GlModeOfPrimitive(primitive), first, GlVerticesOfPrimitives(primitive, primitives));
}

void GpuDrawIndexed(Byte primitive, Int base_vertex, Int primitives) {
  const IndexBuffer *ib = GlDev.draw.indices;
  if (primitives <= 0 || !ib || !ib->buffer || !GlDrawPrepare(primitives)) return;
  // The element buffer binding is part of the vertex array object, so this must follow
  // GlDrawPrepare, which binds that object.
  GlGpuBufferBind(*ib->buffer, GL_ELEMENT_ARRAY_BUFFER);
  Gl->DrawElementsBaseVertex(GlModeOfPrimitive(primitive), GlVerticesOfPrimitives(primitive, primitives), ib->bit16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             nullptr, base_vertex);
}

void GpuDrawIndexedRange(Byte primitive, Int min_index, Int vertices, Int start, Int primitives) {
  const IndexBuffer *ib = GlDev.draw.indices;
  if (primitives <= 0 || vertices <= 0 || !ib || !ib->buffer || !GlDrawPrepare(primitives)) return;
  GlGpuBufferBind(*ib->buffer, GL_ELEMENT_ARRAY_BUFFER);
  // GL wants the start in bytes and the last index inclusive: start 300 with 16-bit indices gives
  // 600, and min_index 10 with 50 vertices gives the range 10 to 59.
  uintptr_t offset = uintptr_t(start) * (ib->bit16 ? 2 : 4);
  Gl->DrawRangeElements(GlModeOfPrimitive(primitive), GLuint(min_index), GLuint(min_index + vertices - 1),
                        GlVerticesOfPrimitives(primitive, primitives), ib->bit16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                        reinterpret_cast<const void *>(offset));
}

void GpuDrawDel() {
  if (GlDev.draw.vao && Gl) Gl->DeleteVertexArrays(1, &GlDev.draw.vao);
  // Resetting everything matters for a later vertex array: stale enabled bits would make
  // GlDrawPrepare skip enabling its attributes.
  GlDev.draw = GlDrawState{};
}
}  // namespace XN
