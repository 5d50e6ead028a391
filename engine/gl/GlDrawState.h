#pragma once
// GlDrawState: what the GL device's draws keep from one call to the next (GlDraw.cpp): the
// vertex array object, the stream, stride and index buffer set for the next draw, and what the
// vertex attribute formats were last made from, so that draws from the same declaration, buffer
// and stride set none of them again.
#include "base/Types.h"

namespace XN {
class IndexBuffer;
class VertexBuffer;
class VtxDecl;

struct GlDrawState {
  UInt vao = 0;
  const VertexBuffer *stream = nullptr;
  const IndexBuffer *indices = nullptr;
  Int stride = 0;
  // What the attribute formats were made from.
  const VtxDecl *appliedDecl = nullptr;
  UInt appliedBuffer = 0;
  Int appliedStride = 0;
  UInt enabled = 0;  // attribute locations enabled, one bit each
};
}  // namespace XN
