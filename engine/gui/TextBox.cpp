/*
 * Draws a fixed white box with a black outline and carries a skin reference along with the GuiObj
 * part. create empties the object before giving it a type and a default rectangle, and copying
 * takes the skin besides the common fields.
 */
#include "gui/TextBox.h"

#include "graphics/Display.h"
#include "gui/GuiObjLoad.h"
#include "gui/GuiWidget.h"

namespace XN {
TextBox &TextBox::create() {
  del();
  type = GO_TEXTBOX;
  visible = true;
  rect = Rect(Vec2(0, -0.3f), Vec2(0.3f, 0));
  return *this;
}

void TextBox::del() {
  skin.clear();
  GuiObj::del();
}

TextBox &TextBox::operator=(const TextBox &src) {
  if (!copyStarts(src)) return *this;
  copyFields(src);
  type = GO_TEXTBOX;
  skin = src.skin;
  return *this;
}

void TextBox::copyShared(const GuiObj &src) {
  if (const TextBox *p = dynamic_cast<const TextBox *>(&src))
    *this = *p;
  else
    GuiObj::copyShared(src);
}

void TextBox::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  const Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  if (!WidgetSeen(r, gpc.clip)) return;
  D.clip(&gpc.clip);
  r.draw(Color(255, 255, 255, 255), true);
  // Drawn after the fill, which would otherwise cover the outline.
  r.draw(Color(0, 0, 0, 255), false);
}

Bool TextBox::load(File &f, const Str &path) {
  // Nothing follows the GuiObj block, so the kind's own step reads nothing and succeeds; the skin
  // is not restored from the file.
  return LoadGuiObj(*this, f, path, GO_TEXTBOX, [] { return true; });
}
}  // namespace XN
