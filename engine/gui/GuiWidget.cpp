/*
 * Helpers shared by widgets: skin choice, hit and visibility tests, highlight fading and
 * callbacks.
 */
#include "gui/GuiWidget.h"

#include "file/File.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/PanelImage.h"
#include "input/Mouse.h"

namespace XN {
GuiSkin *WidgetSkin(const GuiSkinPtr &own) { return own.get() ? own.get() : GUI.skin.get(); }

Bool WidgetMouseMoved() { return Ms.delta.x != 0 || Ms.delta.y != 0; }

Bool WidgetHolds(const Rect &r, const Vec2 &p) { return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y; }

// Unless immediate, the call is queued, so user must stay valid until it runs.
void WidgetCall(void (*func)(Ptr), Ptr user, Bool immediate) {
  if (!func) return;
  if (immediate) func(user);
  else GUI.addFuncCall(func, user);
}

Flt WidgetLit(Bool hovered, Flt lit) {
  if (hovered) return 1;
  // With a step of 0.14 (a 10 ms frame), 1 fades to 0.86; the last partial step ends at 0.
  return lit > GUI.highlight_step ? lit - GUI.highlight_step : 0;
}

Color WidgetLitColor(const GuiSkin &skin, Flt lit) {
  const Color &c = skin.mouse_highlight_color;
  // lit must stay within 0 to 1 to fit a Byte; alpha 0 adds no opacity.
  return Color(Byte(c.r * lit), Byte(c.g * lit), Byte(c.b * lit), 0);
}

Bool WidgetSeen(const Rect &extent, const Rect &clip) {
  Rect seen = extent;
  seen.intersect(clip);
  // Rectangles that only touch still count as seen.
  return seen.min.x <= seen.max.x && seen.min.y <= seen.max.y;
}

Bool WidgetBarSeen(const PanelImage *background, const PanelImage *bar, const Rect &r, const Rect &clip) {
  Rect extent = r, bar_extent;
  if (background) background->extendedRect(r, extent);
  if (bar && bar->extendedRect(r, bar_extent)) extent.include(bar_extent);
  return WidgetSeen(extent, clip);
}

Bool SkipBytes(File &f, Int n) {
  // The buffer's size is the limit: a larger n fails without reading.
  Byte unused[16];
  return n >= 0 && n <= 16 && f.get(unused, n);
}
}  // namespace XN
