#pragma once
// GuiObjs: a whole saved GUI layout (a "GOBJ" file). It owns its objects, one list per kind (in
// the alphabetical order of the kinds; elements never move), and a table with one entry per
// object: its kind and position in its list, its parent's kind, position and Tab, and its name
// as an offset into a pool of distinct names (each ending in a 0; names compare like paths,
// without case). Loading rebuilds the objects and links each into its parent, so a program only
// attaches the roots (GuiObj::operator+=(GuiObjs&)) and looks objects up by name; the container
// must outlive that use.
//
// "GOBJ" file: magic "GOBJ", version (var-uint, written 3), u32 n and n UTF-16 units of the name
// pool, u32 m and m entries of 20 bytes (type, parent_type, 2 reserved, index, parent_index,
// parent_tab, name), then the m objects grouped by kind in type order, each a kind byte and
// the object's own saved form. Versions 2 (112-byte entries with a 48-unit name), 1 (108 bytes,
// no parent Tab: a Tab's child links into its Tabs) and 0 (an 8-bit description pool, then
// 40-byte entries with a 24-character 8-bit name and a description offset) are read too.
// A load fails (false, the container left empty) on a wrong magic or version, a short read,
// a count larger than the bytes left, a name offset or description offset outside its pool or
// without a 0 after it, a kind byte with no list, or an object that does not load.
// GUI thread only.
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/Desktop.h"
#include "gui/GuiCustom.h"
#include "gui/GuiImage.h"
#include "gui/List.h"
#include "gui/Menu.h"
#include "gui/MenuBar.h"
#include "gui/Progress.h"
#include "gui/Region.h"
#include "gui/SlideBar.h"
#include "gui/Slider.h"
#include "gui/Tabs.h"
#include "gui/Text.h"
#include "gui/TextBox.h"
#include "gui/TextLine.h"
#include "gui/Viewport.h"
#include "gui/Window.h"
#include "memory/Memb.h"
#include "memory/Mems.h"
#include "memory/Memx.h"
#include "platform/UID.h"

namespace XN {
// An object of a kind with its name, as GuiObjs::create takes them and copyTo gives them.
template <typename T> struct GuiNamed {
  T obj;
  Str name;
};

// One list of named objects per kind, in the order of GuiObjs' lists.
struct GuiObjLists {
  Memx<GuiNamed<Button>> buttons;
  Memx<GuiNamed<CheckBox>> checkboxes;
  Memx<GuiNamed<ComboBox>> comboboxes;
  Memx<GuiNamed<GuiCustom>> customs;
  Memx<GuiNamed<Desktop>> desktops;
  Memx<GuiNamed<GuiImage>> images;
  Memx<GuiNamed<_List>> lists;
  Memx<GuiNamed<Menu>> menus;
  Memx<GuiNamed<MenuBar>> menubars;
  Memx<GuiNamed<Progress>> progresses;
  Memx<GuiNamed<Region>> regions;
  Memx<GuiNamed<SlideBar>> slidebars;
  Memx<GuiNamed<Slider>> sliders;
  Memx<GuiNamed<Tabs>> tabs;
  Memx<GuiNamed<Text>> texts;
  Memx<GuiNamed<TextBox>> textboxes;
  Memx<GuiNamed<TextLine>> textlines;
  Memx<GuiNamed<Viewport>> viewports;
  Memx<GuiNamed<Window>> windows;
};

class GuiObjs {
 public:
  struct ObjEntry {
    Byte type = GO_NONE;
    Byte parent_type = GO_NONE;  // GO_NONE: a root
    UInt index = 0;              // in the list of type
    UInt parent_index = ~0u;     // in the list of parent_type
    Int parent_tab = -1;         // the Tab of a Tabs parent holding the object
    UInt name = 0;               // offset into names
  };

  Mems<Char> names;
  Mems<ObjEntry> objs;
  Memb<Button> buttons;
  Memb<CheckBox> checkboxes;
  Memb<ComboBox> comboboxes;
  Memb<GuiCustom> customs;
  Memb<Desktop> desktops;
  Memb<GuiImage> images;
  Memb<_List> lists;
  Memb<Menu> menus;
  Memb<MenuBar> menubars;
  Memb<Progress> progresses;
  Memb<Region> regions;
  Memb<SlideBar> slidebars;
  Memb<Slider> sliders;
  Memb<Tabs> tabs;
  Memb<Text> texts;
  Memb<TextBox> textboxes;
  Memb<TextLine> textlines;
  Memb<Viewport> viewports;
  Memb<Window> windows;

  GuiObjs() = default;
  GuiObjs(const GuiObjs &) = delete;
  GuiObjs &operator=(const GuiObjs &) = delete;
  ~GuiObjs() { del(); }

  void del();
  // The list of a kind; null for GO_NONE, GO_TAB and anything else without one.
  _Memb *list(GUI_OBJ_TYPE type);
  // The object at index of the list of type (null outside); a Tabs' Tab when tab is below its
  // tab count.
  GuiObj *obj(GUI_OBJ_TYPE type, UInt index, UInt tab = ~0u);
  // The object of the last entry of that kind whose name compares equal (as paths, without
  // case); null when none does or its index lies outside its list.
  GuiObj *find(const Str &name, GUI_OBJ_TYPE type);
  // find, or the program stops with "Can't find Gui Object \"name\"".
  GuiObj &get(const Str &name, GUI_OBJ_TYPE type);

  Bool save(File &f, const Str &path) const;
  // To memory, then over the file only when whole.
  Bool save(const Str &name) const;
  Bool load(File &f, const Str &path);
  // path: the folder of name.
  Bool load(const Str &name);
  Bool load(const UID &id);
  // load, or the program stops with "Can't load Gui Objects \"name\"".
  void loadOrExit(const Str &name);
  void loadOrExit(const UID &id);

  // For the root entries, last first: show, hide, a window's fade in or out (show or hide for
  // the others); activate: the first existing object only.
  void show();
  void hide();
  void fadeIn();
  void fadeOut();
  void activate();

  // The container rebuilt from copies of the named objects: entries in type order, a Tab's
  // parent taken as its Tabs with the Tab's position, parents found among the given objects
  // (else roots), names pooled, entries ordered containers first and siblings in their
  // parent's order.
  void create(const GuiObjLists &from);
  // Copies of every object appended to the lists with their names, each linked to the copy of
  // its parent, or to parent (when given) for roots and entries whose parent is missing.
  void copyTo(GuiObjLists &to, GuiObj *parent = nullptr) const;

 private:
  friend class GuiObjsKinds;
  template <typename Visit> void rootsBackwards(Visit visit);
  Bool loadTable(File &f, UInt version, Mems<Int> &desc_offsets, Mems<Char8> &descs);
  Bool loadObjects(File &f, const Str &path);
};
}  // namespace XN
