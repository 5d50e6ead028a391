// The picture as a 3x3 grid and as a frame band: vertices of type 3 drawn with the layer's
// shared 3x3-grid and frame index lists (or the frame as one closed strip).
#include <algorithm>

#include "geometry/Rect.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "image/ImageTexScale.h"
#include "math/Color.h"

namespace XN {
namespace {
// The border on one axis: at most half the extent, with the extent's sign.
Flt GridBorder(Flt border, Flt extent) {
  // A border of 0.3 on an extent of 0.4 becomes 0.2, so the inner edges meet instead of crossing;
  // on an extent of -0.4 it becomes -0.2, which keeps a mirrored rectangle mirrored.
  Flt half = extent / 2;
  return half >= 0 ? std::min(border, half) : std::max(-border, half);
}

// 16 vertices, 4 * row + column, row 0 at the top; indices of the 3x3 list drawn (54: every
// cell, 48: all but the centre).
void DrawImageGrid(const Image &image, const Color &color, const Color &color2, const Rect &rect, Flt border, Flt tex_border,
                   Bool vertical, Int indices) {
  VtxInd::color(color);
  VtxInd::color2(color2);
  VtxInd::image(&image);
  VtxInd::setType(VTX_2D_TEX, VTX_TEX_COLOR);
  if (auto *v = static_cast<Vtx2DTex *>(VtxInd::addVtx(16))) {
    const Flt bx = GridBorder(border, rect.max.x - rect.min.x), by = GridBorder(border, rect.max.y - rect.min.y);
    const Flt x[4] = {rect.min.x, rect.min.x + bx, rect.max.x - bx, rect.max.x};
    const Flt y[4] = {rect.max.y, rect.max.y - by, rect.min.y + by, rect.min.y};
    // The texture border is a fraction of the picture, the same on both axes and independent of
    // the screen border, so the corner cells keep their part of the picture while the others
    // stretch.
    const Flt t[4] = {0, tex_border, 1 - tex_border, 1};
    const Vec2 s = ImageTexScale(image);
    for (Int r = 0; r < 4; r++)
      for (Int c = 0; c < 4; c++) {
        // Turned, the top row reads u = 1 and the bottom row u = 0, so the picture's left edge
        // lies along the bottom; the positions and borders stay unturned.
        Vec2 tex = vertical ? Vec2(1 - t[r], t[c]) : Vec2(t[c], t[r]);
        v[4 * r + c] = Vtx2DTex{Vec2(x[c], y[r]), Vec2(tex.x * s.x, tex.y * s.y)};
      }
  }
  // Leaving out the centre by count alone relies on its six indices being the last of the shared
  // list.
  VtxInd::flushIndexed(Grid3x3Indexes, indices);
  VtxInd::clear();
}

// Ten vertices form a band of four sides, with v running from 0 on the outer edge to the picture's
// full height on the inner one. Both colours are given or neither.
void DrawImageFrame(const Image &image, const Color *color, const Color *color2, const Rect &r, Flt thickness, Flt tex_scale,
                    Flt tex_offset, Bool continuous) {
  if (color) {
    VtxInd::color(*color);
    VtxInd::color2(*color2);
  }
  VtxInd::image(&image);
  VtxInd::wrapX();
  VtxInd::setType(VTX_2D_TEX, Byte((continuous ? VTX_STRIP : 0) | (color ? VTX_TEX_COLOR : 0)));
  if (auto *v = static_cast<Vtx2DTex *>(VtxInd::addVtx(10))) {
    const Flt a = thickness, ix0 = r.min.x + a, ix1 = r.max.x - a, iy0 = r.min.y + a, iy1 = r.max.y - a;
    // k turns screen length into repetitions of the picture at its own aspect. For a 64x32 picture
    // and thickness 0.1, one repetition is 0.2 long, so k is 5 and a side of length 1 gets u = 5;
    // e is the u covered by one thickness, here 0.5.
    const Flt k = 1 / (Flt(image.size().x) / image.size().y * a), lx = (r.max.x - r.min.x) * k, ly = (r.max.y - r.min.y) * k, e = a * k;
    const Flt sv = ImageTexScale(image).y;
    Vec2 pos[10];
    Flt u[10], tv[10];
    if (continuous) {
      // Outer and inner points alternate clockwise from the top left, and the last pair repeats
      // the first to close the band.
      const Vec2 p[10] = {Vec2(r.min.x, r.max.y), Vec2(ix0, iy1), r.max,       Vec2(ix1, iy1), Vec2(r.max.x, r.min.y),
                          Vec2(ix1, iy0),         r.min,          Vec2(ix0, iy0), Vec2(r.min.x, r.max.y), Vec2(ix0, iy1)};
      // Both points of a corner share one u, which grows all the way round; the closing pair
      // therefore needs its own vertices, with u = 16 instead of 0 for lx = 5 and ly = 3.
      const Flt q[10] = {0, 0, lx, lx, lx + ly, lx + ly, 2 * lx + ly, 2 * lx + ly, 2 * lx + 2 * ly, 2 * lx + 2 * ly};
      for (Int i = 0; i < 10; i++) pos[i] = p[i], u[i] = q[i], tv[i] = i & 1 ? sv : 0;
    } else {
      // Outer corners are 0 to 3, inner ones 4 to 7, and 8 and 9 repeat the bottom right corner.
      const Vec2 p[10] = {Vec2(r.min.x, r.max.y), r.max,          Vec2(r.max.x, r.min.y), r.min,          Vec2(ix0, iy1),
                          Vec2(ix1, iy1),         Vec2(ix1, iy0), Vec2(ix0, iy0),         Vec2(r.max.x, r.min.y), Vec2(ix1, iy0)};
      // Inner corners are shifted by e, so the picture is not slanted at the mitres. The right
      // side reaches the bottom right corner with lx - ly and the bottom side with ly - lx, 2 and
      // -2 for lx = 5 and ly = 3, hence the second pair there.
      const Flt q[10] = {0, lx, lx - ly, ly, e, lx - e, lx - ly + e, ly - e, ly - lx, ly - lx + e};
      for (Int i = 0; i < 10; i++) pos[i] = p[i], u[i] = q[i], tv[i] = (i >= 4 && i <= 7) || i == 9 ? sv : 0;
    }
    const Bool moved = tex_scale != 1 || tex_offset != 0;
    for (Int i = 0; i < 10; i++) v[i] = Vtx2DTex{pos[i], Vec2(moved ? u[i] * tex_scale + tex_offset : u[i], tv[i])};
  }
  if (continuous) {
    VtxInd::end();
  } else {
    VtxInd::flushIndexed(FrameIndexes, 24);
    VtxInd::clear();
  }
}
}  // namespace

void Image::draw3x3(const Color &color, const Color &color2, const Rect &rect, Flt border, Flt tex_border) const {
  DrawImageGrid(*this, color, color2, rect, border, tex_border, false, 54);
}
void Image::draw3x3Frame(const Color &color, const Color &color2, const Rect &rect, Flt border, Flt tex_border) const {
  DrawImageGrid(*this, color, color2, rect, border, tex_border, false, 48);
}
void Image::draw3x3Vertical(const Color &color, const Color &color2, const Rect &rect, Flt border, Flt tex_border) const {
  DrawImageGrid(*this, color, color2, rect, border, tex_border, true, 54);
}
void Image::drawFrame(const Rect &rect, Flt thickness, Flt tex_scale, Flt tex_offset, Bool continuous) const {
  DrawImageFrame(*this, nullptr, nullptr, rect, thickness, tex_scale, tex_offset, continuous);
}
void Image::drawFrame(const Color &color, const Color &color2, const Rect &rect, Flt thickness, Flt tex_scale, Flt tex_offset,
                      Bool continuous) const {
  DrawImageFrame(*this, &color, &color2, rect, thickness, tex_scale, tex_offset, continuous);
}
}  // namespace XN
