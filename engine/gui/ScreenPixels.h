#pragma once
// Screen units and pixels as text drawing needs them, in least form until the display's own
// conversions come. ScreenPixelGrid is the display's pixel grid taken once (D.w, D.h over the
// window's client size): align moves a screen point to the nearest pixel boundary (round half
// away from zero after subtracting 0.0001 from the scaled value), alignX the x alone, and the
// rectangle form of ScreenAlignToPixel moves a rectangle so that its min.x and max.y are
// aligned, keeping its size. ScreenToPixelSize gives a screen size in pixels of the render
// target bound now (Renderer.resolution; the window's client size while none is bound). Main
// thread only.
#include "geometry/Rect.h"
#include "math/Vec2.h"

namespace XN {
struct ScreenPixelGrid {
  Flt w, h, per_x, per_y, size_x, size_y;  // half sizes in units, pixels per unit, units per pixel
  ScreenPixelGrid();
  static Flt round(Flt v) {
    v -= 0.0001f;
    return Flt(Long(v >= 0 ? v + 0.5f : v - 0.5f));
  }
  Flt alignX(Flt x) const { return round((x + w) * per_x) * size_x - w; }
  Vec2 align(const Vec2 &p) const { return Vec2(alignX(p.x), h - round((h - p.y) * per_y) * size_y); }
};

Vec2 ScreenAlignToPixel(const Vec2 &screen);
Rect ScreenAlignToPixel(const Rect &screen);
Vec2 ScreenToPixelSize(const Vec2 &size);
}  // namespace XN
