/*
 * Draws one picture and an optional outline in a rectangle placed by the draw context's offset,
 * after leaving early when hidden or out of view.
 */
#include "gui/GuiImage.h"

#include "graphics/Display.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/ImageFit.h"
#include "image/Image.h"

namespace XN {
GuiImage::~GuiImage() {
  GuiImage::del();
  // del leaves the picture in place, so it is released here.
  image.clear();
}

GuiImage &GuiImage::create(const ImagePtr &picture) {
  // Must come before the assignments, as it would make rect_color transparent again.
  del();
  type = GO_IMAGE;
  visible = true;
  rect = Rect(Vec2(0, -0.3f), Vec2(0.3f, 0));
  image = picture;
  rect_color = GuiSkin::borderColor();
  return *this;
}

GuiImage &GuiImage::set(const ImagePtr &picture) {
  image = picture;
  return *this;
}

void GuiImage::del() {
  GuiObj::del();
  fit = 0;
  alpha_mode = 1;
  rect_color = Color(0, 0, 0, 0);
  color = Color(255, 255, 255, 255);
  color_add = Color(0, 0, 0, 0);
}

GuiImage &GuiImage::operator=(const GuiImage &src) {
  if (!copyStarts(src)) return *this;
  copyFields(src);
  type = GO_IMAGE;
  fit = src.fit, alpha_mode = src.alpha_mode;
  rect_color = src.rect_color, color = src.color, color_add = src.color_add;
  image = src.image;
  return *this;
}

void GuiImage::copyShared(const GuiObj &src) {
  if (const GuiImage *p = dynamic_cast<const GuiImage *>(&src))
    *this = *p;
  else
    GuiObj::copyShared(src);
}

void GuiImage::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  if (!WidgetSeen(r, gpc.clip)) return;
  // Done before both draws, so picture and outline work from the same aligned rectangle.
  D.screenAlignToPixel(r);
  D.clip(&gpc.clip);
  if (const Image *picture = image.get()) {
    // The blend mode outlasts this draw, so the previous one is kept and put back before the
    // outline.
    const Byte before = D.alpha(alpha_mode);
    if (fit) DrawImageFit(*picture, color, color_add, r);
    else picture->drawColor2(color, color_add, r);
    D.alpha(before);
  }
  // Outside the picture's branch, so an object without a picture still shows its outline.
  if (rect_color.a) r.draw(rect_color, false);
}
}  // namespace XN
