/*
 * Keeps the geometry of a scrolled container in step with its content. The content size is held in
 * the lengths of the two bars; layout combines it with the region's rectangle to get the client
 * area, the bars' places and their visibility. A new rectangle, a given size or a child's change
 * therefore ends in layout. The bars and the corner button have the region as parent, a link that
 * is cut while the region itself moves them.
 */
#include "gui/Region.h"

#include "gui/ClientContext.h"
#include "gui/Gui.h"

namespace XN {
namespace {
// The visible children's extent: the largest rect.max.x and -rect.min.y, 0 without any.
Vec2 ChildrenExtent(const GuiObjChildren &list) {
  // Starting from 0 means that a child wholly left of or above the client origin adds nothing; one
  // reaching x 0.5 and y -0.3 gives (0.5, 0.3).
  Vec2 extent(0, 0);
  for (const GuiObj *c : list.children)
    if (c->visible) {
      if (c->rect.max.x > extent.x) extent.x = c->rect.max.x;
      if (-c->rect.min.y > extent.y) extent.y = -c->rect.min.y;
    }
  return extent;
}
}  // namespace

// Runs after the parts are created or copied, so their links name this region whatever those steps
// left there.
void Region::adoptParts() {
  view.parent = this;
  view.skin_kind = 3;
  for (SlideBar &bar : slidebar) bar.parent = this;
}

Region &Region::create() {
  // Besides emptying a region in use, this restores show_focus and slidebar_size, which create
  // does not set itself.
  del();
  visible = true;
  view.create(Str());
  view.mode = BUTTON_HOLD;
  view.focusable = false;
  for (SlideBar &bar : slidebar) {
    bar.create();
    bar.setLengths(0, 0);
    bar.visible = false;
    bar.focusable = false;
  }
  type = GO_REGION;
  adoptParts();
  return *this;
}

void Region::del() {
  list.del();
  for (Int i = 1; i >= 0; i--) slidebar[i].del();
  view.del();
  skin.clear();
  GuiObj::del();
  show_focus = true;
  slidebar_size = 0.05f;
  client = Rect();
}

Region &Region::operator=(const Region &src) {
  if (!copyStarts(src)) return *this;
  list.del();
  copyFields(src);
  type = GO_REGION;
  show_focus = src.show_focus, slidebar_size = src.slidebar_size;
  skin = src.skin;
  client = src.client;
  view = src.view;
  for (Int i = 0; i < 2; i++) slidebar[i] = src.slidebar[i];
  adoptParts();
  return *this;
}

void Region::copyShared(const GuiObj &src) {
  if (const Region *r = dynamic_cast<const Region *>(&src))
    *this = *r;
  else
    GuiObj::copyShared(src);
}

GuiSkin *Region::drawSkin() const { return skin.get() ? skin.get() : GUI.skin.get(); }

Region &Region::skinSet(const GuiSkinPtr &s, Bool also_parts) {
  skin = s;
  if (also_parts) {
    view.skin = s;
    for (SlideBar &bar : slidebar) bar.skinSet(s);
  }
  return *this;
}

// A part's rectSet would otherwise report to childRectChanged, which would count the part as
// content and could enter layout again.
template <typename F> void Region::detachedParts(F f) {
  view.parent = slidebar[0].parent = slidebar[1].parent = nullptr;
  f();
  view.parent = slidebar[0].parent = slidebar[1].parent = this;
}

void Region::layout() {
  SlideBar &h = slidebar[0], &v = slidebar[1];
  const Flt width = h.length, height = v.length;
  client = rect;
  const Bool v_room = v.type && height > client.max.y - client.min.y + SlideBar::UsableMargin;
  if (v_room) client.max.x -= slidebar_size;
  if (h.type && width > client.max.x - client.min.x + SlideBar::UsableMargin) {
    client.min.y += slidebar_size;
    // The horizontal bar's own height can make the vertical one necessary: in a 1 by 1 region with
    // bars of 0.05, content of 1.2 by 0.97 first fits in height, then has only 0.95 left. The
    // v_room test keeps the width from being taken off twice.
    if (!v_room && v.type && height > client.max.y - client.min.y + SlideBar::UsableMargin) client.max.x -= slidebar_size;
  }
  detachedParts([&] {
    h.setLengths(client.max.x - client.min.x, width);
    h.rectSet(Rect(rect.min, Vec2(client.max.x, rect.min.y + slidebar_size)));
    // Usable is read only after setLengths has passed on the new sizes.
    if (h.type) h.visible = h.usable;
    v.setLengths(client.max.y - client.min.y, height);
    v.rectSet(Rect(Vec2(rect.max.x - slidebar_size, client.min.y), rect.max));
    if (v.type) v.visible = v.usable;
    view.rectSet(Rect(Vec2(rect.max.x - slidebar_size, rect.min.y), Vec2(rect.max.x, rect.min.y + slidebar_size)));
    if (view.type) view.visible = h.visible && v.visible;
  });
}

Region &Region::virtualSize(const Vec2 *size) {
  const Vec2 content = size ? *size : ChildrenExtent(list);
  slidebar[0].length = content.x, slidebar[1].length = content.y;
  layout();
  return *this;
}

Region &Region::removeSlideBars() {
  slidebar[0].del();
  slidebar[1].del();
  layout();
  return *this;
}

void Region::childRectChanged(const Rect *old_rect, const Rect *new_rect, GuiObj &) {
  if (!old_rect && !new_rect) return;
  const Flt a = new_rect ? new_rect->max.x : 0, b = new_rect ? -new_rect->min.y : 0;
  const Flt c = old_rect ? old_rect->max.x : 0, d = old_rect ? -old_rect->min.y : 0;
  Flt &w = slidebar[0].length, &h = slidebar[1].length;
  // A child that reached the content's edge and no longer does may leave another one defining it,
  // so the children are scanned again. The child must already hold its new state, since the scan
  // reads its current rectangle and visibility. Growth needs no scan.
  const Bool narrower = c >= w - ExtentEps && a < w - ExtentEps, lower = d >= h - ExtentEps && b < h - ExtentEps;
  if (narrower || lower) {
    virtualSize(nullptr);
    return;
  }
  Bool grew = false;
  if (a > w + ExtentEps) w = a, grew = true;
  if (b > h + ExtentEps) h = b, grew = true;
  if (grew) layout();
}

void Region::rectSet(const Rect &r) {
  // The old client area is taken before layout overwrites it, as the children are told both.
  const Rect old_client = localClientRect(), old = rect;
  rect = r;
  layout();
  const Rect new_client = localClientRect();
  for (GuiObj *c : list.children) c->parentClientRectChanged(&old_client, &new_client);
  // A null rectangle stands for a hidden region, which takes no part in the parent's extent.
  if (parent) parent->childRectChanged(visible ? &old : nullptr, visible ? &rect : nullptr, *this);
}

void Region::move(const Vec2 &delta) {
  GuiObj::move(delta);
  // A shift changes no size, so the client area and parts move along without a new layout.
  client.min += delta, client.max += delta;
  detachedParts([&] {
    view.move(delta);
    for (SlideBar &bar : slidebar) bar.move(delta);
  });
}

Vec2 Region::childOrigin(const GuiObj &child) const {
  if (&child == &view || &child == &slidebar[0] || &child == &slidebar[1]) return Vec2(0, 0);  // they lie beside the region
  // Scrolling moves the origin left and up: with the client's left at 0.2 and top at 0.8, offsets
  // of 0.3 give (-0.1, 1.1), so a child's point at y -0.3 shows at the top edge.
  return Vec2(client.min.x - slidebar[0].offset, client.max.y + slidebar[1].offset);
}

GuiPC Region::clientContext(const GuiPC &gpc) const { return ClientContext(gpc, *this, client, scrollOffset(), drawSkin()); }
}  // namespace XN
