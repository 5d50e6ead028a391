// The order of siblings: the key comparison, re-sorting after a key change and the moves. Each
// move swaps neighbours only, and only over siblings its key allows, so the list stays sorted.
#include "gui/GuiObj.h"
#include "gui/Window.h"

namespace XN {
namespace {
// The sibling at i steps forward while the next one's key is not greater, up to index last.
void SiblingStepUp(GuiObjChildren &list, Int i, Int last) {
  for (; i < last && CompareSiblingKey(*list[i + 1], *list[i]) <= 0; i++) list.swap(i, i + 1);
}
// The sibling at i steps backward while the previous one's key is not smaller, down to first.
void SiblingStepDown(GuiObjChildren &list, Int i, Int first) {
  for (; i > first && CompareSiblingKey(*list[i - 1], *list[i]) >= 0; i--) list.swap(i - 1, i);
}

Bool RectsTouch(const Rect &a, const Rect &b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}
}  // namespace

// base_level, then between two windows their level.
Int CompareSiblingKey(const GuiObj &a, const GuiObj &b) {
  const Int by_base = Int(a.base_level) - Int(b.base_level);
  if (by_base || a.type != GO_WINDOW || b.type != GO_WINDOW) return by_base;
  const Window *wa = dynamic_cast<const Window *>(&a), *wb = dynamic_cast<const Window *>(&b);
  if (!wa || !wb || wa->level == wb->level) return 0;
  return wa->level < wb->level ? -1 : 1;
}

Bool GuiObj::siblings(GuiObjChildren *&list, Int &index) const {
  list = parent ? parent->children() : nullptr;
  return list && list->find(this, index);
}

void GuiObj::reSort() {
  GuiObjChildren *list;
  Int i;
  if (!siblings(list, i)) return;
  for (; i > 0 && CompareSiblingKey(*(*list)[i - 1], *this) > 0; i--) list->swap(i - 1, i);
  for (; i + 1 < list->elms() && CompareSiblingKey(*(*list)[i + 1], *this) < 0; i++) list->swap(i, i + 1);
}

void GuiObj::baseLevel(Byte level) {
  if (level == base_level) return;
  base_level = level;
  reSort();
}

void GuiObj::moveToTop() {
  GuiObjChildren *list;
  Int i;
  if (siblings(list, i)) SiblingStepUp(*list, i, list->elms() - 1);
}

void GuiObj::moveToBottom() {
  GuiObjChildren *list;
  Int i;
  if (siblings(list, i)) SiblingStepDown(*list, i, 0);
}

Bool GuiObj::moveUp() {
  GuiObjChildren *list;
  Int i;
  if (!siblings(list, i) || i + 1 >= list->elms() || CompareSiblingKey(*(*list)[i + 1], *this) > 0) return false;
  list->swap(i, i + 1);
  return true;
}

Bool GuiObj::moveDown() {
  GuiObjChildren *list;
  Int i;
  if (!siblings(list, i) || i <= 0 || CompareSiblingKey(*(*list)[i - 1], *this) < 0) return false;
  list->swap(i - 1, i);
  return true;
}

void GuiObj::moveAbove(const GuiObj &obj) {
  GuiObjChildren *list;
  Int i, target;
  if (obj.parent == parent && siblings(list, i) && list->find(&obj, target) && target > i) SiblingStepUp(*list, i, target);
}

void GuiObj::moveBelow(const GuiObj &obj) {
  GuiObjChildren *list;
  Int i, target;
  if (obj.parent == parent && siblings(list, i) && list->find(&obj, target) && target < i) SiblingStepDown(*list, i, target);
}

Int GuiObj::compareOrder(const GuiObj &obj) const {
  GuiObjChildren *list;
  Int a, b;
  if (obj.parent != parent || !siblings(list, a) || !list->find(&obj, b)) return 0;
  return a - b;
}

Bool GuiObj::obscured() const {
  GuiObjChildren *list;
  Int i;
  if (siblings(list, i))
    for (Int k = i + 1; k < list->elms(); k++) {
      const GuiObj &above = *(*list)[k];
      if (above.visible && CompareSiblingKey(above, *this) <= 0 && RectsTouch(above.rect, rect)) return true;
    }
  return false;
}

void GuiObj::windowsToTop() {
  for (GuiObj *p = this; p; p = p->parent)
    if (p->type == GO_WINDOW) p->moveToTop();
}
}  // namespace XN
