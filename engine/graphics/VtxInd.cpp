#include "graphics/VtxInd.h"

#include "graphics/ScreenProjection.h"
#include "math/Vec2.h"
#include "geometry/Rect.h"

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
void VtxInd::image(const Image *image) {
  if (device) device->image(image);
}
void VtxInd::shader(ShaderTech *tech) {
  if (device) device->shader(tech);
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
void VtxInd::tri3D(const Vec &a, const Vec &b, const Vec &c) {
  if (device) device->tri3D(a, b, c);
}
void VtxInd::tri2D(const Vec2 &a, const Vec2 &b, const Vec2 &c) {
  if (device) device->tri2D(a, b, c);
}
void VtxInd::quad2D(const Vec2 &a, const Vec2 &b, const Vec2 &c, const Vec2 &d) {
  if (device) device->quad2D(a, b, c, d);
}
void VtxInd::rect2D(const Rect &r) {
  quad2D(Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.max.y), Vec2(r.max.x, r.min.y), Vec2(r.min.x, r.min.y));
}
void VtxInd::flushIndexed(VtxIndices buffer, Int indices) {
  if (device) device->flushIndexed(buffer, indices);
}
void VtxInd::end() {
  if (device) device->end();
}
void VtxInd::clear() {
  if (device) device->clear();
}
}  // namespace XN
