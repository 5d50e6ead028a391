/*
 * Maps client pixels to screen units and back, one axis at a time with y flipped, and builds a
 * cursor clip's pixel rectangle on that mapping. A held position wins over a rectangle, and a
 * rectangle over the bare client area, which can also bound the other two. Nothing is kept between
 * calls.
 */
#include "input/MouseClip.h"

#include <cmath>

namespace XN {
namespace {
// Pixel to screen along one axis: 0 .. extent-1 onto 0 .. 2 * half.
Flt PixelOffset(Int pixel, Int extent, Flt half) { return extent > 1 ? Flt(pixel) * 2 * half / Flt(extent - 1) : 0; }

// With extent 101 and half 1, offset 0.5 gives 0.5 * 100 / 2 = pixel 25. The half test guards the
// division.
Int ScreenOffset(Flt offset, Int extent, Flt half) {
  if (extent <= 1 || !(half > 0)) return 0;
  return Int(std::lround(offset * Flt(extent - 1) / (2 * half)));
}

Int ClampClip(Int v, Int lo, Int hi) { return v < lo ? lo : v > hi ? hi : v; }
Flt ClampClip(Flt v, Flt lo, Flt hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

Vec2 MousePixelToScreen(const VecI2 &pixel, const VecI2 &client, const Vec2 &half) {
  return {PixelOffset(pixel.x, client.x, half.x) - half.x, half.y - PixelOffset(pixel.y, client.y, half.y)};
}

VecI2 MouseScreenToPixel(const Vec2 &pos, const VecI2 &client, const Vec2 &half) {
  return {ScreenOffset(pos.x + half.x, client.x, half.x), ScreenOffset(half.y - pos.y, client.y, half.y)};
}

Bool MouseClipPixels(const MouseClipInput &in, RectI &out) {
  if (in.frame) {
    Vec2 p = in.pos;
    if (in.rect_set) p = {ClampClip(p.x, in.rect.min.x, in.rect.max.x), ClampClip(p.y, in.rect.min.y, in.rect.max.y)};
    VecI2 px = MouseScreenToPixel(p, in.client, in.half);
    if (in.window) px = {ClampClip(px.x, 0, in.client.x - 1), ClampClip(px.y, 0, in.client.y - 1)};
    out = {px, {px.x + 1, px.y + 1}};
  } else if (in.rect_set) {
    // Screen y grows upwards, so the top-left pixel pairs min x with max y.
    VecI2 lt = MouseScreenToPixel({in.rect.min.x, in.rect.max.y}, in.client, in.half);
    VecI2 rb = MouseScreenToPixel({in.rect.max.x, in.rect.min.y}, in.client, in.half);
    out = {lt, {rb.x + 1, rb.y + 1}};
    if (in.window) {
      if (out.min.x < 0) out.min.x = 0;
      if (out.min.y < 0) out.min.y = 0;
      if (out.max.x > in.client.x) out.max.x = in.client.x;
      if (out.max.y > in.client.y) out.max.y = in.client.y;
    }
  } else if (in.window) {
    out = {{0, 0}, in.client};
  } else {
    return false;
  }
  // A rectangle left of the client, pixels -20 to -9, is cut to min 0, max -9 and becomes 0 to 1
  // here.
  if (out.max.x <= out.min.x) out.max.x = out.min.x + 1;
  if (out.max.y <= out.min.y) out.max.y = out.min.y + 1;
  return true;
}
}  // namespace XN
