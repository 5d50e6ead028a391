#include "graphics/VtxBatch.h"

#include <cstring>

#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"

namespace XN {
namespace {
size_t VtxSize(Int type) {
  switch (type) {
    case VTX_2D_COLOR: return sizeof(Vtx2DColor);
    case VTX_3D_FLAT: return sizeof(Vec);
    case VTX_3D_COLOR: return sizeof(Vtx3DColor);
    default: return sizeof(Vec2);
  }
}
}  // namespace

void DrawVertices(Int type, UInt flags, const void *vertices, Int count) {
  VtxInd::setType(type, flags);
  if (Ptr room = VtxInd::addVtx(count)) std::memcpy(room, vertices, VtxSize(type) * size_t(count));
  VtxInd::end();
}

void DrawIndexed(Int type, const void *vertices, Int count, VtxIndices buffer, Int indices) {
  VtxInd::setType(type, 0);
  if (Ptr room = VtxInd::addVtx(count)) {
    std::memcpy(room, vertices, VtxSize(type) * size_t(count));
    VtxInd::flushIndexed(buffer, indices);
  }
  VtxInd::clear();
}

void DrawPoints(const Color &color, UInt flags, const Vec2 *points, Int count) {
  VtxInd::color(color);
  DrawVertices(VTX_2D_FLAT, flags, points, count);
}
void DrawPoints(const Color &color, UInt flags, const Vec *points, Int count) {
  VtxInd::color(color);
  DrawVertices(VTX_3D_FLAT, flags, points, count);
}
}  // namespace XN
