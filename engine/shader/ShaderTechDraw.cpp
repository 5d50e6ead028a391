#include <utility>

#include "geometry/Rect.h"
#include "graphics/CachedShaderParam.h"
#include "graphics/Display.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "shader/ShaderTech.h"

namespace XN {
namespace {
CachedShaderParam TechDrawParamPixSize("PixSize");  // set per draw

// The quad of a technique draw: positions in clip space of the viewport and texture
// coordinates, corners left top, right top, left bottom, right bottom.
struct TechQuad {
  Vec2 pos[4], tex[4];
};

Rect Pixels(const RectI &r) { return Rect{{Flt(r.min.x), Flt(r.min.y)}, {Flt(r.max.x), Flt(r.max.y)}}; }

void Corners(Vec2 (&v)[4], Flt left, Flt top, Flt right, Flt bottom) {
  v[0] = Vec2(left, top);
  v[1] = Vec2(right, top);
  v[2] = Vec2(left, bottom);
  v[3] = Vec2(right, bottom);
}

// The positions of rect (screen units) over the viewport, with p its pixel rectangle ordered
// min to max; false when it misses the viewport.
Bool RectPositions(const Rect &rect, TechQuad &quad, Rect &p) {
  p = D.screenToTargetPixels ? Pixels(D.screenToTargetPixels(rect)) : rect;
  Bool swap_x = p.max.x < p.min.x, swap_y = p.max.y < p.min.y;
  if (swap_x) std::swap(p.min.x, p.max.x);
  if (swap_y) std::swap(p.min.y, p.max.y);
  Rect v = Pixels(D.viewport);
  p.min.x = p.min.x > v.min.x ? p.min.x : v.min.x;
  p.min.y = p.min.y > v.min.y ? p.min.y : v.min.y;
  p.max.x = p.max.x < v.max.x ? p.max.x : v.max.x;
  p.max.y = p.max.y < v.max.y ? p.max.y : v.max.y;
  if (p.min.x >= p.max.x || p.min.y >= p.max.y) return false;
  Flt left = (p.min.x - v.min.x) / (v.max.x - v.min.x) * 2 - 1, right = (p.max.x - v.min.x) / (v.max.x - v.min.x) * 2 - 1;
  Flt top = (v.max.y - p.min.y) / (v.max.y - v.min.y) * 2 - 1, bottom = (v.max.y - p.max.y) / (v.max.y - v.min.y) * 2 - 1;
  if (swap_x) std::swap(left, right);
  if (swap_y) std::swap(top, bottom);
  Corners(quad.pos, left, top, right, bottom);
  return true;
}

void TargetCoords(TechQuad &quad, const Rect &p) {
  Flt w = Flt(D.targetSize.x), h = Flt(D.targetSize.y);
  Corners(quad.tex, p.min.x / w, p.min.y / h, p.max.x / w, p.max.y / h);
}

// Sets the draw up, writes the quad and ends it (drawing it); without room nothing is drawn.
void DrawTechQuad(ShaderTech &tech, const Image *src, const TechQuad &quad) {
  VtxInd::image(src);
  VtxInd::shader(&tech);
  VtxInd::setType(VTX_2D_TEX, VTX_STRIP);
  if (src)
    if (ShaderParam *pix_size = TechDrawParamPixSize()) pix_size->set(Vec2(1.0f / src->hwSize().x, 1.0f / src->hwSize().y));
  if (auto *v = static_cast<Vtx2DTex *>(VtxInd::addVtx(4)))
    for (Int i = 0; i < 4; i++) v[i] = Vtx2DTex{quad.pos[i], quad.tex[i]};
  VtxInd::end();
}

const TechQuad Whole = {{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
}  // namespace

void ShaderTech::draw(const Image *src, const Rect *rect) {
  TechQuad quad = Whole;
  Rect p;
  if (rect) {
    if (!RectPositions(*rect, quad, p)) return;
    TargetCoords(quad, p);
  } else if (D.viewport.min.x != 0 || D.viewport.min.y != 0 || D.viewport.max.x != D.targetSize.x || D.viewport.max.y != D.targetSize.y) {
    TargetCoords(quad, Pixels(D.viewport));
  }
  DrawTechQuad(*this, src, quad);
}

void ShaderTech::drawRT(const Image *src, const Rect *rect, const Rect &tex) {
  TechQuad quad = Whole;
  Rect p;
  if (rect && !RectPositions(*rect, quad, p)) return;
  Corners(quad.tex, tex.min.x, tex.min.y, tex.max.x, tex.max.y);
  DrawTechQuad(*this, src, quad);
}
}  // namespace XN
