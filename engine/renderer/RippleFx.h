#pragma once
// Animated overlays of an image (a GUI window drawn offscreen, rolling titles), drawn by
// techniques of the main shader from values passed whole as one shader structure.
//
// RippleFx: two travelling sine waves that shift the image's texture coordinates (frequencies
// and speeds xx, x, yy, y; time; step the shift's size) and an alpha of alphaAdd + alphaScale
// times the distance from center. New values: 60, 40, 60, 35, the application time
// (Time.frameTime), 0.005, 0, 1, (0.5, 0.5). set writes the 40 bytes to "Rppl"; draw sets them,
// then draws src: without rect over the whole bound target with "RippleF", with rect (screen
// units) as one 4-vertex strip through the immediate layer with "Ripple", its texture
// coordinates covering what src uses of its texture (Image::partialFraction).
//
// TitlesFx: time (twice the application time when made), the centre row 0.5, the half-height
// 0.4 kept opaque, the soft edge 0.1 beyond it and the sideways swirl 0.015 of the fading part.
// draw writes the 20 bytes to "Ttls" and draws src over the whole bound target with "Titles".
//
// "Rppl" and "Ttls" are looked up by name on every call and skipped when the main shader has
// none. Main thread, inside frame drawing, with the main shader loaded.
#include "math/Vec2.h"

namespace XN {
class Image;
struct Rect;

struct RippleFx {
  Flt xx, x, yy, y, time, step, alphaScale, alphaAdd;
  Vec2 center;

  RippleFx();
  void set() const;
  void draw(const Image &src, const Rect *rect = nullptr) const;
};
static_assert(sizeof(RippleFx) == 40);

struct TitlesFx {
  Flt time, center, range, soft, swirl;

  TitlesFx();
  void draw(const Image &src) const;
};
static_assert(sizeof(TitlesFx) == 20);
}  // namespace XN
