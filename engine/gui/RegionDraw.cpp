// The Region's drawing: its background, the bars and the corner button, the children in the
// scrolled client area, the keyboard highlight.
#include "graphics/Display.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/Panel.h"
#include "gui/Region.h"

namespace XN {
void Region::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  GuiSkin *s = drawSkin();
  const Panel *normal = s ? s->region.normal.get() : nullptr;
  const Rect r(rect.min + gpc.offset, rect.max + gpc.offset);
  if (!WidgetSeen(normal ? normal->extendedRect(r) : r, gpc.clip)) return;
  if (s) {
    D.clip(&gpc.clip);
    if (normal) normal->draw(s->region.normal_color, r);
    else if (s->region.normal_color.a) r.draw(s->region.normal_color, true);
  }
  view.draw(gpc);
  for (SlideBar &bar : slidebar) bar.draw(gpc);
  list.draw(clientContext(gpc));
  if (show_focus && contains(GUI.kb) && GUI.draw_keyboard_highlight) {
    D.clip(&gpc.clip);
    GUI.draw_keyboard_highlight(*this, r, s);
  }
}
}  // namespace XN
