// The picture through a mask, one face of a cube picture, and the picture as a billboard: the
// drawing operations with vertex types and shader images of their own.
#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "graphics/ShaderImage.h"
#include "graphics/ShaderParam.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "image/ImageTexScale.h"
#include "math/Color.h"
#include "math/HalfVec.h"
#include "mesh/Material.h"
#include "shader/MainShader.h"
#include "string/Str8.h"

namespace XN {
namespace {
// The directions of each face's corners (top-left, top-right, bottom-left, bottom-right), faces
// in cube-map order +x, -x, +y, -y, +z, -z.
constexpr Flt CubeFaceDirs[6][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, 1}, {1, -1, -1}},     {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, -1}, {-1, -1, 1}},
    {{-1, 1, -1}, {1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},     {{-1, -1, 1}, {1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     {{1, 1, -1}, {-1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},
};

// A point of r as texture coordinates of a picture over r (v downward), scaled by scale.
Vec2 MaskCoords(const Vec2 &p, const Rect &r, const Vec2 &scale) {
  return Vec2((p.x - r.min.x) / (r.max.x - r.min.x) * scale.x, (p.y - r.max.y) / (r.min.y - r.max.y) * scale.y);
}
}  // namespace

void Image::drawMask(const Color &color, const Color &color2, const Rect &rect, const Image &mask, const Rect &mask_rect) const {
  Rect clip = rect;
  clip.intersect(mask_rect);
  if (clip.max.x < clip.min.x || clip.max.y < clip.min.y) return;
  VtxInd::color(color);
  VtxInd::color2(color2);
  VtxInd::image(this);
  ShaderImages.get(Str8("Col1"))->image = &mask;
  MaterialClear();  // a material set later binds its own "Col1" again
  VtxInd::setType(VTX_2D_MASK, VTX_STRIP);
  if (auto *v = static_cast<Vtx2DMask *>(VtxInd::addVtx(4))) {
    const Vec2 corners[4] = {Vec2(clip.min.x, clip.max.y), clip.max, clip.min, Vec2(clip.max.x, clip.min.y)};
    const Vec2 scale = ImageTexScale(*this), mask_scale = ImageTexScale(mask);
    for (Int i = 0; i < 4; i++)
      v[i] = Vtx2DMask{corners[i], MaskCoords(corners[i], rect, scale), MaskCoords(corners[i], mask_rect, mask_scale)};
  }
  VtxInd::end();
}

void Image::drawCubeFace(const Color &color, const Color &color2, const Rect &rect, Int face) const {
  if (UInt(face) > 5) return;
  VtxInd::shader(MainShader.shader ? MainShader.drawCubeFace : nullptr);  // its techniques live while it is loaded
  VtxInd::color(color);
  VtxInd::color2(color2);
  VtxInd::setType(VTX_2D_FONT, VTX_STRIP);  // position and a 3-float direction, 20 bytes
  ShaderImages.get(Str8("Rfl"))->image = this;
  if (auto *v = static_cast<Vtx2DFont *>(VtxInd::addVtx(4))) {
    const Vec2 corners[4] = {Vec2(rect.min.x, rect.max.y), rect.max, rect.min, Vec2(rect.max.x, rect.min.y)};
    for (Int i = 0; i < 4; i++) {
      const Flt(&d)[3] = CubeFaceDirs[face][i];
      v[i] = Vtx2DFont{corners[i], Vec2(d[0], d[1]), d[2]};
    }
  }
  VtxInd::end();
}

void Image::drawBillboard(const Color &color, Flt size, Flt param, const Vec &pos, Int alpha_mode) const {
  if (MainShader.pixSize) MainShader.pixSize->set(ImageTexScale(*this));
  D.alpha(Byte(alpha_mode));
  VtxInd::image(this);
  VtxInd::setType(VTX_BILB, VTX_STRIP);
  if (auto *v = static_cast<VtxBilb *>(VtxInd::addVtx(4))) {
    const VecH4 halves = HalfVec4(Vec4(0, 0, 0, param));
    const VecB4 corners[4] = {VecB4(0, 0, 0, 0), VecB4(255, 0, 0, 0), VecB4(0, 255, 0, 0), VecB4(255, 255, 0, 0)};
    for (Int i = 0; i < 4; i++) v[i] = VtxBilb{pos, halves, corners[i], size, color};
  }
  VtxInd::end();
}
}  // namespace XN
