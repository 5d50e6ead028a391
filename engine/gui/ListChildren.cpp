// Child objects in a list's cells: where each lies (its row's place, and its column's in the list
// layout), drawing and testing those whose rows show, and the list's width following the
// children placed after the last column.
#include <functional>

#include "gui/GuiWidget.h"
#include "gui/List.h"

namespace XN {
namespace {
// The first cell whose object does not lie below obj in memory.
Int CellIndex(const Memc<ListCell> &cells, const GuiObj *obj) {
  Int lo = 0, hi = cells.elms();
  while (lo < hi) {
    const Int mid = (lo + hi) / 2;
    if (std::less<const GuiObj *>()(cells[mid].object, obj)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}
}  // namespace

const ListCell *_List::cellOf(const GuiObj &child) const {
  const Int i = CellIndex(cells, &child);
  return i < cells.elms() && cells[i].object == &child ? &cells[i] : nullptr;
}

_List &_List::addChild(GuiObj &child, Int abs, Int column) {
  Int i = CellIndex(cells, &child);
  if (i == cells.elms() || cells[i].object != &child) cells.NewAt(i).object = &child;
  cells[i].abs = abs, cells[i].column = column;
  if (child.parent == this) {
    childRectChanged(nullptr, child.visible ? &child.rect : nullptr, child);
  } else {
    *this += child;  // tells childRectChanged of the new child
    if (child.parent != this) {  // refused: not created, or holding this list
      i = CellIndex(cells, &child);
      cells.remove(i, true);
    }
  }
  return *this;
}

Bool _List::cellPlace(const ListCell &cell, Int first, Int last, Vec2 &at) const {
  if (cell.column < 0) return false;
  if (draw_mode == LDM_IMAGES ? cell.column != image_column : cell.column < columns.elms() && !columns[cell.column].visible)
    return false;
  const Int row = absToVis(cell.abs);
  if (row < 0 || row < first || row > last) return false;
  at = rowLocalPos(row);
  if (draw_mode != LDM_IMAGES) at.x += columnOffset(cell.column);
  return true;
}

Vec2 _List::childOrigin(const GuiObj &child) const {
  Vec2 at(0, 0);
  if (const ListCell *cell = cellOf(child)) cellPlace(*cell, 0, visible_elms - 1, at);
  return GuiObj::childOrigin(child) + at;
}

Flt _List::childrenRight() const {
  Flt right = 0;
  for (const ListCell &c : cells)
    if (c.column >= columns.elms() && absToVis(c.abs) >= 0 && c.object->visible && c.object->rect.max.x > right)
      right = c.object->rect.max.x;
  return right;
}

void _List::childRectChanged(const Rect *old_rect, const Rect *new_rect, GuiObj &child) {
  const ListCell *cell = nullptr;
  if (child.parent == this) {
    cell = cellOf(child);
    if (!cell) return;  // a header button, or an object placed in no cell
    if (cell->column < columns.elms() || absToVis(cell->abs) < 0) return;
  } else if (const Int i = CellIndex(cells, &child); i < cells.elms() && cells[i].object == &child) {
    cells.remove(i, true);  // removed from the list: its cell goes with it
  }
  const Flt right = size_add.x + columnOffset(columns.elms()), width = rect.max.x - rect.min.x;
  const Bool reaches = cell && new_rect && right + new_rect->max.x >= width - WidgetEps;
  if (cell && new_rect && right + new_rect->max.x > width + WidgetEps)
    size(Vec2(right + new_rect->max.x, rect.max.y - rect.min.y));
  else if (old_rect && right + old_rect->max.x >= width - WidgetEps && !reaches)
    setRects();
}

void _List::drawChildren(const GuiPC &own) {
  if (!list.elms()) return;
  Int first, last;
  visibleRange(first, last, &own);
  GuiPC place = own;
  for (Int i = 0; i < list.elms(); i++) {
    GuiObj &c = *list[i];
    Vec2 at;
    if (const ListCell *cell = cellOf(c); cell && cellPlace(*cell, first, last, at)) {
      place.offset = own.offset + at;
      c.draw(place);
    }
  }
}

GuiObj *_List::testChildren(const GuiPC &own, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!list.elms()) return nullptr;
  Int first, last;
  visibleRange(first, last, &own);
  GuiPC place = own;
  // The header covers the rows scrolled under it.
  if (columnsShown() && place.clip.max.y > own.offset.y - column_height) place.clip.max.y = own.offset.y - column_height;
  for (Int i = list.elms() - 1; i >= 0; i--) {
    GuiObj *c = list[i];
    Vec2 at;
    if (const ListCell *cell = c ? cellOf(*c) : nullptr; cell && cellPlace(*cell, first, last, at)) {
      place.offset = own.offset + at;
      if (GuiObj *hit = c->test(place, pos, mouse_wheel)) return hit;
    }
  }
  return nullptr;
}
}  // namespace XN
