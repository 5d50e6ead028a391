// Panel image drawing: the nine-slice mesh (gui/PanelImageMesh.h), cut at a fraction or turned a
// quarter, written into one reservation of the immediate layer and drawn through its shared 3x3
// index lists; and the editing aids in lines.
#include <algorithm>

#include "geometry/Rect.h"
#include "graphics/VtxBatch.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "gui/PanelImage.h"
#include "gui/PanelImageMesh.h"
#include "math/ColorConstants.h"
#include "math/Interpolation.h"

namespace XN {
void (*PanelImageVerticesSent)(const Vtx2DTex *vertices, Int count) = nullptr;

namespace {
// The vertex rows of each layout, left to right. In the 20-vertex layout the middle band's
// upper row and the bottom band's upper row share their outer vertices with the row above
// (inner_only: only their two inner vertices are theirs to cut).
struct MeshRow {
  Byte v[4];
  Bool inner_only;
};
constexpr MeshRow GridRows[] = {{{0, 1, 2, 3}, false}, {{4, 5, 6, 7}, false}, {{8, 9, 10, 11}, false}, {{12, 13, 14, 15}, false}};
constexpr MeshRow SplitRows[] = {{{0, 1, 2, 3}, false},     {{4, 5, 6, 7}, false},     {{4, 8, 9, 7}, true},
                                 {{10, 11, 12, 13}, false}, {{10, 14, 15, 13}, true}, {{16, 17, 18, 19}, false}};

// Cuts one row of the uncut mesh in at x = t into out: a vertex right of t moves onto it, its
// texture u the one at t in the row's first column that holds t (u of the row's first vertex
// when t lies left of the row).
void CutRow(const Vtx2DTex *in, Vtx2DTex *out, const MeshRow &row, Flt t) {
  for (Int j = row.inner_only ? 1 : 0, end = row.inner_only ? 3 : 4; j < end; j++) {
    if (in[row.v[j]].pos.x <= t) continue;
    Flt u = in[row.v[0]].tex.x;
    for (Int k = 0; k < j; k++) {
      const Vtx2DTex &a = in[row.v[k]], &b = in[row.v[k + 1]];
      if (a.pos.x <= t && t < b.pos.x) {
        u = Lerp(a.tex.x, b.tex.x, (t - a.pos.x) / (b.pos.x - a.pos.x));
        break;
      }
    }
    out[row.v[j]].pos.x = t;
    out[row.v[j]].tex.x = u;
  }
}

// A cut at a fraction of the width: where, and whether at all.
struct Cut {
  Bool on = false;
  Flt frac = 1;
  Bool of_extended = false;
};

// The mesh over rect, cut and turned as asked, into out (PanelImageVertexCount vertices).
// Turned, the mesh is made over rect's quarter turn clockwise (width and height exchanged) and
// each vertex turned back counter-clockwise, (x, y) -> (-y, x).
void MakeMesh(const PanelImage &image, const Rect &rect, Bool vertical, const Cut &cut, Vtx2DTex *out) {
  const Rect area = vertical ? Rect(Vec2(rect.min.y, -rect.max.x), Vec2(rect.max.y, -rect.min.x)) : rect;
  const Int n = PanelImageVertexCount(image);
  PanelImageVertices(image, area, out);
  if (cut.on) {
    const Vec2 size(area.max.x - area.min.x, area.max.y - area.min.y);
    const Flt e = cut.of_extended ? image.extensionOf(size).x : 0;
    // Exact at both ends: 0 gives the left edge, 1 the right one.
    const Flt t = (area.min.x - e) * (1 - cut.frac) + (area.max.x + e) * cut.frac;
    Vtx2DTex uncut[PanelImageVerticesMax];
    std::copy(out, out + n, uncut);
    if (image.uniform_columns)
      for (const MeshRow &row : GridRows) CutRow(uncut, out, row, t);
    else
      for (const MeshRow &row : SplitRows) CutRow(uncut, out, row, t);
  }
  if (vertical)
    for (Int i = 0; i < n; i++) out[i].pos = Vec2(-out[i].pos.y, out[i].pos.x);
}

// One reservation of the mesh's vertices and one indexed draw of its first `indices` indices
// (54 every cell, 48 all but the centre), then the batch is cleared.
void DrawMesh(const PanelImage &image, const Color &color, const Color &color_add, const Rect &rect, Bool vertical, const Cut &cut,
              Int indices) {
  VtxInd::color(color);
  VtxInd::color2(color_add);
  VtxInd::image(&image);
  VtxInd::setType(VTX_2D_TEX, VTX_TEX_COLOR);
  const Int n = PanelImageVertexCount(image);
  if (auto *v = static_cast<Vtx2DTex *>(VtxInd::addVtx(n))) {
    Vtx2DTex mesh[PanelImageVerticesMax];
    MakeMesh(image, rect, vertical, cut, mesh);
    std::copy(mesh, mesh + n, v);
    if (PanelImageVerticesSent) PanelImageVerticesSent(v, n);
  }
  VtxInd::flushIndexed(image.uniform_columns ? Grid3x3Indexes : Grid3x3SplitIndexes, indices);
  VtxInd::clear();
}

// The picture fraction (u, v down from the top) on rect.
Vec2 OnRect(const Rect &rect, Flt u, Flt v) { return Vec2(Lerp(rect.min.x, rect.max.x, u), Lerp(rect.max.y, rect.min.y, v)); }
}  // namespace

void PanelImage::draw(const Color &color, const Color &color_add, const Rect &rect) const { DrawMesh(*this, color, color_add, rect, false, Cut(), 54); }
void PanelImage::draw(const Rect &rect) const { draw(WHITE, TRANSPARENT, rect); }
void PanelImage::drawBorders(const Color &color, const Color &color_add, const Rect &rect) const {
  DrawMesh(*this, color, color_add, rect, false, Cut(), 48);
}
void PanelImage::drawFrac(const Color &color, const Color &color_add, const Rect &rect, Flt frac, Bool frac_of_extended) const {
  DrawMesh(*this, color, color_add, rect, false, Cut{true, frac, frac_of_extended}, 54);
}
void PanelImage::drawVertical(const Color &color, const Color &color_add, const Rect &rect) const {
  DrawMesh(*this, color, color_add, rect, true, Cut(), 54);
}
void PanelImage::drawVertical(const Rect &rect) const { drawVertical(WHITE, TRANSPARENT, rect); }
void PanelImage::drawVerticalFrac(const Color &color, const Color &color_add, const Rect &rect, Flt frac, Bool frac_of_extended) const {
  DrawMesh(*this, color, color_add, rect, true, Cut{true, frac, frac_of_extended}, 54);
}

void PanelImage::drawLines(const Color &color, const Rect &rect) const {
  Vtx2DTex v[PanelImageVerticesMax];
  PanelImageVertices(*this, rect, v);
  // Per layout: the outer corners (top left, bottom right), the first vertex of the two inner
  // rows, and each band's two inner vertices.
  static constexpr Int Grid[] = {0, 15, 4, 8, 1, 2, 5, 6, 13, 14}, Split[] = {0, 19, 4, 10, 1, 2, 8, 9, 17, 18};
  const Int *at = uniform_columns ? Grid : Split;
  const Flt left = v[at[0]].pos.x, top = v[at[0]].pos.y, right = v[at[1]].pos.x, bottom = v[at[1]].pos.y;
  const Flt upper = v[at[2]].pos.y, lower = v[at[3]].pos.y;
  const Flt band_top[3] = {top, upper, lower}, band_bottom[3] = {upper, lower, bottom};
  Vec2 lines[16] = {Vec2(left, upper), Vec2(right, upper), Vec2(left, lower), Vec2(right, lower)};
  for (Int band = 0, i = 4; band < 3; band++)
    for (Int side = 0; side < 2; side++, i += 2) {
      const Flt x = v[at[4 + 2 * band + side]].pos.x;
      lines[i] = Vec2(x, band_top[band]), lines[i + 1] = Vec2(x, band_bottom[band]);
    }
  Rect(Vec2(left, bottom), Vec2(right, top)).draw(color, false);
  DrawPoints(color, VTX_LINES, lines, 16);
}

void PanelImage::drawScaleLines(const Color &color, const Rect &rect) const {
  const Flt left = content[0], top = content[1], right = content[2], bottom = content[3];
  const Flt band_top[3] = {top, row_v.x, row_v.y}, band_bottom[3] = {row_v.x, row_v.y, bottom};
  Vec2 lines[16] = {OnRect(rect, left, row_v.x), OnRect(rect, right, row_v.x), OnRect(rect, left, row_v.y), OnRect(rect, right, row_v.y)};
  for (Int band = 0, i = 4; band < 3; band++)
    for (Flt u : {column_u[band].x, column_u[band].y}) {
      lines[i++] = OnRect(rect, u, band_top[band]);
      lines[i++] = OnRect(rect, u, band_bottom[band]);
    }
  Rect(OnRect(rect, left, bottom), OnRect(rect, right, top)).draw(color, false);
  DrawPoints(color, VTX_LINES, lines, 16);
}
}  // namespace XN
