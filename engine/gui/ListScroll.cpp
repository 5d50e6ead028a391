// Scrolling a list's row into view inside the Region holding it: the row's span is fitted on the
// region's slide bar (the vertical one, or the horizontal one for tiles flowing in columns).
#include "gui/List.h"
#include "gui/Region.h"

namespace XN {
Region *_List::parentRegion() const { return parent && parent->type == GO_REGION ? dynamic_cast<Region *>(parent) : nullptr; }

void _List::scrollSpan(Int vis, Flt margin, Bool immediate) {
  Region *region = parentRegion();
  if (!region) return;
  if (vis < 0) vis = 0;
  if (vis >= visible_elms) return;
  const Flt h = headerHeight();
  // The list's own place in the content (lists normally lie at the client origin).
  const Flt top = -rect.max.y, left = rect.min.x;
  Flt min, max;
  Bool horizontal = false;
  if (draw_mode != LDM_IMAGES) {
    min = vis * elm_height, max = min + elm_height + h;
  } else {
    if (vis >= elm_rects.elms()) return;
    const Rect &tile = elm_rects[vis];
    horizontal = flow_vertical;
    if (horizontal) min = tile.min.x, max = tile.max.x;
    else min = -tile.max.y, max = h - tile.min.y;
  }
  const Flt base = horizontal ? left : top;
  region->slidebar[horizontal ? 0 : 1].scrollFit(base + min - margin, base + max + margin, immediate);
}

_List &_List::scrollTo(Int vis, Bool immediate) {
  scrollSpan(vis, 0, immediate);
  return *this;
}

_List &_List::scrollToWithMargin(Int vis, Bool immediate) {
  if (const Region *region = parentRegion())
    scrollSpan(vis, 0.4f * (region->client.max.y - region->client.min.y - headerHeight()), immediate);
  return *this;
}
}  // namespace XN
