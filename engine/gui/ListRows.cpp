// Where a list's rows lie: the rows of the list layout, the tile flow of the image layout, the
// row under a point, the rows a clip shows and the rows a page holds.
#include "graphics/Display.h"
#include "gui/GuiWidget.h"
#include "gui/List.h"
#include "gui/Region.h"
#include "image/Image.h"

namespace XN {
namespace {
// The last of n lines whose edge has not passed v (tops descend, left edges ascend); -1 when v
// lies before the first line. The search starts at the guess (where v lies when lines are even),
// so lines of one size take two tests however many there are.
template <typename Passed> Int LastLineBefore(Int n, Flt guess, Passed passed) {
  Int lo = 0, hi = n;  // the first line that has passed v lies in lo .. hi (hi: none)
  const Int g = !(guess > 0) ? 0 : guess >= n - 1 ? n - 1 : Int(guess);
  if (n > 0) {
    if (passed(g)) {
      hi = g;
      if (g > 0 && !passed(g - 1)) lo = g;
      else hi = g > 0 ? g - 1 : 0;
    } else {
      lo = g + 1;
      if (lo < n && passed(lo)) hi = lo;
      else lo = lo < n ? lo + 1 : n;
    }
  }
  while (lo < hi) {
    const Int mid = (lo + hi) / 2;
    if (passed(mid)) hi = mid;
    else lo = mid + 1;
  }
  return lo - 1;
}

Flt ListHeight(const _List &list) { return list.rect.max.y - list.rect.min.y; }
Flt ListWidth(const _List &list) { return list.rect.max.x - list.rect.min.x; }
}  // namespace

void _List::layTiles(Flt &width, Flt &height) {
  elm_rects.setNum(visible_elms);
  Memc<Int> lines;
  const Bool groups = (flags & LIST_GROUP_SORT) && (flags & LIST_GROUP_BREAK) && group_offset >= 0;
  // A region offers its size less the room of a slide bar, whether the bar shows or not, so that
  // the tiles need not flow again when a bar comes or goes; anything else the columns' width.
  // Either way a line never wraps before its first tile.
  Flt room_x = width, room_y = 0;
  if (const Region *region = parentRegion()) {
    room_x = region->rect.max.x - region->rect.min.x - region->slidebar_size;
    room_y = region->rect.max.y - region->rect.min.y - region->slidebar_size;
    if (room_x < width) room_x = width;
    if (room_y < 0) room_y = 0;
  }
  room_x += WidgetEps, room_y += WidgetEps;
  const Vec2 box(image_margin.max.x - image_margin.min.x + image_size.x, image_margin.max.y - image_margin.min.y + image_size.y);
  const ListColumn *image = UInt(image_column) < UInt(columns.elms()) ? &columns[image_column] : nullptr;
  Flt x = 0, y = 0, line = 0;
  Ptr group = nullptr;
  for (Int v = 0; v < visible_elms; v++) {
    const Byte *elm = static_cast<const Byte *>(visToData(v));
    if (!elm) {
      elm_rects[v] = Rect(Vec2(x, y), Vec2(x, y));
      continue;
    }
    Vec2 size = box;
    if (const Image *picture = image ? image->md.image(elm) : nullptr)
      size += Vec2(Flt(picture->size().x), Flt(picture->size().y)) * image_scale;
    size *= zoom;
    if (!lines.elms()) lines.add(v);
    const Ptr elm_group = groups ? *reinterpret_cast<const Ptr *>(elm + group_offset) : nullptr;
    const Bool new_group = groups && v && elm_group != group;
    group = elm_group;
    if (!flow_vertical) {
      if (x != 0 && (new_group || x + size.x > room_x)) x = 0, y -= line, line = 0, lines.add(v);
      if (size.y > line) line = size.y;
      elm_rects[v] = Rect(Vec2(x, y - size.y), Vec2(x + size.x, y));
      x += size.x;
    } else {
      if (y != 0 && (new_group || size.y - y > room_y)) y = 0, x += line, line = 0, lines.add(v);
      if (size.x > line) line = size.x;
      elm_rects[v] = Rect(Vec2(x, y - size.y), Vec2(x + size.x, y));
      y -= size.y;
    }
    if (elm_rects[v].max.x > width) width = elm_rects[v].max.x;
    if (-elm_rects[v].min.y > height) height = -elm_rects[v].min.y;
  }
  // The lines let hit tests search among lines rather than among every tile.
  elm_lines.setNum(lines.elms());
  for (Int i = 0; i < lines.elms(); i++) elm_lines[i] = lines[i];
}

Int _List::localYToVis(Flt y) const {
  y += headerHeight();
  if (draw_mode == LDM_IMAGES) {
    if (!elm_lines.elms() || y > 0 || y < -ListHeight(*this)) return -1;
    const Flt h = ListHeight(*this) - headerHeight();
    const Int n = elm_lines.elms();
    const Int line = LastLineBefore(n, h > 0 ? -y * n / h : 0, [&](Int i) { return elm_rects[elm_lines[i]].max.y < y; });
    return line < 0 ? -1 : elm_lines[line];
  }
  if (!(elm_height > 0)) return -1;
  const Flt row = -y / elm_height;
  if (!(row >= 0)) return -1;
  const Int v = Int(row);
  return v < visible_elms ? v : -1;
}

Int _List::localXToVis(Flt x) const {
  if (draw_mode != LDM_IMAGES || !elm_lines.elms() || x < 0 || x > ListWidth(*this)) return -1;
  const Flt w = ListWidth(*this);
  const Int n = elm_lines.elms();
  const Int line = LastLineBefore(n, w > 0 ? x * n / w : 0, [&](Int i) { return elm_rects[elm_lines[i]].min.x > x; });
  return line < 0 ? -1 : elm_lines[line];
}

Int _List::tileAt(Int start, const Vec2 &p) const {
  for (Int v = start < 0 ? 0 : start; v < elm_rects.elms(); v++) {
    const Rect &t = elm_rects[v];
    if (flow_vertical ? t.min.x > p.x : t.max.y < p.y) break;
    if (p.x >= t.min.x && p.x <= t.max.x && p.y >= t.min.y && p.y <= t.max.y) return v;
  }
  return -1;
}

Int _List::localToVis(const Vec2 &local) const {
  if (draw_mode != LDM_IMAGES) return localYToVis(local.y);
  const Vec2 p(local.x, local.y + headerHeight());
  if (!elm_rects.elms() || p.y > 0 || p.y < -ListHeight(*this) || p.x < 0 || p.x > ListWidth(*this)) return -1;
  return tileAt(flow_vertical ? localXToVis(p.x) : localYToVis(local.y), p);
}

Vec2 _List::rowLocalPos(Int vis) const {
  const Flt h = headerHeight();
  if (UInt(vis) >= UInt(visible_elms)) return Vec2(0, -h);
  if (draw_mode == LDM_IMAGES) {
    if (UInt(vis) >= UInt(elm_rects.elms())) return Vec2(0, -h);
    return Vec2(elm_rects[vis].min.x, elm_rects[vis].max.y - h);
  }
  return Vec2(0, -h - vis * elm_height);
}

void _List::visibleRange(Int &first, Int &last, const GuiPC *gpc) const {
  Vec2 origin;
  Rect clip;
  if (gpc) {
    origin = gpc->offset, clip = gpc->clip;
  } else {
    origin = screenPos();
    clip = Rect(Vec2(-D.w, -D.h), Vec2(D.w, D.h));
    if (parent) clip.intersect(parent->clientScreenRect());
  }
  const Vec2 low = clip.min - origin, high = clip.max - origin;
  const Bool columns_flow = draw_mode == LDM_IMAGES && flow_vertical;
  first = columns_flow ? localXToVis(low.x) : localYToVis(high.y);
  last = columns_flow ? localXToVis(high.x) : localYToVis(low.y);
  if (first < 0) first = 0;
  if (last < 0) last = visible_elms - 1;
  if (draw_mode == LDM_IMAGES) {
    const Flt h = headerHeight();
    while (last + 1 < elm_rects.elms() &&
           (columns_flow ? elm_rects[last + 1].min.x < high.x : elm_rects[last + 1].max.y - h > low.y))
      last++;
  }
}

Int _List::pageRows() const {
  const Flt h = headerHeight();
  if (!parent || !(elm_height > 0)) return 1;
  Int page = 1;
  if (parent->type == GO_MENU) {
    page = Int((D.h - h) / elm_height);
    if (page < 1) page = 1;
    if (page >= visible_elms) page = visible_elms / 2;
  } else if (const Region *region = parentRegion()) {
    page = Int((region->client.max.y - region->client.min.y - h) / elm_height);
    if (page < 1) page = 1;
  }
  return page;
}
}  // namespace XN
