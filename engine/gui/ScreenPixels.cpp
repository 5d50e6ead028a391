/*
 * Converts between screen units, which run from -D.w to D.w and -D.h to D.h, and pixels, building
 * a fresh grid for each alignment call.
 */
#include "gui/ScreenPixels.h"

#include "graphics/Display.h"
#include "graphics/Renderer.h"

namespace XN {
namespace {
// A size of at least 1 keeps the grid's divisions by it valid.
Vec2 WindowPixels() { return Vec2(Flt(D.windowW > 0 ? D.windowW : 1), Flt(D.windowH > 0 ? D.windowH : 1)); }
}  // namespace

ScreenPixelGrid::ScreenPixelGrid() : w(D.w), h(D.h) {
  Vec2 pixels = WindowPixels();
  per_x = pixels.x / (2 * w);
  per_y = pixels.y / (2 * h);
  size_x = 2 * w / pixels.x;
  size_y = 2 * h / pixels.y;
}

Vec2 ScreenAlignToPixel(const Vec2 &screen) { return ScreenPixelGrid().align(screen); }

Rect ScreenAlignToPixel(const Rect &screen) {
  // Only one corner is rounded and both are moved alike; rounding each separately could change the
  // size by a pixel.
  Vec2 corner = ScreenAlignToPixel(Vec2(screen.min.x, screen.max.y)), move(corner.x - screen.min.x, corner.y - screen.max.y);
  return Rect(screen.min + move, screen.max + move);
}

Vec2 ScreenToPixelSize(const Vec2 &size) {
  VecI2 res = Renderer.resolution;
  Vec2 pixels = res.x > 0 && res.y > 0 ? Vec2(Flt(res.x), Flt(res.y)) : WindowPixels();
  return Vec2(size.x * pixels.x / (2 * D.w), size.y * pixels.y / (2 * D.h));
}
}  // namespace XN
