// Tabs' frame: updating the tabs and pages, drawing and hit tests (Tabs.h).
#include "graphics/Display.h"
#include "gui/GuiWidget.h"
#include "gui/Tabs.h"

namespace XN {
void Tabs::update(const GuiPC &gpc) {
  const GuiPC own(gpc, visible, !disabled);
  for (Int i = 0; i < tabs(); i++) {
    Tab &t = tabAt(i);
    GuiPC context = own;
    // Disabling the selected tab for its own update keeps a click from turning it off.
    if (keep_selected && i == selected) context.enabled = false;
    t.update(context);
    // A tab that is on but not selected becomes the selection; the selected one found off clears
    // it.
    if (i < tabs() && t.on != (i == selected)) set(i == selected ? -1 : i, 0);  // a click
  }
  // A second loop, so that pages see the selection as the clicks above left it. Unselected pages
  // are updated too, as not visible.
  for (Int i = 0; i < tabs(); i++) tabAt(i).page.update(GuiPC(own, i == selected, true));
}

void Tabs::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  assignKinds();
  GuiPC own(gpc, visible, !disabled);
  const Vec2 corner(rect.min.x + gpc.offset.x, rect.max.y + gpc.offset.y);
  Vec2 snapped = corner;
  D.screenAlignToPixel(snapped);
  // All tabs shift by the same fraction of a pixel, which keeps the gaps between them even.
  own.offset += snapped - corner;
  for (Int i = 0; i < tabs(); i++) tabAt(i).draw(own);
  // The page uses gpc, without the snap, so its children are drawn at the offset test checks them
  // with.
  if (selected >= 0 && selected < tabs()) tabAt(selected).page.draw(gpc);
}

GuiObj *Tabs::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!visible || !gpc.visible || !WidgetHolds(gpc.clip, pos)) return nullptr;
  // The page is asked before the tabs' own rectangle is checked, as its children may lie outside
  // it, and it is drawn over the tabs.
  if (selected >= 0 && selected < tabs())
    if (GuiObj *hit = tabAt(selected).page.test(gpc, pos, mouse_wheel)) return hit;
  if (!WidgetHolds(Rect(rect.min + gpc.offset, rect.max + gpc.offset), pos)) return nullptr;
  // Backwards through the drawing order, so where tabs overlap the one drawn last is hit.
  for (Int i = tabs() - 1; i >= 0; i--)
    if (GuiObj *hit = tabAt(i).test(gpc, pos, mouse_wheel)) return hit;
  return nullptr;
}
}  // namespace XN
