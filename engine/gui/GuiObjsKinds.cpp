/*
 * Gives the differently typed lists of a container one common form. Of chooses the list by kind,
 * and Kind fills a GuiKindList with the list pointers and functions that return elements as
 * GuiObj, so callers can loop over kinds without knowing the types. The result owns nothing and is
 * valid only while the container and the named lists exist.
 */
#include "gui/GuiObjsKinds.h"

namespace XN {
namespace {
template <typename T> GuiKindList Kind(Memb<T> &objs, Memx<GuiNamed<T>> *named) {
  GuiKindList k;
  k.objs = &objs;
  k.named = named;
  // T is fixed inside each function, so the cast is right only for a list of the same kind: pass
  // *objs or *named of this very record.
  k.at = [](_Memb &list, Int i) -> GuiObj & { return static_cast<Memb<T> &>(list)[i]; };
  k.add = [](_Memb &list) -> GuiObj & { return static_cast<Memb<T> &>(list).New(); };
  // The named functions are set even when named is null, so callers test named or supply the lists
  // first.
  k.namedAt = [](_Memx &list, Int i) -> GuiObj & { return static_cast<Memx<GuiNamed<T>> &>(list)[i].obj; };
  k.nameAt = [](_Memx &list, Int i) -> Str & { return static_cast<Memx<GuiNamed<T>> &>(list)[i].name; };
  k.namedAdd = [](_Memx &list) -> GuiObj & { return static_cast<Memx<GuiNamed<T>> &>(list).New().obj; };
  return k;
}
}  // namespace

GuiKindList GuiObjsKinds::Of(GuiObjs &c, GUI_OBJ_TYPE type, GuiObjLists *l) {
  switch (type) {
    case GO_BUTTON: return Kind(c.buttons, l ? &l->buttons : nullptr);
    case GO_CHECKBOX: return Kind(c.checkboxes, l ? &l->checkboxes : nullptr);
    case GO_COMBOBOX: return Kind(c.comboboxes, l ? &l->comboboxes : nullptr);
    case GO_MENU: return Kind(c.menus, l ? &l->menus : nullptr);
    case GO_CUSTOM: return Kind(c.customs, l ? &l->customs : nullptr);
    case GO_DESKTOP: return Kind(c.desktops, l ? &l->desktops : nullptr);
    case GO_IMAGE: return Kind(c.images, l ? &l->images : nullptr);
    case GO_LIST: return Kind(c.lists, l ? &l->lists : nullptr);
    case GO_MENU_BAR: return Kind(c.menubars, l ? &l->menubars : nullptr);
    case GO_PROGRESS: return Kind(c.progresses, l ? &l->progresses : nullptr);
    case GO_REGION: return Kind(c.regions, l ? &l->regions : nullptr);
    case GO_SLIDEBAR: return Kind(c.slidebars, l ? &l->slidebars : nullptr);
    case GO_SLIDER: return Kind(c.sliders, l ? &l->sliders : nullptr);
    case GO_TABS: return Kind(c.tabs, l ? &l->tabs : nullptr);
    case GO_TEXT: return Kind(c.texts, l ? &l->texts : nullptr);
    case GO_TEXTBOX: return Kind(c.textboxes, l ? &l->textboxes : nullptr);
    case GO_TEXTLINE: return Kind(c.textlines, l ? &l->textlines : nullptr);
    case GO_VIEWPORT: return Kind(c.viewports, l ? &l->viewports : nullptr);
    case GO_WINDOW: return Kind(c.windows, l ? &l->windows : nullptr);
    // GO_NONE, GO_TAB and unknown bytes get null lists and null functions; elms then gives 0 and
    // objAt null.
    default: return GuiKindList();
  }
}
}  // namespace XN
