#include <algorithm>

#include "geometry/Rect.h"
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/VtxFormats.h"
#include "graphics/VtxInd.h"
#include "image/Image.h"
#include "image/ImageDevice.h"
#include "math/Rounding.h"
#include "math/Vec4.h"
#include "renderer/KeptTargets.h"
#include "shader/MainShader.h"

namespace XN {
namespace {
// rect (null: all of size) clipped to size; false when nothing is left.
Bool ClipToSize(const RectI *rect, const VecI &size, RectI &clipped) {
  clipped = RectI({0, 0}, {size.x, size.y});
  if (rect) {
    clipped.min = VecI2(std::max(0, rect->min.x), std::max(0, rect->min.y));
    clipped.max = VecI2(std::min(rect->max.x, size.x), std::min(rect->max.y, size.y));
  }
  return clipped.min.x < clipped.max.x && clipped.min.y < clipped.max.y;
}

Bool InUnitRange(const Vec4 &c) {
  for (Flt v : {c.x, c.y, c.z, c.w})
    if (!(v >= 0 && v <= 1)) return false;
  return true;
}

// Draws colour over the current viewport through the main shader ("SetCol"), with scissoring
// forbidden and blending off for the draw; a colour a device fill cannot hold (outside 0..1)
// reaches the target this way. Without the main shader nothing is drawn.
void DrawColorOverViewport(const Vec4 &colour) {
  if (!MainShader.shader) return;
  Bool clip_allowed = D.clipAllowed;
  D.clipAllow(false);
  Byte alpha = D.alpha(ALPHA_NONE);
  ShaderDrawColor(colour);
  D.alpha(alpha);
  D.clipAllow(clip_allowed);
}

// One axis of ImageFitRects: the edges of the uv range min..max on whole pixels of the smaller
// size, scaled in integers to the larger one.
void FitAxis(Int src_size, Int dest_size, Flt min, Flt max, Int &src0, Int &src1, Int &dest0, Int &dest1) {
  Bool dest_smaller = dest_size < src_size;
  Int small = dest_smaller ? dest_size : src_size, large = dest_smaller ? src_size : dest_size;
  Int a = RoundInt(small * min), b = RoundInt(small * max);
  Int scaled_a = small ? Int(Long(a) * large / small) : 0, scaled_b = small ? Int(Long(b) * large / small) : 0;
  if (dest_smaller) {
    dest0 = a, dest1 = b, src0 = scaled_a, src1 = scaled_b;
  } else {
    src0 = a, src1 = b, dest0 = scaled_a, dest1 = scaled_b;
  }
}
}  // namespace

void ImageFitRects(const Image &src, const Image &dest, RectI &src_rect, RectI &dest_rect, const Rect &screen_rect) {
  Rect uv = D.screenToUV(screen_rect);
  FitAxis(src.hwSize().x, dest.hwSize().x, uv.min.x, uv.max.x, src_rect.min.x, src_rect.max.x, dest_rect.min.x, dest_rect.max.x);
  FitAxis(src.hwSize().y, dest.hwSize().y, uv.min.y, uv.max.y, src_rect.min.y, src_rect.max.y, dest_rect.min.y, dest_rect.max.y);
}

void Image::copyHw(Image &dest, Bool restore_targets, const RectI *src_rect, const RectI *dest_rect, Bool *flag_out) const {
  if (flag_out) *flag_out = false;
  if (&dest == this) return;
  if (this == &Renderer.mainColor || samples_ > 1) {
    RectI from, to;
    if (!hasSurface() || !dest.hasSurface() || !ClipToSize(src_rect, size_, from) || !ClipToSize(dest_rect, dest.size_, to)) return;
    SyncLocker locker(D.lock);
    if (ImageDevice *device = ImageDeviceUsed()) device->stretchCopy(*hw_, from, *dest.hw_, to);
    return;
  }
  // One quad strip: left-top, right-top, left-bottom, right-bottom, positions in clip space,
  // no half-pixel offset.
  KeptTargets kept(restore_targets);
  Renderer.set(&dest, nullptr, nullptr, nullptr, nullptr, false);
  Byte alpha = D.alpha(ALPHA_NONE);
  VtxInd::image(this);
  // Without the main shader (its pointers are then stale): the vertex type's own technique.
  VtxInd::shader(MainShader.shader ? MainShader.draw : nullptr);
  VtxInd::setType(VTX_2D_TEX, VTX_STRIP);
  if (Vtx2DTex *v = static_cast<Vtx2DTex *>(VtxInd::addVtx(4))) {
    Flt x0 = -1, x1 = 1, y0 = 1, y1 = -1, u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (dest_rect) {
      x0 = dest_rect->min.x * 2.0f / dest.hw_size_.x - 1, x1 = dest_rect->max.x * 2.0f / dest.hw_size_.x - 1;
      y0 = 1 - dest_rect->min.y * 2.0f / dest.hw_size_.y, y1 = 1 - dest_rect->max.y * 2.0f / dest.hw_size_.y;
    }
    if (src_rect) {
      u0 = Flt(src_rect->min.x) / hw_size_.x, u1 = Flt(src_rect->max.x) / hw_size_.x;
      v0 = Flt(src_rect->min.y) / hw_size_.y, v1 = Flt(src_rect->max.y) / hw_size_.y;
    }
    v[0] = {{x0, y0}, {u0, v0}};
    v[1] = {{x1, y0}, {u1, v0}};
    v[2] = {{x0, y1}, {u0, v1}};
    v[3] = {{x1, y1}, {u1, v1}};
  }
  VtxInd::end();
  D.alpha(alpha);
}

void Image::copyHwRect(Image &dest, Bool restore_targets, const Rect &screen_rect) const {
  RectI a, b;
  ImageFitRects(*this, dest, a, b, screen_rect);
  copyHw(dest, restore_targets, &a, &b, nullptr);
}

void Image::hwColorFill(const Color &colour) {
  if (!hasSurface()) return;
  SyncLocker locker(D.lock);
  if (ImageDevice *device = ImageDeviceUsed()) device->colorFill(*hw_, colour);
}

void Image::clearHw(const Vec4 &colour, Bool restore_targets) {
  if (InUnitRange(colour)) {
    hwColorFill(Color(colour));
    return;
  }
  KeptTargets kept(restore_targets);
  Renderer.set(this, nullptr, nullptr, nullptr, nullptr, false);
  if (Renderer.curColor[0] == this) DrawColorOverViewport(colour);
}

void Image::clearViewport(const Vec4 &colour, Bool restore_targets) {
  if (D.view.full) {
    clearHw(colour, restore_targets);
    return;
  }
  KeptTargets kept(restore_targets);
  Renderer.set(this, nullptr, nullptr, nullptr, nullptr, true);
  if (Renderer.curColor[0] != this) return;
  if (InUnitRange(colour))
    D.clearCol(Color(colour));
  else
    DrawColorOverViewport(colour);
}
}  // namespace XN
