// The GUI demo's output lines and tracked places (GuiDemo.h).
#include <cstdarg>
#include <cstdio>

#include "GuiDemo.h"
#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/GuiCustom.h"
#include "gui/List.h"
#include "gui/SlideBar.h"
#include "gui/Window.h"
#include "memory/Memc.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
struct Tracked {
  const char *name;
  const GuiObj *obj;
  Rect (*part)(const GuiObj &obj);
  Bool said, shown;
  RectI place;
};
Memc<Tracked> TrackedObjects;

// Whether obj is one of its parent's three buttons: a window's title-bar buttons and a slide
// bar's slider and arrows lie in the parent's own coordinates (its parent's client coordinates),
// not inside its client area as other children do.
Bool LiesBesideClient(const GuiObj &obj) {
  const Button *buttons = nullptr;
  if (GuiObj::Is(obj.parent, GO_WINDOW)) buttons = static_cast<const Window &>(*obj.parent).button;
  if (GuiObj::Is(obj.parent, GO_SLIDEBAR)) buttons = static_cast<const SlideBar &>(*obj.parent).button;
  return buttons && &obj >= buttons && &obj < buttons + 3;
}

// What turns a rectangle in the coordinates of obj's rect into one on the screen.
Vec2 ScreenShift(const GuiObj &obj) {
  const GuiObj &in = LiesBesideClient(obj) ? *obj.parent : obj;
  return in.screenPos() - Vec2(in.rect.min.x, in.rect.max.y);
}

Bool SamePlace(const RectI &a, const RectI &b) { return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y; }
}  // namespace

void Say(const char *format, ...) {
  std::va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::putchar('\n');
  std::fflush(stdout);
}

void SayPushed(Ptr user) {
  const Button &b = *static_cast<const Button *>(user);
  const char *state = b.mode != BUTTON_TOGGLE ? "" : b.on ? " on" : " off";
  Say("button %s%s", static_cast<const char *>(UTF8(b.text)), state);
}

void Track(const char *name, const GuiObj &obj, Rect (*part)(const GuiObj &obj)) {
  TrackedObjects.add(Tracked{name, &obj, part, false, false, RectI{}});
}

void SayPlaces() {
  for (Tracked &t : TrackedObjects) {
    const Bool shown = t.obj->visibleFull();
    const Rect local = t.part ? t.part(*t.obj) : t.obj->rect;
    const Vec2 shift = ScreenShift(*t.obj);
    const RectI place = D.screenToPixelI(Rect(local.min + shift, local.max + shift));
    if (t.said && shown == t.shown && (!shown || SamePlace(place, t.place))) continue;
    t.said = true, t.shown = shown, t.place = place;
    if (shown)
      Say("place %s %d %d %d %d", t.name, place.min.x, place.min.y, place.max.x, place.max.y);
    else
      Say("place %s hidden", t.name);
  }
}

void Replace(GuiCustom &own, const Str &name) {
  GuiObj &loaded = Laid(name, GO_CUSTOM);
  GuiObj &parent = *loaded.parent;
  own = loaded;
  parent -= loaded;
  parent += own;
}

KeyShortcut CtrlKey(KEY_CODE key) {
  KeyShortcut s;
  s.flags = 0x01;
  s.kind = KEY_SHORTCUT_KEY;
  s.key = Char(key);
  return s;
}

Rect ListRow(const GuiObj &obj, Int vis) {
  const _List &list = static_cast<const _List &>(obj);
  const Rect &r = obj.rect;
  const Flt top = r.max.y + list.rowLocalPos(vis).y;
  return Rect(Vec2(r.min.x, top - list.elm_height), Vec2(r.max.x, top));
}
}  // namespace XN
