// The drawing of whole pictures, parts, turned, filtered, full-screen and tiled pictures as one
// textured strip of the immediate layer.
#include <cmath>

#include "geometry/Rect.h"
#include "geometry/RectCuts.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "image/ImageTexScale.h"
#include "math/Color.h"
#include "math/Rounding.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
// One strip of four vertices with the picture; the colours (both or neither) select the colour
// technique.
void DrawImageStrip(const Image &image, const Color *color, const Color *color2, const Vec2 (&pos)[4], const Vec2 (&tex)[4]) {
  if (color) {
    VtxInd::color(*color);
    VtxInd::color2(*color2);
  }
  VtxInd::image(&image);
  VtxInd::setType(VTX_2D_TEX, Byte(VTX_STRIP | (color ? VTX_TEX_COLOR : 0)));
  if (auto *v = static_cast<Vtx2DTex *>(VtxInd::addVtx(4)))
    for (Int i = 0; i < 4; i++) v[i] = Vtx2DTex{pos[i], tex[i]};
  VtxInd::end();
}

// The strip over pos with the texture corners of t (top-left, top-right, bottom-left,
// bottom-right in the picture), scaled for a partial picture.
void DrawImageCorners(const Image &image, const Color *color, const Color *color2, const Vec2 (&pos)[4], const Rect &t) {
  const Vec2 s = ImageTexScale(image);
  const Vec2 tex[4] = {Vec2(t.min.x * s.x, t.min.y * s.y), Vec2(t.max.x * s.x, t.min.y * s.y), Vec2(t.min.x * s.x, t.max.y * s.y),
                       Vec2(t.max.x * s.x, t.max.y * s.y)};
  DrawImageStrip(image, color, color2, pos, tex);
}

// The quad over r in strip order: top-left, top-right, bottom-left, bottom-right, with the
// texture coordinates of those corners given in T's terms (scaled for a partial picture).
void DrawImageQuad(const Image &image, const Color *color, const Color *color2, const Rect &r, const Rect &t) {
  const Vec2 pos[4] = {Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.max.y), Vec2(r.min.x, r.min.y), Vec2(r.max.x, r.min.y)};
  DrawImageCorners(image, color, color2, pos, t);
}

// The part turned a quarter turn counter-clockwise: corners bottom-left, top-left, bottom-right,
// top-right, the picture's left edge along the rectangle's bottom.
void DrawImageQuadVertical(const Image &image, const Color *color, const Color *color2, const Rect &r, const Rect &t) {
  const Vec2 pos[4] = {Vec2(r.min.x, r.min.y), Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.min.y), Vec2(r.max.x, r.max.y)};
  DrawImageCorners(image, color, color2, pos, t);
}

void DrawImageRotated(const Image &image, const Color *color, const Color *color2, const Vec2 &at, const Vec2 &size, Flt angle,
                      const Vec2 *pivot) {
  const Vec2 p = pivot ? *pivot : Vec2(0.5f, 0.5f);
  const Flt c = std::cos(angle), s = std::sin(angle);
  auto turn = [c, s](const Vec2 &v) { return Vec2(v.x * c - v.y * s, v.x * s + v.y * c); };
  const Vec2 origin = at - turn(Vec2(size.x * p.x, -size.y * p.y));
  const Vec2 pos[4] = {origin, origin + turn(Vec2(size.x, 0)), origin + turn(Vec2(0, -size.y)), origin + turn(Vec2(size.x, -size.y))};
  const Vec2 ts = ImageTexScale(image);
  const Vec2 tex[4] = {Vec2(0, 0), Vec2(ts.x, 0), Vec2(0, ts.y), ts};
  DrawImageStrip(image, color, color2, pos, tex);
}

const Rect WholeTexture(Vec2(0, 0), Vec2(1, 1));

// drawFilter: the plain quad unless the destination has more pixels than the picture on an
// axis; then the high-quality technique with the hardware size in "ImgSize".
void DrawImageFiltered(const Image &image, const Color *color, const Color *color2, const Rect &rect) {
  Vec2 pixels = Renderer.screenToPixelSize(rect.max - rect.min);
  if (RoundInt(pixels.x) <= image.size().x && RoundInt(pixels.y) <= image.size().y) {
    DrawImageQuad(image, color, color2, rect, WholeTexture);
    return;
  }
  if (MainShader.shader) VtxInd::shader(color ? MainShader.drawTexHQC : MainShader.drawTexHQ);
  if (MainShader.imgSize) {
    const Vec2 hw(Flt(image.hwSize().x), Flt(image.hwSize().y));
    MainShader.imgSize->set(Vec4(1 / hw.x, 1 / hw.y, hw.x, hw.y));
  }
  DrawImageQuad(image, color, color2, rect, WholeTexture);
}

// drawFs: the full screen fitted to the picture's aspect.
void DrawImageFullScreen(const Image &image, const Color *color, const Color *color2, Int fit_mode, Int filter) {
  Rect rect;
  FitRect(rect, Flt(image.size().x) / image.size().y, Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)), fit_mode);
  if (!filter) {
    DrawImageQuad(image, color, color2, rect, WholeTexture);
    return;
  }
  const Color white(255, 255, 255, 255), none(0, 0, 0, 0);
  DrawImageFiltered(image, color ? color : &white, color ? color2 : &none, rect);
}

// drawTile: repetitions 1/scale wide at the picture's aspect, with wrapping.
void DrawImageTiled(const Image &image, const Color *color, const Color *color2, const Rect &rect, Flt scale) {
  VtxInd::wrap();
  const Flt u = (rect.max.x - rect.min.x) * scale, v = Flt(image.size().x) / image.size().y * (rect.max.y - rect.min.y) * scale;
  const Vec2 pos[4] = {Vec2(rect.min.x, rect.max.y), rect.max, rect.min, Vec2(rect.max.x, rect.min.y)};
  const Vec2 tex[4] = {Vec2(0, 0), Vec2(u, 0), Vec2(0, v), Vec2(u, v)};
  DrawImageStrip(image, color, color2, pos, tex);
}
}  // namespace

void Image::draw(const Rect &rect) const { DrawImageQuad(*this, nullptr, nullptr, rect, WholeTexture); }
void Image::drawColor2(const Color &color, const Color &color2, const Rect &rect) const {
  DrawImageQuad(*this, &color, &color2, rect, WholeTexture);
}
void Image::drawPart(const Rect &screen_rect, const Rect &tex_rect) const { DrawImageQuad(*this, nullptr, nullptr, screen_rect, tex_rect); }
void Image::drawPart(const Color &color, const Color &color2, const Rect &screen_rect, const Rect &tex_rect) const {
  DrawImageQuad(*this, &color, &color2, screen_rect, tex_rect);
}
void Image::drawPartVertical(const Rect &screen_rect, const Rect &tex_rect) const {
  DrawImageQuadVertical(*this, nullptr, nullptr, screen_rect, tex_rect);
}
void Image::drawPartVertical(const Color &color, const Color &color2, const Rect &screen_rect, const Rect &tex_rect) const {
  DrawImageQuadVertical(*this, &color, &color2, screen_rect, tex_rect);
}
void Image::drawVertical(const Rect &rect) const { DrawImageQuadVertical(*this, nullptr, nullptr, rect, WholeTexture); }
void Image::drawVertical(const Color &color, const Color &color2, const Rect &rect) const {
  DrawImageQuadVertical(*this, &color, &color2, rect, WholeTexture);
}
void Image::drawRotate(const Vec2 &pos, const Vec2 &size, Flt angle, const Vec2 *pivot) const {
  DrawImageRotated(*this, nullptr, nullptr, pos, size, angle, pivot);
}
void Image::drawRotate(const Color &color, const Color &color2, const Vec2 &pos, const Vec2 &size, Flt angle, const Vec2 *pivot) const {
  DrawImageRotated(*this, &color, &color2, pos, size, angle, pivot);
}
}  // namespace XN

namespace XN {
void Image::drawFilter(const Rect &rect) const { DrawImageFiltered(*this, nullptr, nullptr, rect); }
void Image::drawFilter(const Color &color, const Color &color2, const Rect &rect) const { DrawImageFiltered(*this, &color, &color2, rect); }
void Image::drawFs(Int fit_mode, Int filter) const { DrawImageFullScreen(*this, nullptr, nullptr, fit_mode, filter); }
void Image::drawFs(const Color &color, const Color &color2, Int fit_mode, Int filter) const {
  DrawImageFullScreen(*this, &color, &color2, fit_mode, filter);
}
void Image::drawTile(const Rect &rect, Flt scale) const { DrawImageTiled(*this, nullptr, nullptr, rect, scale); }
void Image::drawTile(const Color &color, const Color &color2, const Rect &rect, Flt scale) const {
  DrawImageTiled(*this, &color, &color2, rect, scale);
}
}  // namespace XN
