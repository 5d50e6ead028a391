#pragma once
// The mouse's conversions between client pixels and screen units, and the pixel rectangle a
// cursor clip confines to. Screen units span x from -half.x to half.x left to right and y
// from half.y at the top to -half.y at the bottom; pixel (0, 0) is the top-left and
// (width - 1, height - 1) the bottom-right pixel's position. A client of one pixel or less
// in width or height has no extent on that axis: every pixel sits at the left (top) edge and
// every position at pixel 0, never a division by zero. Pure functions; any thread.
#include "base/Types.h"
#include "geometry/Rect.h"
#include "math/Vec2.h"

namespace XN {
Vec2 MousePixelToScreen(const VecI2 &pixel, const VecI2 &client, const Vec2 &half);
// Rounded to the nearest pixel, halves away from zero.
VecI2 MouseScreenToPixel(const Vec2 &pos, const VecI2 &client, const Vec2 &half);

struct MouseClipInput {
  Bool frame = false;     // hold the cursor at pos (a frame's clip request)
  Bool rect_set = false;  // confine to rect
  Bool window = false;    // confine to the client area
  Vec2 pos{0, 0};
  Rect rect{};
  VecI2 client{0, 0};  // client size in pixels
  Vec2 half{1, 1};     // the screen's half extents
};
// The client pixels to confine to: min the left-top pixel, max one past the right-bottom
// (never empty: an empty one is widened to one pixel). False when nothing is to be clipped.
Bool MouseClipPixels(const MouseClipInput &in, RectI &out);
}  // namespace XN
