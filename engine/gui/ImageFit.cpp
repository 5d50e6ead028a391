/*
 * Works out a rectangle from the picture's pixel size and passes it to one of the image's own draw
 * calls, so no drawing state is kept here.
 */
#include "gui/ImageFit.h"

#include "geometry/RectCuts.h"
#include "graphics/Display.h"
#include "image/Image.h"

namespace XN {
Flt ImageAspect(const Image &image) {
  const VecI &size = image.size();
  return size.x > 0 && size.y > 0 ? Flt(size.x) / size.y : 1;
}

void DrawImageFit(const Image &image, const Color &color, const Color &color_add, const Rect &rect) {
  Rect fit;
  image.drawColor2(color, color_add, FitRect(fit, ImageAspect(image), rect, 0));
}

void DrawImageFitRotated(const Image &image, const Color &color, const Color &color_add, const Rect &rect) {
  Rect fit;
  // The inverse aspect: a 200 x 100 picture has aspect 2 and is fitted as 0.5.
  image.drawVertical(color, color_add, FitRect(fit, 1 / ImageAspect(image), rect, 0));
}

void DrawImageCentred(const Image &image, const Vec2 &centre) {
  const Vec2 half = D.pixelToScreenSize(VecI2(image.size().x, image.size().y)) * 0.5f;
  Rect at(centre - half, centre + half);
  D.screenAlignToPixel(at);
  image.draw(at);
}
}  // namespace XN
