/*
 * Fills styles from the GUI skin or the built-in defaults and turns font pixels into screen units.
 * Fields are copied at reset, while a missing font is looked up in the skin at each call, so a
 * change of the skin's font also changes what such a style measures.
 */
#include "gui/TextStyle.h"

#include "graphics/Display.h"
#include "gui/Font.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"

namespace XN {
namespace {
template <typename C> Int CountChars(const C *text, Int count) {
  Int n = 0;
  while (text[n] && (count < 0 || n < count)) n++;
  return n;
}
}  // namespace

const TextStyle *SkinTextStyle(Bool text_record) {
  if (!GUI.skin) return nullptr;
  return (text_record ? GUI.skin->text.text_style : GUI.skin->text_style).get();
}

const TextStyle &TextStyle::defaults() {
  // The tagged constructor is needed: the plain one calls reset, which may come back here while
  // built_in is still being made.
  static const TextStyle built_in{DefaultsTag{}};
  return built_in;
}

TextStyle::TextStyle() { reset(false); }

TextStyle &TextStyle::reset(Bool text_record) {
  const TextStyle *src = SkinTextStyle(text_record);
  if (!src) src = &defaults();
  // src is this when the skin's own style is reset.
  if (src != this) *this = *src;
  return *this;
}

TextStyle &TextStyle::resetColors(Bool text_record) {
  const TextStyle *src = SkinTextStyle(text_record);
  if (!src) src = &defaults();
  shadow = src->shadow, shade = src->shade, color = src->color, selection_color = src->selection_color;
  return *this;
}

Font *TextStyle::getFont() const {
  if (font) return font.get();
  return GUI.skin ? GUI.skin->font.get() : nullptr;
}

TextStyle &TextStyle::sizeFromFont() {
  if (const Font *f = getFont()) size = D.pixelToScreenSize(VecI2(f->height, f->height));
  return *this;
}

Flt TextStyle::lineTop(Flt y) const {
  const Font *f = getFont();
  if (!f || !f->height) return y;
  return y + size.y * (alignment.y + 1) / 2 + f->padding[1] * size.y / f->height;
}

Flt TextStyle::textWidth(CChar8 *text8, CChar *text, Int count) const {
  const Font *f = getFont();
  if (!f || !f->height || !count) return 0;
  Int n = text8 ? CountChars(text8, count) : text ? CountChars(text, count) : 0;
  // Without this an empty text would get a width of -g below.
  if (!n) return 0;
  Flt g = char_gap * size.x;
  if (spacing_mode == SPACING_FIXED) return g * n;
  Int pixels = text8 ? f->textWidth(spacing_mode, text8, n) : f->textWidth(spacing_mode, text, n);
  // Three characters of 40 pixels in all, height 32, size.x 0.08 and g 0.0048 give 0.1 + 0.0096.
  return size.x / f->height * pixels + g * (n - 1);
}
}  // namespace XN
