/*
 * Finds, shows and attaches the objects of a layout through its entry table. An entry holds a kind
 * and an index instead of a pointer, so its object is reached through obj, which picks the kind's
 * list and gives null for an index outside it. The show, hide, fade and attach calls act on root
 * entries alone.
 */
#include "gui/GuiObjs.h"

#include "gui/GuiObjsKinds.h"
#include "services/ErrorExit.h"
#include "services/Language.h"
#include "string/TextCompare.h"

namespace XN {
void GuiObjs::del() {
  names.del();
  objs.del();
  for (Int t = GO_BUTTON; t < GO_TAB; t++)
    if (_Memb *l = list(GUI_OBJ_TYPE(t))) l->del();
}

_Memb *GuiObjs::list(GUI_OBJ_TYPE type) { return GuiObjsKinds::Of(*this, type).objs; }

GuiObj *GuiObjs::obj(GUI_OBJ_TYPE type, UInt index, UInt tab) {
  GuiObj *o = GuiObjsKinds::Of(*this, type).objAt(index);
  // The default tab ~0u, and a parent_tab of -1 once cast to UInt, lie above any tab count, so
  // both give the Tabs itself.
  if (Tabs *t = type == GO_TABS ? static_cast<Tabs *>(o) : nullptr)
    if (tab < UInt(t->tabs())) return &t->tabAt(Int(tab));
  return o;
}

GuiObj *GuiObjs::find(const Str &name, GUI_OBJ_TYPE type) {
  for (Int i = objs.elms() - 1; i >= 0; i--) {
    const ObjEntry &e = objs[i];
    // The offset is checked before the name is read, so an entry pointing outside the pool just
    // doesn't match.
    if (e.type == type && e.name < UInt(names.elms()) && !ComparePath(names.data() + e.name, name, false))
      return obj(type, e.index);
  }
  return nullptr;
}

GuiObj &GuiObjs::get(const Str &name, GUI_OBJ_TYPE type) {
  if (GuiObj *o = find(name, type)) return *o;
  ErrorExit(LanguageText(Str("Can't find Gui Object \"") + name + "\"", LANG_POLISH,
                         Str(u"Nie można znaleźć Obiektu Gui \"") + name + "\""));
}

// visit returns false to end the walk; a root whose object is missing is passed over without a
// call.
template <typename Visit> void GuiObjs::rootsBackwards(Visit visit) {
  for (Int i = objs.elms() - 1; i >= 0; i--) {
    const ObjEntry &e = objs[i];
    if (e.parent_type != GO_NONE) continue;
    if (GuiObj *o = obj(GUI_OBJ_TYPE(e.type), e.index))
      if (!visit(*o)) return;
  }
}

void GuiObjs::show() {
  rootsBackwards([](GuiObj &o) { return o.show(), true; });
}
void GuiObjs::hide() {
  rootsBackwards([](GuiObj &o) { return o.hide(), true; });
}
void GuiObjs::fadeIn() {
  rootsBackwards([](GuiObj &o) {
    if (Window *w = o.type == GO_WINDOW ? static_cast<Window *>(&o) : nullptr) w->fadeIn();
    else o.show();
    return true;
  });
}
void GuiObjs::fadeOut() {
  rootsBackwards([](GuiObj &o) {
    if (Window *w = o.type == GO_WINDOW ? static_cast<Window *>(&o) : nullptr) w->fadeOut();
    else o.hide();
    return true;
  });
}
void GuiObjs::activate() {
  // Returning false stops at the first object met, which is the last existing root of the table.
  rootsBackwards([](GuiObj &o) { return o.activate(), false; });
}

GuiObj &GuiObj::operator+=(GuiObjs &objs) {
  for (const GuiObjs::ObjEntry &e : objs.objs)
    if (e.parent_type == GO_NONE)
      if (GuiObj *o = objs.obj(GUI_OBJ_TYPE(e.type), e.index)) *this += *o;
  return *this;
}

GuiObj &GuiObj::operator-=(GuiObjs &objs) {
  for (Int i = objs.objs.elms() - 1; i >= 0; i--) {
    const GuiObjs::ObjEntry &e = objs.objs[i];
    if (e.parent_type == GO_NONE)
      if (GuiObj *o = objs.obj(GUI_OBJ_TYPE(e.type), e.index)) *this -= *o;
  }
  return *this;
}
}  // namespace XN
