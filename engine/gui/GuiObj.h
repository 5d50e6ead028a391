#pragma once
// The base of every GUI object, the parent context handed down the tree and the child list
// that containers embed.
//
// Coordinates are screen units (x right, y up); rect lies in the parent's client coordinates
// (a desktop's children use screen coordinates). Objects are not owned by their parent: the
// list holds plain pointers, and whoever owns an object deletes it, which takes it out of the
// tree and drops every GUI focus pointer that referred to it or to anything under it.
// Siblings are kept sorted by base_level, then between two windows by their level (ascending;
// equal keys keep their order, a new one goes after all siblings whose key is not greater);
// every move swaps neighbours of equal key only.
// GUI thread only.
#include "base/Types.h"
#include "geometry/Rect.h"
#include "gui/GuiObjType.h"
#include "memory/Memc.h"
#include "string/Str.h"

#include <cstdint>

namespace XN {
class File;
class GuiObj;
class GuiObjs;

// What every container tells its children: whether everything above is shown and enabled,
// the screen position of the client area's origin, the clip and the client area on screen.
struct GuiPC {
  Bool visible = false, enabled = false;
  Vec2 offset{0, 0};
  Rect clip{}, client_rect{};

  GuiPC() = default;
  // The parent's context with visible and enabled each and-ed with the given flags.
  GuiPC(const GuiPC &parent, Bool visible, Bool enabled);
};

// The child list of a container, first bottom-most, last top-most.
struct GuiObjChildren {
  Bool changed = false;    // set by every change: the update pass restarts on it
  GuiObj *kb = nullptr;    // the child that takes the keyboard when the focus descends here
  Memc<GuiObj *> children;

  Int elms() const { return children.elms(); }
  GuiObj *operator[](Int i) const { return UInt(i) < UInt(children.elms()) ? children[i] : nullptr; }

  // Adds child under owner (nothing changes when owner already is its parent): taken out of its
  // old parent first, then inserted after every sibling whose key is not greater and told the
  // old and new client rectangles; it becomes kb when there is none and it takes the keyboard.
  GuiObj &add(GuiObj &child, GuiObj &owner);
  Bool remove(GuiObj &child);  // false when absent; clears kb when it lies under child
  void del();                  // deletes every child, last first
  void draw(const GuiPC &gpc);
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel);
  // Updates every child once, even when updates add, remove or reorder siblings.
  void update(const GuiPC &gpc);
  Bool find(const GuiObj *obj, Int &index) const;  // searched from the end
  // The Tab-key step: activates the next (or previous) child after current that Tab may reach.
  Bool switchKb(GuiObj *current, Bool forward);
  void swap(Int i, Int j);
};

class GuiObj {
 public:
  std::uintptr_t user = 0;  // free for the program
  Bool visible = false;
  Bool disabled = false;
  Bool updated = false;  // per-pass mark of GuiObjChildren::update
  // Tested by its parent's list without the virtual call: set when it joins a list, for an
  // object of exactly one of the engine's classes whose hit test is GuiObj's own.
  Bool hit_in_place = false;
  Byte base_level = 0;   // first sibling ordering key
  GUI_OBJ_TYPE type = GO_NONE;
  GuiObj *parent = nullptr;
  Rect rect{};
  Str desc;

  GuiObj() = default;
  GuiObj(const GuiObj &) = delete;
  // The copy of any two objects: copyShared of the most derived class both share (nothing when
  // they share no class that copies).
  GuiObj &operator=(const GuiObj &src);
  // The GuiObj part of a copy: user, visible, disabled, base_level, desc and rect; not type,
  // parent or updated.
  void copyFields(const GuiObj &src);

  virtual void del();
  virtual void hide();
  virtual void show();
  virtual void activate();
  virtual void deactivate();
  virtual void enabled(Bool on) { disabled = !on; }
  virtual void disabledSet(Bool on) { disabled = on; }
  virtual void descSet(const Str &text) { desc = text; }
  virtual void rectSet(const Rect &r);
  virtual void size(const Vec2 &size);
  virtual void pos(const Vec2 &pos);
  virtual void posRU(const Vec2 &pos);
  virtual void move(const Vec2 &delta);
  virtual GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel);
  virtual void update(const GuiPC &) {}
  virtual void draw(const GuiPC &) {}
  virtual Bool save(File &f, const Str &path) const;
  virtual Bool load(File &f, const Str &path);
  virtual ~GuiObj();
  virtual void parentClientRectChanged(const Rect *, const Rect *) {}
  virtual void childRectChanged(const Rect *, const Rect *, GuiObj &) {}
  // The embedded child list of a container, else null.
  virtual GuiObjChildren *children() { return nullptr; }
  // The client rectangle of a Menu (on screen), a Region or a Window (in the parent's client
  // coordinates, like rect); every other object's is its rect.
  virtual Rect clientArea() const { return rect; }
  // What this object adds to a child's left-top corner on the way to the screen (screenPos): its
  // client area's left-top corner; nothing for a Desktop, Tabs or Tab.
  virtual Vec2 childOrigin(const GuiObj &child) const;
  // Each class that copies overrides this: when src is of its class, its own copy; else its base
  // class's copyShared. GuiObj's copies nothing.
  virtual void copyShared(const GuiObj &) {}

  // Adds a child to a container's list (nothing for an object not created, one holding this
  // object, or one already here) and removes one; either way the container's childRectChanged
  // hears of the child's rect arriving or leaving (a region's content size follows).
  GuiObj &operator+=(GuiObj &child);
  GuiObj &operator-=(GuiObj &child);
  // The root objects of a layout added in entry order, or removed last first.
  GuiObj &operator+=(GuiObjs &objs);
  GuiObj &operator-=(GuiObjs &objs);

  Int childNum() { return children() ? children()->elms() : 0; }
  GuiObj *child(Int i) { return children() ? (*children())[i] : nullptr; }
  GuiObj *container() const;  // nearest proper ancestor holding a child list
  GuiObj *first(GUI_OBJ_TYPE t);
  GuiObj *last(GUI_OBJ_TYPE t);
  Bool contains(const GuiObj *obj) const;  // obj lies under this (this included; ChainUp)
  static Bool Is(const GuiObj *obj, GUI_OBJ_TYPE t) { return obj && obj->type == t; }
  void hidden(Bool hide) { hide ? this->hide() : show(); }
  Bool visibleFull() const;
  Bool enabledFull() const;
  Bool disabledFull() const { return !enabledFull(); }

  void baseLevel(Byte level);
  void moveToTop();
  void moveToBottom();
  Bool moveUp();
  Bool moveDown();
  // For a sibling obj: steps this object towards obj until it lies directly above (after) or
  // below (before) it, stopping early at a sibling of another key; nothing when obj is no
  // sibling or lies on the other side already.
  void moveAbove(const GuiObj &obj);
  void moveBelow(const GuiObj &obj);
  Int compareOrder(const GuiObj &obj) const;
  // A visible sibling above this one whose key is not greater overlaps its rect (touching counts).
  Bool obscured() const;
  // Every Window on the parent chain (this one included) whose parent has a child list goes to
  // the top of its key group there.
  void windowsToTop();
  void resize(const Vec2 &delta);
  // The client rectangle this object offers its children, in their coordinates: a desktop's
  // rect, else (0, -h) to (w, 0) of the nearest object (Tabs and Tab skipped) up from this one.
  Rect localClientRect() const;
  Vec2 clientOffset() const;  // the client area's left-top corner from the rect's
  Vec2 clientSize() const;
  Vec2 screenPos() const;  // the left-top corner on screen
  Rect screenRect() const;
  Vec2 clientScreenPos() const { return screenPos() + clientOffset(); }
  Rect clientScreenRect() const;
  void clearFields();

  void kbSet();
  void kbClear();
  Bool kbCatch() const;
  Bool tabCatch() const;

 protected:
  // Puts this object back in order among its siblings after its key changed.
  void reSort();
  // Where every widget's copy starts: false when nothing more is to be done, for a copy from
  // itself or from an object not created (which deletes this one).
  Bool copyStarts(const GuiObj &src);

 private:
  // This object's list and index among its siblings; false when it has none.
  Bool siblings(GuiObjChildren *&list, Int &index) const;
};

// The next object up a chain: a Menu's owner when it has one, else the parent. Every walk up that
// asks what lies under what (contains, first, last, the focus windows) takes it.
GuiObj *ChainUp(const GuiObj *obj);
// Sibling ordering key comparison: <0, 0, >0.
Int CompareSiblingKey(const GuiObj &a, const GuiObj &b);
// Sets the GUI's focus windows from its keyboard focus.
void RefreshFocusWindows();
}  // namespace XN
