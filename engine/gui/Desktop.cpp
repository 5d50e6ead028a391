/*
 * Roots a tree of GUI objects in the screen. Test, update and draw ignore the context they are
 * given, check that this desktop is GUI.desktop, and hand list a fresh one from context(), clipped
 * to the desktop's own rect. Update runs the children even when visible is false.
 */
#include "gui/Desktop.h"

#include "graphics/Display.h"
#include "gui/Gui.h"

namespace XN {
Rect Desktop::Screen() { return Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h)); }

Desktop &Desktop::create() {
  del();
  type = GO_DESKTOP;
  visible = true;
  rect = Screen();
  return *this;
}

Desktop &Desktop::operator=(const Desktop &src) {
  if (!copyStarts(src)) return *this;
  list.del();
  copyFields(src);
  type = GO_DESKTOP;
  return *this;
}

void Desktop::copyShared(const GuiObj &src) {
  if (const Desktop *d = dynamic_cast<const Desktop *>(&src))
    *this = *d;
  else
    GuiObj::copyShared(src);
}

void Desktop::del() {
  list.del();
  GuiObj::del();
}

Bool Desktop::current() const { return GUI.desktop == this; }

GuiPC Desktop::context() const {
  GuiPC gpc;
  // Depends on being current alone, since test and draw check the desktop's own visible flag
  // themselves.
  gpc.visible = current();
  gpc.enabled = current() && !disabled;
  gpc.clip = gpc.client_rect = rect;
  return gpc;
}

GuiObj *Desktop::test(const GuiPC &, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!current() || !visible) return nullptr;
  GuiPC gpc = context();
  GuiObj *hit = list.test(gpc, pos, mouse_wheel);
  if (!hit) hit = GuiObj::test(gpc, pos, mouse_wheel);
  if (hit && !mouse_wheel) mouse_wheel = this;
  return hit;
}

void Desktop::update(const GuiPC &) {
  if (current()) list.update(context());
}

void Desktop::draw(const GuiPC &) {
  if (current() && visible) list.draw(context());
}
}  // namespace XN
