#pragma once
// The lists of one kind of a GuiObjs container and of a GuiObjLists, seen as plain GUI objects:
// the element at a position and a new one at the end. Used by GuiObjs' own sources only.
#include "gui/GuiObjs.h"

namespace XN {
struct GuiKindList {
  _Memb *objs = nullptr;  // the container's list of the kind, null for kinds without one
  _Memx *named = nullptr;  // the named list of the kind, when lists were given
  GuiObj &(*at)(_Memb &list, Int i) = nullptr;
  GuiObj &(*add)(_Memb &list) = nullptr;
  GuiObj &(*namedAt)(_Memx &list, Int i) = nullptr;
  Str &(*nameAt)(_Memx &list, Int i) = nullptr;
  GuiObj &(*namedAdd)(_Memx &list) = nullptr;

  Int elms() const { return objs ? objs->elms() : 0; }
  // The container's object at i, null outside the list.
  GuiObj *objAt(UInt i) const { return objs && i < UInt(objs->elms()) ? &at(*objs, Int(i)) : nullptr; }
  // The named object at i, null outside the list (or without one).
  GuiObj *namedObjAt(UInt i) const { return named && i < UInt(named->elms()) ? &namedAt(*named, Int(i)) : nullptr; }
};

class GuiObjsKinds {
 public:
  static GuiKindList Of(GuiObjs &container, GUI_OBJ_TYPE type, GuiObjLists *lists = nullptr);
};
}  // namespace XN
