/*
 * Turns a column's stored width, which may be a code for an automatic one, into a real width, and
 * lets the mouse change it. The constructors here set md before calling create, because create
 * derives the alignment from its type. In update, resize_edge carries the grabbed header edge from
 * one call to the next: a drag acts only on an edge an earlier update found. resizeTarget then
 * picks the column, and the list receives the new width through columnWidthSet.
 */
#include "gui/ListColumn.h"

#include <cmath>

#include "gui/Gui.h"
#include "gui/List.h"
#include "gui/Region.h"
#include "gui/TextStyle.h"
#include "input/Mouse.h"

namespace XN {
namespace {
constexpr Flt ColumnEdgeGrab = 0.015f;  // how near a header edge the mouse grabs it
constexpr Flt ColumnMinWidth = 0.03f;   // narrowest width a drag or a fit leaves
// Equals the 0.01 that drawCells keeps free at each side of a cell text, left and right together.
constexpr Flt ColumnDataMargin = 0.02f;

// The band around a code is open: -1.4 counts as -1, but -1.5 lies in no band, so resolvedWidth
// gives 0 for it.
Bool NearWidth(Flt width, Flt code) { return std::fabs(width - code) < 0.5f; }
}  // namespace

ListColumn::ListColumn() { create(nullptr, 0, Str()); }

ListColumn::ListColumn(Int type, Int offset, Int size, Flt w, const Str &name) {
  md.set(type, offset, size);
  create(nullptr, w, name);
}

ListColumn::ListColumn(const MemberDesc &member, Flt w, const Str &name, const MemberDesc *link) {
  md = member;
  create(member.to_text, w, name);
  // Must follow create, which clears md_link.
  md_link = link;
}

ListColumn::ListColumn(Str (*to_text)(CPtr), Flt w, const Str &name) {
  md.set(DATA_NONE, 0, 0);  // its texts compare digit runs by value
  create(to_text, w, name);
}

ListColumn &ListColumn::operator=(const ListColumn &src) {
  if (this == &src) return *this;
  Button::operator=(src);
  precision = src.precision, width = src.width, data_align = src.data_align;
  md = src.md, md_link = src.md_link;
  return *this;
}

void ListColumn::copyShared(const GuiObj &src) {
  if (const ListColumn *c = dynamic_cast<const ListColumn *>(&src))
    *this = *c;
  else
    Button::copyShared(src);
}

ListColumn &ListColumn::create(Str (*to_text)(CPtr), Flt w, const Str &name) {
  md.to_text = to_text;
  // Must precede the alignment below, so that a column with nothing but a to_text is aligned as
  // DATA_CHAR_PTR.
  if (to_text && md.type == DATA_NONE) md.type = DATA_CHAR_PTR;
  resize_edge = 0;
  data_align = Flt(MemberDesc::defaultAlign(md.type));
  precision = 3;
  width = w;
  md_link = nullptr;
  Button::create(name);
  focusableSet(false);
  skin_kind = 2;
  text_align = 1;
  return *this;
}

_List *ListColumn::list() const { return GuiObj::Is(parent, GO_LIST) ? static_cast<_List *>(parent) : nullptr; }

Flt ListColumn::resolvedWidth() const {
  if (width >= 0) return width;
  const _List *l = list();
  if (!l) return 0;
  if (NearWidth(width, -1)) return dataWidth(*l);
  if (NearWidth(width, -2)) return parentWidth(*l);
  if (NearWidth(width, -3)) {
    const Flt data = dataWidth(*l), fill = parentWidth(*l);
    return data > fill ? data : fill;
  }
  return 0;
}

Flt ListColumn::dataWidth(const _List &l) const {
  Flt widest = 0;
  if (const TextStyle *style = l.textStyle()) {
    TextStyle cell = *style;
    cell.size = Vec2(l.textSize(), l.textSize());
    for (Int row = l.visible_elms - 1; row >= 0; row--) {
      CPtr elm = l.visToData(row);
      Flt w = cell.textWidth(md.asText(elm, precision));
      if (l.offset_x_offset >= 0 && elm) w += *reinterpret_cast<const Flt *>(static_cast<const Byte *>(elm) + l.offset_x_offset);
      if (w > widest) widest = w;
    }
  }
  // Counts even when the list has no cell style, so a visible column is never fitted narrower than
  // its header text plus the margin.
  if (visible) {
    const Flt header = textWidth();
    if (header > widest) widest = header;
  }
  return widest + ColumnDataMargin;
}

Flt ListColumn::parentWidth(const _List &l) const { return l.parent ? ListParentWidth(*l.parent) : 0; }

Flt ListParentWidth(const GuiObj &parent) {
  // A combo box's menu offers the box's width.
  if (parent.type == GO_MENU)
    if (const GuiObj *owner = ChainUp(&parent); owner && owner->type == GO_COMBOBOX)
      return owner->rect.max.x - owner->rect.min.x;
  if (const Region *region = parent.type == GO_REGION ? dynamic_cast<const Region *>(&parent) : nullptr)
    return region->rect.max.x - region->rect.min.x - region->slidebar_size;
  return parent.clientSize().x;
}

// Finds this column by its address in the list's array. With column 1 hidden, the left edge of
// column 2 gives 0; the left edge of the first visible column has nothing to resize, so the edge
// is dropped.
Int ListColumn::resizeTarget() {
  _List *l = list();
  Int index = -1;
  if (l) {
    for (Int i = 0; i < l->columns.elms(); i++)
      if (&l->columns[i] == this) index = i;
  }
  if (!l || index < 0 || !resize_edge) {
    if (!l) resize_edge = 0;
    return -1;
  }
  if (resize_edge > 0) return index;
  for (Int i = index - 1; i >= 0; i--)
    if (l->columnVisible(i)) return i;
  resize_edge = 0;
  return -1;
}

void ListColumn::update(const GuiPC &gpc) {
  if (GUI.ms != this) resize_edge = 0;
  _List *l = list();
  if (GUI.ms == this && (Ms.b(0) || Ms.br(0)) && resize_edge) {
    const Int target = resizeTarget();
    if (l && target >= 0) {
      if (Ms.bd(0))
        l->columnWidthSet(target, std::fmax(l->columns[target].dataWidth(*l), ColumnMinWidth));
      else if (Ms.delta.x)
        l->columnWidthSet(target, std::fmax(l->columnWidth(target) + Ms.delta.x, ColumnMinWidth));
    }
  } else {
    resize_edge = 0;
    if (l && (l->flags & LIST_RESIZABLE_COLUMNS) && GUI.ms == this) {
      const Rect r = screenRect();
      // The left edge is tested first and wins where the two grab zones overlap, which happens in
      // headers narrower than 0.03.
      if (Ms.pos.x <= r.min.x + ColumnEdgeGrab) resize_edge = -1;
      else if (Ms.pos.x >= r.max.x - ColumnEdgeGrab) resize_edge = 1;
    }
    // Called for its side effect: it clears a left edge that has no visible column before it, so
    // the header then updates as a normal button.
    resizeTarget();
  }
  if (resize_edge) Button::update(GuiPC(gpc, true, false));
  else Button::update(gpc);
}
}  // namespace XN
