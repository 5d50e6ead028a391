#pragma once
// A picture drawn as large as it fits inside a rectangle at its own aspect, centred (FitRect
// mode 0), with a colour and an added colour; the Rotated form fits the inverse aspect and draws
// the picture turned a quarter turn (Image::drawVertical). Main thread only.
#include "geometry/Rect.h"
#include "math/Color.h"

namespace XN {
class Image;
void DrawImageFit(const Image &image, const Color &color, const Color &color_add, const Rect &rect);
void DrawImageFitRotated(const Image &image, const Color &color, const Color &color_add, const Rect &rect);
// Width / height of the picture; 1 for an empty one.
Flt ImageAspect(const Image &image);
}  // namespace XN
