/*
 * Binds the render targets and converts between screen units and pixels. Both ways of binding ask
 * the device first and record the targets only on success, then derive the resolution, viewport
 * and scissor permission from the new target. The conversions read that resolution, so their
 * results hold only for the target bound at the time.
 */
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "graphics/ShaderParam.h"
#include "image/ImageDevice.h"
#include "math/Rounding.h"
#include "shader/MainShader.h"

namespace XN {
// Screen y points up and pixel y down, so the top row comes from max.y. With 1920 x 1080 pixels,
// D.w 1.6 and D.h 0.9, the rectangle (0, 0)-(0.8, 0.45) becomes (960, 270)-(1440, 540).
RectI RendererClass::screenToPixel(const Rect &screen) const {
  Flt sx = Flt(resolution.x) / (2 * D.w), sy = Flt(resolution.y) / (2 * D.h);
  // The small subtraction makes exact halves fall the same way: 10.5 becomes 10.4999 and rounds to
  // 10.
  return {{RoundInt((screen.min.x + D.w) * sx - 0.0001f), RoundInt((D.h - screen.max.y) * sy - 0.0001f)},
          {RoundInt((screen.max.x + D.w) * sx - 0.0001f), RoundInt((D.h - screen.min.y) * sy - 0.0001f)}};
}

Rect RendererClass::screenToPixelF(const Rect &screen) const {
  Flt sx = Flt(resolution.x) / (2 * D.w), sy = Flt(resolution.y) / (2 * D.h);
  return {{(screen.min.x + D.w) * sx, (D.h - screen.max.y) * sy}, {(screen.max.x + D.w) * sx, (D.h - screen.min.y) * sy}};
}

Vec2 RendererClass::screenToPixelSize(const Vec2 &size) const {
  return {size.x * resolution.x / (2 * D.w), size.y * resolution.y / (2 * D.h)};
}

// Needs a bound target, as the resolution it divides by is 0 without one.
Rect RendererClass::pixelToScreen(const RectI &pixels) const {
  Flt sx = 2 * D.w / resolution.x, sy = 2 * D.h / resolution.y;
  return {{pixels.min.x * sx - D.w, D.h - pixels.max.y * sy}, {pixels.max.x * sx - D.w, D.h - pixels.min.y * sy}};
}

namespace {
// After a binding changed: the bound size, "RTSizeI", the viewport (the whole target, or the
// view's rectangle with view) and the scissor permission (the main colour only).
void BoundTargetChanged(RendererClass &r, const Image *first, Bool view) {
  // The resolution comes first because screenToPixel() below reads it for the viewport.
  r.resolution = first ? VecI2(first->size().x, first->size().y) : VecI2(0, 0);
  D.targetSize = r.resolution;
  if (MainShader.rtSizeI) MainShader.rtSizeI->set(Vec2(Flt(r.resolution.x), Flt(r.resolution.y)));
  D.clipAllow(r.curColor[0] == &r.mainColor);
  r.viewportFull = !view || D.view.full;
  D.viewportSet(r.viewportFull ? RectI({0, 0}, r.resolution) : r.screenToPixel(D.viewRectScreen));
}
}  // namespace

void RendererClass::set(Image *c0, Image *c1, Image *c2, Image *c3, ImageRT *ds, Bool view) {
  Image *color[4] = {c0, c1, c2, c3};
  ImageHw *hw[4], *depth_hw = ds ? ds->hw() : nullptr;
  for (Int i = 0; i < 4; i++) hw[i] = color[i] ? color[i]->hw() : nullptr;
  // The hardware surfaces are compared too: an image can get a new surface while its address stays
  // the same.
  Bool changed = ds != curDepth || depth_hw != curHw[4];
  for (Int i = 0; i < 4; i++) changed |= color[i] != curColor[i] || hw[i] != curHw[i];
  SyncLocker locker(D.lock);
  if (!changed) {
    // The targets are the same, but the view's rectangle may have moved since.
    if (view) BoundTargetChanged(*this, c0 ? c0 : ds, view);
    return;
  }
  ImageDevice *device = ImageDeviceUsed();
  // Leaving before the record is updated makes the next call try the binding again.
  if (!device || !device->setTargets(hw, depth_hw)) return;
  for (Int i = 0; i < 4; i++) curColor[i] = color[i], curHw[i] = hw[i];
  curDepth = ds;
  curHw[4] = depth_hw;
  BoundTargetChanged(*this, c0 ? c0 : ds, view);
}

void RendererClass::setCubeFace(Image &cube, ImageRT *ds, Int face) {
  // The unsigned comparison catches negative faces too: -1 becomes a huge number and ends as face
  // 4.
  if (UInt(face) > 5) face = 4;
  SyncLocker locker(D.lock);
  ImageDevice *device = ImageDeviceUsed();
  if (!device || !cube.hw() || !device->setCubeFaceTarget(*cube.hw(), face, ds ? ds->hw() : nullptr)) return;
  curColor[0] = &cube;
  curColor[1] = curColor[2] = curColor[3] = nullptr;
  curDepth = ds;
  // The face is no surface of its own: the record keeps none, so the next set binds again.
  for (ImageHw *&hw : curHw) hw = nullptr;
  BoundTargetChanged(*this, &cube, false);
}
}  // namespace XN
