#pragma once
// A picture drawn as large as it fits inside a rectangle at its own aspect, centred (FitRect
// mode 0), with a colour and an added colour; the Rotated form fits the inverse aspect and draws
// the picture turned a quarter turn (Image::drawVertical); the Centred form draws it at its own
// pixel size centred on a point, its corners on the pixel grid (the GUI's pointer pictures).
// Main thread only.
#include "geometry/Rect.h"
#include "math/Color.h"

namespace XN {
class Image;
void DrawImageFit(const Image &image, const Color &color, const Color &color_add, const Rect &rect);
void DrawImageFitRotated(const Image &image, const Color &color, const Color &color_add, const Rect &rect);
void DrawImageCentred(const Image &image, const Vec2 &centre);
// Width / height of the picture; 1 for an empty one.
Flt ImageAspect(const Image &image);
}  // namespace XN
