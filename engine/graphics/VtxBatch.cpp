/*
 * Each function draws one self-contained immediate batch: it selects the layout, copies the
 * caller's vertices into the room given and draws them, leaving the drawing state reset. A count
 * above what the buffer holds gets no room and draws nothing.
 */
#include "graphics/VtxBatch.h"

#include <cstring>

#include "graphics/VtxInd.h"

namespace XN {
void DrawVertices(Int type, UInt flags, const void *vertices, Int count) {
  VtxInd::setType(Byte(type), Byte(flags));
  if (Ptr room = VtxInd::addVtx(count)) std::memcpy(room, vertices, size_t(VtxTypeSize(Byte(type))) * size_t(count));
  VtxInd::end();
}

void DrawIndexed(Int type, const void *vertices, Int count, const IndexBuffer &ib, Int indices) {
  VtxInd::setType(Byte(type), 0);
  if (Ptr room = VtxInd::addVtx(count)) {
    std::memcpy(room, vertices, size_t(VtxTypeSize(Byte(type))) * size_t(count));
    // Must come before clear, which drops queued vertices without drawing them.
    VtxInd::flushIndexed(ib, indices);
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
