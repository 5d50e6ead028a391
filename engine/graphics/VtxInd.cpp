#include "graphics/VtxInd.h"

#include "graphics/ScreenProjection.h"
#include "math/Vec2.h"

namespace XN {
VtxIndDevice *VtxInd::device = nullptr;

void VtxInd::use(VtxIndDevice *new_device) { device = new_device; }

void VtxInd::setType(Int type, UInt flags) {
  if (device) device->setType(type, flags);
}
Ptr VtxInd::addVtx(Int num) { return device ? device->addVtx(num) : nullptr; }
void VtxInd::color(const Color &color) {
  if (device) device->color(color);
}
void VtxInd::line3DColor(const Color &color, const Vec &a, const Vec &b) {
  if (device) device->line3DColor(color, a, b);
}
void VtxInd::line3D(const Vec &a, const Vec &b) {
  if (device) device->line3D(a, b);
}
void VtxInd::quad3D(const Vec &a, const Vec &b, const Vec &c, const Vec &d) {
  if (device) device->quad3D(a, b, c, d);
}
void VtxInd::line2D(const Vec2 &a, const Vec2 &b) {
  if (device) device->line2D(a, b);
}
void VtxInd::square2D(const Vec2 &pos, Flt r) {
  if (device) device->square2D(pos, r);
}
void VtxInd::square3D(const Vec &pos, Flt r) {
  Vec2 screen;
  if (device && PosToScreen(pos, screen)) device->square2D(screen, r);
}
void VtxInd::end() {
  if (device) device->end();
}
}  // namespace XN
