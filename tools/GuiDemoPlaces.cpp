// The GUI demo's output lines and tracked places (GuiDemo.h).
#include <cstdarg>
#include <cstdio>

#include "GuiDemo.h"
#include "graphics/Display.h"
#include "gui/Button.h"
#include "gui/Gui.h"
#include "gui/Window.h"
#include "memory/Memc.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
struct Tracked {
  const char *name;
  const GuiObj *obj;
  Bool said, shown;
  RectI place;
};
Memc<Tracked> TrackedObjects;

// Where obj shows on the screen. A window's title-bar buttons lie in the window's own coordinates
// (its parent's client coordinates), not inside its client area as its children do.
Rect ScreenRect(const GuiObj &obj) {
  if (GuiObj::Is(obj.parent, GO_WINDOW)) {
    const Window &w = static_cast<const Window &>(*obj.parent);
    if (&obj >= w.button && &obj < w.button + 3) {
      const Vec2 shift = w.screenPos() - Vec2(w.rect.min.x, w.rect.max.y);
      return Rect(obj.rect.min + shift, obj.rect.max + shift);
    }
  }
  return obj.screenRect();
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

void Track(const char *name, const GuiObj &obj) { TrackedObjects.add(Tracked{name, &obj, false, false, RectI{}}); }

void SayPlaces() {
  for (Tracked &t : TrackedObjects) {
    const Bool shown = t.obj->visibleFull();
    const RectI place = D.screenToPixelI(ScreenRect(*t.obj));
    if (t.said && shown == t.shown && (!shown || SamePlace(place, t.place))) continue;
    t.said = true, t.shown = shown, t.place = place;
    if (shown)
      Say("place %s %d %d %d %d", t.name, place.min.x, place.min.y, place.max.x, place.max.y);
    else
      Say("place %s hidden", t.name);
  }
}

void MakeWindow(Window &window, const Str &title, const Rect &rect) {
  window.create(title);
  window.rectSet(rect);
  *GUI.desktop += window;
}
}  // namespace XN
