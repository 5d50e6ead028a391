#pragma once
// Drawing a few vertices as one batch of immediate drawing, as the debug drawing of shapes does:
// select the layout and primitive, copy the vertices into the room VtxInd::addVtx gives (nothing
// when it gives none) and end the drawing. Main thread only, like all of VtxInd.
#include "graphics/VtxInd.h"

namespace XN {
struct Color;
struct Vec2;
struct Vec;

// count records of the layout type (VtxType of graphics/VtxInd.h) with the primitive flags.
void DrawVertices(Int type, UInt flags, const void *vertices, Int count);
// Plain positions in one colour, which is set first: 2-D or 3-D flat layouts.
void DrawPoints(const Color &color, UInt flags, const Vec2 *points, Int count);
void DrawPoints(const Color &color, UInt flags, const Vec *points, Int count);
// count records of the layout type as a triangle list through the first `indices` indices of
// a shared index list (graphics/VtxInd.h), then VtxInd::clear (also when no room was given).
void DrawIndexed(Int type, const void *vertices, Int count, const IndexBuffer &ib, Int indices);
}  // namespace XN
