/*
 * Builds the drawing and input context for a container's children from the parent's context, the
 * client rectangle and the scroll position.
 */
#include "gui/ClientContext.h"

#include "graphics/Display.h"
#include "gui/GuiSkin.h"
#include "gui/Panel.h"

namespace XN {
GuiPC ClientContext(const GuiPC &gpc, const GuiObj &container, const Rect &client, const Vec2 &scroll, const GuiSkin *skin) {
  GuiPC c(gpc, container.visible, !container.disabled);
  c.client_rect = Rect(client.min + gpc.offset, client.max + gpc.offset);
  // Only the origin is snapped, so client_rect keeps its exact edges; a scroll.y of 0.1 puts the
  // origin 0.1 above the client top.
  c.offset = D.screenAlignedToPixel(Vec2(c.client_rect.min.x - scroll.x, c.client_rect.max.y + scroll.y));
  Rect clip = c.client_rect;
  if (const Panel *region = skin ? skin->region.normal.get() : nullptr)
    if (region->pixelBorder()) clip.extend(-D.pixelToScreenSize(VecI2(1, 1)));
  c.clip = clip.intersect(gpc.clip);
  return c;
}
}  // namespace XN
