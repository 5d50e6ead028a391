#pragma once
// The nine-slice mesh of a panel image over a rectangle, as its draws send it: positions in
// screen units (y up), texture coordinates with v down from the picture's top. Plain
// arithmetic, any thread; the draws write it straight into the immediate layer's reserved room.
//
// Edges: the outer ones are the rectangle's, moved out by PanelImage::extensionOf; the inner
// x edges of each band lie column_size[band] (left, right) inside the rectangle's x edges, the
// inner rows row_size (top, bottom) inside its y edges, all times the shrink factor when the
// rectangle is below min_size (the inner edges do not follow the extension). Every row runs
// left to right with u 0, column_u[band].x, column_u[band].y, 1.
// - uniform_columns, 16 vertices: a 4 x 4 grid, rows from the top (v 0, row_v.x, row_v.y, 1),
//   every row at the top band's x edges (graphics' Grid3x3Indexes).
// - otherwise 20 vertices: 0-3 the top row and 4-7 the upper inner row at the top band's x
//   edges; 8-9 the upper inner row at the middle band's inner x edges; 10-13 the lower inner row
//   at the middle band's x edges; 14-15 the lower inner row at the bottom band's inner x edges;
//   16-19 the bottom row at the bottom band's x edges (graphics' Grid3x3SplitIndexes).
// A partial image (hardware size above the picture) has every texture coordinate multiplied
// by its partial fraction, so only the picture is sampled.
#include "geometry/Rect.h"
#include "graphics/VtxFormats.h"
#include "gui/PanelImage.h"

namespace XN {
inline constexpr Int PanelImageVerticesMax = 20;

// 16 with uniform_columns, else 20.
inline Int PanelImageVertexCount(const PanelImage &image) { return image.uniform_columns ? 16 : 20; }

// Writes the PanelImageVertexCount (image) vertices of the mesh over rect into out.
void PanelImageVertices(const PanelImage &image, const Rect &rect, Vtx2DTex *out);

// Test hook: when set, every nine-slice draw of a panel image hands it the vertices it has just
// written into the immediate layer's reserved room, before they are drawn (what is drawn does
// not change).
extern void (*PanelImageVerticesSent)(const Vtx2DTex *vertices, Int count);
}  // namespace XN
