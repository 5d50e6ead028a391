#pragma once
// The device's draw calls for vertex and index buffers, made by the GL layer (gl/GlDraw.cpp):
// the vertex stream and index list of the following draws, and the draws. The declaration is
// D's (D.vtxDecl); stream, declaration and stride become attribute formats on the device's one
// vertex array object when any of them changed. Counts are primitives of GPU_PRIMITIVE
// (graphics/VtxInd.h). Main thread only; without a device nothing is drawn.
#include "base/Types.h"

namespace XN {
class VertexBuffer;
class IndexBuffer;

void GpuStream(const VertexBuffer *vb, Int stride);
void GpuIndices(const IndexBuffer *ib);
// Primitives from vertex first of the stream.
void GpuDrawPrimitive(Byte primitive, Int first, Int primitives);
// Primitives through the index list from its start, each index added to base_vertex.
void GpuDrawIndexed(Byte primitive, Int base_vertex, Int primitives);
// Primitives through the index list from index start, whose values lie in min_index ..
// min_index + vertices - 1 (the range hint the device may use).
void GpuDrawIndexedRange(Byte primitive, Int min_index, Int vertices, Int start, Int primitives);
// Forgets the vertex array object and the applied formats (at the device's deletion).
void GpuDrawDel();
}  // namespace XN
