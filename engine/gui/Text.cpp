/*
 * Keeps a text and its inline codes in step and draws them with the style that applies at that
 * moment. The codes are pointers to characters of the text, so whatever replaces the text must
 * deal with them too: set and clear drop them, code(markup) has both filled by one parse, and
 * assignment moves them over to the copied characters. draw asks style() on each call, so a
 * changed style or skin shows at the next draw.
 */
#include "gui/Text.h"

#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/TextStyle.h"

namespace XN {
Text &Text::create(const Str &t, const TextStylePtr &style) {
  del();
  type = GO_TEXT;
  visible = true;
  text = t;
  text_style = style;
  return *this;
}

Text &Text::set(const Str &t) {
  // The old codes point into the string about to be replaced.
  codes.del();
  text = t;
  return *this;
}

TextStyle *Text::style() const {
  if (TextStyle *own = text_style.get()) return own;
  const GuiSkin *s = skin.get() ? skin.get() : GUI.skin.get();
  return s ? s->text.text_style.get() : nullptr;
}

void Text::code(const Str &markup) { ParseMarkup(markup, text, codes); }

Str Text::code() const {
  Str out;
  return WriteMarkup(out, text, codes.data(), codes.elms());
}

void Text::clear() {
  codes.del();
  text.clear();
}

void Text::del() {
  codes.del();
  text.del();
  text_style.clear();
  skin.clear();
  GuiObj::del();
  auto_line = 0;
}

Text &Text::operator=(const Text &src) {
  if (this == &src) return *this;
  // Copying an object without a type empties this one.
  if (!src.type) {
    del();
    return *this;
  }
  copyFields(src);
  type = GO_TEXT;
  auto_line = src.auto_line;
  text_style = src.text_style;
  skin = src.skin;
  text = src.text;
  codes = src.codes;
  // The copied codes point at the same character index of this text.
  CChar *own = text, *from = src.text;
  // A code on character 5 of the source ends up on character 5 of this text; without the shift it
  // would still point into the source's string.
  for (TextCode &c : codes) c.pos = own + (c.pos - from);
  return *this;
}

void Text::copyShared(const GuiObj &src) {
  if (const Text *t = dynamic_cast<const Text *>(&src))
    *this = *t;
  else
    GuiObj::copyShared(src);
}

void Text::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible || !text.length()) return;
  const TextStyle *s = style();
  if (!s) return;
  D.clip(&gpc.clip);
  s->drawRect(Rect(rect.min + gpc.offset, rect.max + gpc.offset), text, auto_line, codes.data(), codes.elms());
}
}  // namespace XN
