// Clears of the targets bound now, over the current viewport, whatever the render states.
#include "graphics/Display.h"
#include "graphics/Renderer.h"
#include "image/ImageDevice.h"
#include "image/ImageType.h"

namespace XN {
namespace {
// Whether the bound depth target has a surface, and whether its type has stencil bits.
Bool BoundDepth() { return Renderer.curDepth && Renderer.curDepth->hw(); }
Bool BoundStencil() { return BoundDepth() && ImageTypeRow(Renderer.curDepth->type()).s > 0; }
void ClearDepthStencilHw(const RectI &viewport, Bool depth, Bool stencil, Byte value) {
  if (!depth && !stencil) return;
  if (ImageDevice *device = ImageDeviceUsed()) device->clearDepthStencil(viewport, depth, stencil, value);
}
}  // namespace

void Display::clearCol(const Color &color) {
  SyncLocker locker(lock);
  if (ImageDevice *device = ImageDeviceUsed()) device->clearTargets(viewport, color);
}

Bool Display::clearColFloat(const Vec4 &color) {
  SyncLocker locker(lock);
  ImageDevice *device = ImageDeviceUsed();
  return device && device->clearTargetsFloat(viewport, color);
}

void Display::clear(const Color &color) {
  SyncLocker locker(lock);
  clearCol(color);
  ClearDepthStencilHw(viewport, BoundDepth(), BoundStencil(), 0);
}

void Display::clearDepth() {
  SyncLocker locker(lock);
  ClearDepthStencilHw(viewport, BoundDepth(), false, 0);
}

void Display::clearDepthStencil(Byte stencil) {
  SyncLocker locker(lock);
  ClearDepthStencilHw(viewport, BoundDepth(), BoundStencil(), stencil);
}

void Display::clearStencil(Byte stencil) {
  SyncLocker locker(lock);
  ClearDepthStencilHw(viewport, false, BoundStencil(), stencil);
}
}  // namespace XN
