/*
 * Binds colour and depth targets and derives from them the resolution and the viewport, the latter
 * mapped from screen units to pixels.
 */
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/ImageDevice.h"
#include "math/Rounding.h"

namespace XN {
RectI RendererClass::screenToPixel(const Rect &screen) const {
  Flt sx = Flt(resolution.x) / (2 * D.w), sy = Flt(resolution.y) / (2 * D.h);
  // Screen y points up and pixel y down, so max.y gives the top row. With D.w 1 and 800 pixels
  // across, x 0 maps to 400.
  return {{RoundInt((screen.min.x + D.w) * sx - 0.0001f), RoundInt((D.h - screen.max.y) * sy - 0.0001f)},
          {RoundInt((screen.max.x + D.w) * sx - 0.0001f), RoundInt((D.h - screen.min.y) * sy - 0.0001f)}};
}

void RendererClass::set(Image *c0, Image *c1, Image *c2, Image *c3, ImageRT *ds, Bool view) {
  Image *color[4] = {c0, c1, c2, c3};
  Bool changed = ds != curDepth;
  for (Int i = 0; i < 4; i++) changed |= color[i] != curColor[i];
  SyncLocker locker(D.lock);
  if (changed) {
    ImageDevice *device = ImageDeviceUsed();
    ImageHw *hw[4];
    for (Int i = 0; i < 4; i++) hw[i] = color[i] ? color[i]->hw() : nullptr;
    // Leaving before any state is written keeps curColor, curDepth and resolution describing the
    // targets bound before.
    if (!device || !device->setTargets(hw, ds ? ds->hw() : nullptr)) return;
    for (Int i = 0; i < 4; i++) curColor[i] = color[i];
    curDepth = ds;
    const Image *first = c0 ? c0 : ds;
    resolution = first ? VecI2(first->size().x, first->size().y) : VecI2(0, 0);
    D.targetSize = resolution;
  } else if (!view) {
    return;
  }
  viewportFull = !view || D.view.full;
  D.viewportSet(viewportFull ? RectI({0, 0}, resolution) : screenToPixel(D.view.rect));
}
}  // namespace XN
