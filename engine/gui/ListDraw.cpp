// A list on screen: the selection, highlight and cursor from the skin's list record, the cells
// (texts, images and marks) of the rows between the clip edges, the tiles of the image layout,
// the children in their cells, the header on top; and the hit test.
#include "graphics/Display.h"
#include "graphics/RenderStates.h"
#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/ImageFit.h"
#include "gui/List.h"
#include "gui/PanelImage.h"
#include "gui/TextStyle.h"
#include "image/Image.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "math/ColorArithmetic.h"

namespace XN {
// What a frame draws of the rows: the skin's list record and which marks are on.
struct _List::RowMarks {
  // Refers into the skin that draw fetched, so a RowMarks must not outlive that call.
  const GuiSkin::List &skin;
  // With outline set the cursor is drawn as a border, which leaves the selection colour of its row
  // visible.
  Bool selection, cursor, highlight, outline;
};

namespace {
void DrawRowPanel(const PanelImage *panel, const Color &color, const Rect &r) {
  if (panel) panel->draw(color, Color(0, 0, 0, 0), r);
  else r.draw(color, true);
}

void DrawRowCursor(const _List::RowMarks &m, const Rect &r) {
  if (!m.outline) return DrawRowPanel(m.skin.cursor.get(), m.skin.cursor_color, r);
  Color c = m.skin.cursor_color;
  // Doubles the alpha so that the thin border stands out: 100 becomes 200. From 128 on the result
  // is held at 255, since 128 * 2 would wrap to 0 in a Byte.
  c.a = c.a >= 128 ? 255 : Byte(c.a * 2);
  if (const PanelImage *panel = m.skin.cursor.get()) panel->drawBorders(c, Color(0, 0, 0, 0), r);
  else r.draw(c, false);
}

Rect CellNarrowed(Rect r, Flt by) {
  r.min.x += by, r.max.x -= by;
  return r;
}

// Intersecting with the area keeps a cell that is partly scrolled out from painting beyond the
// list's visible part.
void ClipCell(Rect r, const Rect &area) {
  r.intersect(area);
  D.clip(&r);
}

// Reads an optional member of a row's element. A negative offset means the elements have no such
// member; the null result makes the caller use its default. T must be the member's real type, as
// nothing here checks it.
template <typename T> const T *RowMember(const Byte *elm, Int offset) {
  return offset >= 0 ? reinterpret_cast<const T *>(elm + offset) : nullptr;
}

// A row's picture fitted into r with the row's colour and blend mode (the mode before is kept).
void DrawRowImage(const Image &picture, const Color &color, Int mode, const Rect &r) {
  const Byte before = D.alpha(Byte(mode));
  DrawImageFit(picture, color, Color(0, 0, 0, 0), r);
  D.alpha(before);
}
}  // namespace

// Paints from back to front: rows or tiles, then the children, then the header, which must come
// last to cover rows scrolled under it. Without a skin, or with an empty area, the rows are
// skipped but children and header are still drawn.
void _List::draw(const GuiPC &gpc) {
  if (!visible || !gpc.visible) return;
  const GuiPC own = ownContext(gpc);
  Rect area = gpc.client_rect;
  area.intersect(gpc.clip);
  if (const GuiSkin *s = drawSkin(); s && visible_elms && area.min.x <= area.max.x && area.min.y <= area.max.y) {
    const GuiSkin::List &S = s->list;
    // The unsigned comparison rejects a negative cur as well as one past the last row, because -1
    // becomes the largest UInt.
    const Bool cursor = (cur_mode != LCM_DEFAULT || GUI.kb == this) && UInt(cur) < UInt(visible_elms) && S.cursor_color.a;
    const Bool highlight = UInt(lit) < UInt(visible_elms) && S.highlight_color.a && !(lit == cur && Ms.b(0) && !GUI.drag_started);
    const RowMarks marks{S, S.selection_color.a != 0, cursor, highlight, (flags & LIST_MULTI_SEL) != 0};
    D.clip(&area);
    if (draw_mode == LDM_IMAGES) drawTiles(own, area, marks);
    else drawRows(own, area, marks);
  }
  if (visible_elms) drawChildren(own);
  if (columnsShown()) {
    D.clip(&gpc.clip);
    for (ListColumn &c : columns) c.draw(own);
    // The resize pointer while an edge of the header is grabbed or under the mouse.
    if (const Image *cursor = GUI.image_resize_column.get())
      for (const ListColumn &c : columns)
        if (c.resize_edge) {
          DrawImageCentred(*cursor, Ms.pos);
          break;
        }
  }
  D.clip(nullptr);
}

// Works out the rows that meet the area, then paints the marks behind them and last their cells.
// Rows run downwards from top while y grows upwards. With top 0.5, row height 0.1 and an area from
// y 0.15 to 0.35, from is 1.5 and to is 3.5, so rows 1 to 3 are drawn.
void _List::drawRows(const GuiPC &own, const Rect &area, const RowMarks &m) {
  const Vec2 origin = own.offset;
  const Flt top = origin.y - headerHeight();
  if (!(elm_height > 0)) return;
  const Flt from = (top - area.max.y) / elm_height, to = (top - area.min.y) / elm_height;
  // Leaves when all rows lie below or above the area. It also keeps the conversions to Int below
  // in range, since from is then less than visible_elms.
  if (to < 0 || from >= visible_elms) return;
  const Int first = from > 0 ? Int(from) : 0, last = to < visible_elms - 1 ? Int(to) : visible_elms - 1;
  const auto row = [&](Int v) {
    return Rect(Vec2(own.client_rect.min.x, top - (v + 1) * elm_height), Vec2(own.client_rect.max.x, top - v * elm_height));
  };
  if (columnsShown() && m.skin.highlight_color.a)
    for (Int i = columns.elms() - 1; i >= 0; i--)
      if (columns[i].lit > 0)
        DrawRowPanel(m.skin.highlight.get(), ColorAlpha(m.skin.highlight_color, columns[i].lit),
                  Rect(Vec2(origin.x + columns[i].rect.min.x, area.min.y), Vec2(origin.x + columns[i].rect.max.x, top)));
  if (m.selection)
    for (Int abs : sel) {
      // A selected element that is not shown has a negative visible index, which fails the test
      // against first.
      const Int v = absToVis(abs);
      if (v >= first && v <= last) DrawRowPanel(m.skin.selection.get(), m.skin.selection_color, row(v));
    }
  if (m.highlight && lit >= first && lit <= last) DrawRowPanel(m.skin.highlight.get(), m.skin.highlight_color, row(lit));
  if (m.cursor && cur >= first && cur <= last) DrawRowCursor(m, row(cur));
  const TextStyle *cell_style = textStyle();
  if (!cell_style) return;
  // A copy, because drawCells changes colour, shadow and alignment from row to row and the list's
  // own style must stay as it is.
  TextStyle style = *cell_style;
  style.size = Vec2(textSize(), textSize());
  for (Int v = first; v <= last; v++) drawCells(v, origin, top - (v + 0.5f) * elm_height, style, area);
  // The cells leave their own narrower clip behind, so the area is set again.
  D.clip(&area);
}

// Draws one row: a separator text alone, or for each visible column a picture, or else its text
// and check mark. The caller must have checked that textStyle() is not null, as it is dereferenced
// here.
void _List::drawCells(Int v, const Vec2 &origin, Flt centre, TextStyle &style, const Rect &area) const {
  const Byte *elm = static_cast<const Byte *>(visToData(v));
  if (!elm) return;
  const TextStyle &base = *textStyle();
  const Color *text_color = RowMember<Color>(elm, text_color_offset), *image_color = RowMember<Color>(elm, image_color_offset);
  const Byte *shadow = RowMember<Byte>(elm, text_shadow_offset);
  const Flt *indent_member = RowMember<Flt>(elm, offset_x_offset);
  // Colour and shadow are set for every row, with the base style as fallback; otherwise a row
  // without its own would inherit those of the row before.
  style.color = text_color ? *text_color : base.color;
  style.shadow = shadow ? *shadow : base.shadow;
  const Color picture_color = image_color ? *image_color : Color(255, 255, 255, 255);
  const Int *blend = RowMember<Int>(elm, image_alpha_offset);
  Flt indent = indent_member ? *indent_member : 0;
  Vec2 at(0, centre);
  D.screenAlignToPixel(at);
  // Only texts use the pixel-aligned y. Cell rectangles keep the exact centre, so adjoining rows
  // still share their edges.
  const Flt y = at.y;
  const Flt half = elm_height / 2;
  if (const Str *separator = RowMember<Str>(elm, separator_offset); separator && separator->length()) {
    style.alignment = Vec2(1, 0);
    D.clip(&area);
    style.draw(origin.x + 0.01f + indent, y, static_cast<CChar *>(*separator));
    return;
  }
  for (Int i = 0; i < columns.elms(); i++) {
    const ListColumn &c = columns[i];
    if (!c.visible || (c.md.type == DATA_NONE && !c.md.to_text)) continue;
    const Rect cell(Vec2(origin.x + c.rect.min.x + indent, centre - half), Vec2(origin.x + c.rect.max.x + indent, centre + half));
    if (const Image *picture = c.md.image(elm)) {
      ClipCell(cell, area);
      DrawRowImage(*picture, picture_color, blend ? *blend : image_alpha, cell);
      continue;
    }
    const Str text = c.md.asText(elm, c.precision);
    if (text.length()) {
      ClipCell(CellNarrowed(cell, 0.005f), area);
      // Blends between the two text anchors. For a column from 0.2 to 0.6, data_align 1 gives t =
      // 1 and x = 0.21, -1 gives t = 0 and x = 0.59, and 0 gives the middle, 0.4.
      const Flt t = (c.data_align + 1) / 2;
      style.alignment = Vec2(c.data_align, 0);
      style.draw((c.rect.min.x + 0.01f) * t + (c.rect.max.x - 0.01f) * (1 - t) + origin.x + indent, y, static_cast<CChar *>(text));
    }
    Color mark_color;
    if (const Image *mark = c.md.checkImage(elm, c, mark_color)) {
      ClipCell(CellNarrowed(cell, 0.005f), area);
      // Half the text size each way, so the mark is fitted into a square as high as the text,
      // whatever the column's width.
      const Flt side = style.size.y / 2;
      const Vec2 mid((cell.min.x + cell.max.x) / 2, centre);
      DrawImageFit(*mark, mark_color, Color(0, 0, 0, 0), Rect(mid - Vec2(side, side), mid + Vec2(side, side)));
    }
    indent = 0;
  }
}

void _List::drawTiles(const GuiPC &own, const Rect &area, const RowMarks &m) {
  if (!elm_rects.elms()) return;
  const Vec2 origin(own.offset.x, own.offset.y - headerHeight());
  const Vec2 low = area.min - origin, high = area.max - origin;
  Int first = flow_vertical ? localXToVis(low.x) : localYToVis(high.y + headerHeight());
  // The lookup gives -1 when no line matches; starting at the first tile then costs time but
  // misses nothing.
  if (first < 0) first = 0;
  // Tells that a tile lies past the far edge of the area. Tiles are stored line by line, so every
  // later tile lies past it too, which is why the loop below can stop at the first one.
  const auto beyond_start = [&](const Rect &t) { return flow_vertical ? t.min.x > high.x : t.max.y < low.y; };
  const auto tile = [&](Int v) { return Rect(elm_rects[v].min + origin, elm_rects[v].max + origin); };
  if (m.selection)
    for (Int abs : sel) {
      const Int v = absToVis(abs);
      if (v >= first && v < elm_rects.elms() && !beyond_start(elm_rects[v])) DrawRowPanel(m.skin.selection.get(), m.skin.selection_color, tile(v));
    }
  // Without a valid image column no pictures are drawn, but the selection, highlight and cursor
  // still are.
  const ListColumn *image = UInt(image_column) < UInt(columns.elms()) ? &columns[image_column] : nullptr;
  const Rect margin(image_margin.min * zoom, image_margin.max * zoom);
  for (Int v = first; v < elm_rects.elms(); v++) {
    const Rect &t = elm_rects[v];
    if (flow_vertical ? t.min.x > high.x : t.max.y < low.y) break;
    const Rect r = tile(v);
    if (m.highlight && v == lit) DrawRowPanel(m.skin.highlight.get(), m.skin.highlight_color, r);
    if (m.cursor && v == cur) DrawRowCursor(m, r);
    const Byte *elm = static_cast<const Byte *>(visToData(v));
    if (const Image *picture = image && elm ? image->md.image(elm) : nullptr) {
      const Color *color = RowMember<Color>(elm, image_color_offset);
      const Int *blend = RowMember<Int>(elm, image_alpha_offset);
      DrawRowImage(*picture, color ? *color : Color(255, 255, 255, 255), blend ? *blend : image_alpha,
                   Rect(r.min + Vec2(margin.min.x, margin.min.y), r.max - Vec2(margin.max.x, margin.max.y)));
    }
  }
}

// Asks in the reverse of the drawing order, header first, then children, then the list itself, so
// the topmost object under the point wins. Points exactly on the clip edge count as inside.
GuiObj *_List::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!visible || !gpc.visible || !type) return nullptr;
  const Rect &clip = gpc.clip;
  if (pos.x < clip.min.x || pos.x > clip.max.x || pos.y < clip.min.y || pos.y > clip.max.y) return nullptr;
  // Set before the header and children are tested; they get the same reference and can still
  // replace it.
  if (Kb.ctrl && (flags & LIST_SCALABLE)) mouse_wheel = this;
  const GuiPC own = ownContext(gpc);
  const GuiPC header(own, columnsShown(), true);
  for (Int i = columns.elms() - 1; i >= 0; i--)
    if (GuiObj *hit = columns[i].test(header, pos, mouse_wheel)) return hit;
  if (GuiObj *hit = testChildren(own, pos, mouse_wheel)) return hit;
  return this;
}
}  // namespace XN
