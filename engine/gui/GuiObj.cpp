/*
 * Carries the behaviour all GUI objects share: child lists, geometry, hit tests and keyboard
 * focus. Joining or leaving a container goes through operator+= and operator-=, which change the
 * list and then report to the container by childRectChanged. Positions are resolved up the parent
 * chain, while questions of what lies under what follow ChainUp. Focus lives both in each list's
 * kb and in the GUI-wide pointers; kbSet rebuilds the second from the first, and deactivate must
 * run while the object is still in the tree, because it hands some pointers on to the parent.
 */
#include "gui/GuiObj.h"

#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/GuiCustom.h"
#include "gui/Gui.h"
#include "gui/GuiImage.h"
#include "gui/GuiObjBlock.h"
#include "gui/Menu.h"
#include "gui/Progress.h"
#include "gui/SlideBar.h"
#include "gui/Slider.h"
#include "gui/Tabs.h"
#include "gui/Text.h"
#include "gui/TextBox.h"
#include "gui/TextLine.h"
#include "input/Keyboard.h"

#include <typeinfo>

namespace XN {
GuiPC::GuiPC(const GuiPC &parent, Bool visible, Bool enabled) : GuiPC(parent) {
  this->visible = parent.visible && visible;
  this->enabled = parent.enabled && enabled;
}

namespace {
// GuiObj's own hit test: pos inside the rectangle cut to the clip (edges included) of a shown
// object of a kind. The position decides first: most objects a walk tests lie away from the mouse.
inline Bool GuiObjHolds(const GuiObj &obj, const GuiPC &gpc, const Vec2 &pos) {
  // rect is in the parent's client coordinates; the offset brings it to the screen, where the clip
  // and pos already are.
  Rect r(obj.rect.min + gpc.offset, obj.rect.max + gpc.offset);
  r.intersect(gpc.clip);
  Bool inside = pos.x >= r.min.x && pos.x <= r.max.x && pos.y >= r.min.y && pos.y <= r.max.y;
  return inside && obj.visible && gpc.visible && obj.type;
}

// Per kind, the class of that kind whose hit test is GuiObj's own (null: none). A child of
// exactly that class is tested without the virtual call; one of a class derived from it (a
// program's, which may test otherwise) is asked through its own test.
const std::type_info *const GuiObjPlainHitClass[GO_NUM] = {
    nullptr, &typeid(Button), &typeid(CheckBox), nullptr, nullptr, &typeid(GuiCustom), nullptr, &typeid(GuiImage),
    nullptr, nullptr, &typeid(Progress), nullptr, nullptr, nullptr, nullptr, &typeid(Text),
    &typeid(TextBox), nullptr, nullptr, nullptr, &typeid(Tab)};
}  // namespace

// Children.
GuiObj &GuiObjChildren::add(GuiObj &child, GuiObj &owner) {
  if (child.parent == &owner) return child;
  GuiObj *old = child.parent;
  Rect old_client;
  if (old) {
    // Measured before the removal, since the old parent hears of the child leaving and may change
    // its client area in response.
    old_client = old->localClientRect();
    *old -= child;
  }
  Int at = children.elms();
  // Binary search for the insertion point. With base levels 0, 0, 1 and a new 0 (no windows): mid
  // 1 is not greater, so lo becomes 2; mid 2 is greater, so at is 2, after the equal keys.
  for (Int lo = 0, hi = children.elms(); lo < hi;) {  // first sibling whose key is greater
    Int mid = (lo + hi) / 2;
    if (CompareSiblingKey(*children[mid], child) > 0) at = hi = mid;
    else lo = mid + 1;
  }
  children.NewAt(at) = &child;
  child.parent = &owner;
  // The bound keeps a type past the table from indexing it; such a child goes through its virtual
  // test.
  const std::type_info *plain = child.type < GO_NUM ? GuiObjPlainHitClass[child.type] : nullptr;
  child.hit_in_place = plain && *plain == typeid(child);
  Rect new_client = owner.localClientRect();
  child.parentClientRectChanged(old ? &old_client : nullptr, &new_client);
  if (!kb && child.kbCatch()) kb = &child;
  changed = true;
  return child;
}

Bool GuiObjChildren::find(const GuiObj *obj, Int &index) const {
  for (index = children.elms() - 1; index >= 0; index--)
    if (children[index] == obj) return true;
  return false;
}

Bool GuiObjChildren::remove(GuiObj &child) {
  Int i;
  if (!find(&child, i)) return false;
  children.remove(i, true);
  if (child.contains(kb)) kb = nullptr;
  child.parent = nullptr;
  changed = true;
  return true;
}

void GuiObjChildren::del() {
  // Deleting a child takes it out of this list, and its del may take siblings along, so the index
  // is checked again before each use.
  for (Int i = children.elms() - 1; i >= 0; i--)
    if (i < children.elms()) children[i]->del();
  children.del();
  changed = true;
}

void GuiObjChildren::draw(const GuiPC &gpc) {
  for (Int i = 0; i < children.elms(); i++) children[i]->draw(gpc);
}

// Walks from the last child down because later children are drawn over earlier ones; the first hit
// ends the search, so siblings beneath it are not asked.
GuiObj *GuiObjChildren::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  // Read as plain pointers (no element-size multiply), each step anew in case a test changes the list.
  for (Int i = children.elms() - 1; i >= 0; i--) {
    GuiObj *c = children.data()[i];
    if (c->hit_in_place) {
      if (GuiObjHolds(*c, gpc, pos)) return c;
    } else if (GuiObj *hit = c->test(gpc, pos, mouse_wheel))
      return hit;
  }
  return nullptr;
}

void GuiObjChildren::update(const GuiPC &gpc) {
  for (GuiObj *c : children) c->updated = false;
  changed = true;
  while (changed) {
    changed = false;
    for (Int i = 0; i < children.elms(); i++) {
      GuiObj *c = children[i];
      if (!c || c->updated) continue;
      c->updated = true;
      c->update(gpc);
      // The list may have shifted under the index, so the scan starts again from the first child;
      // the updated marks make it skip those already done.
      if (changed) break;
    }
  }
}

Bool GuiObjChildren::switchKb(GuiObj *current, Bool forward) {
  Int at;
  if (!find(current, at)) return false;
  Int n = children.elms();
  for (Int step = 1; step < n; step++) {
    // The second modulo is for stepping backwards, where % gives a negative result: with 4
    // children, at 0 and step 1, -1 % 4 + 4 is 3, the last child. Steps stop short of n, so
    // current itself is not tried.
    GuiObj *c = children[((at + (forward ? step : -step)) % n + n) % n];
    if (c->tabCatch()) {
      c->activate();
      if (TextLine *line = c->type == GO_TEXTLINE && !c->disabled ? dynamic_cast<TextLine *>(c) : nullptr) line->selectAll();
      return true;
    }
  }
  return false;
}

void GuiObjChildren::swap(Int i, Int j) {
  children.swapOrder(i, j);
  changed = true;
}

// Object.
GuiObj &GuiObj::operator=(const GuiObj &src) {
  if (this != &src) copyShared(src);
  return *this;
}

Bool GuiObj::copyStarts(const GuiObj &src) {
  if (this == &src) return false;
  if (!src.type) {
    del();
    return false;
  }
  return true;
}

void GuiObj::copyFields(const GuiObj &src) {
  user = src.user, visible = src.visible, disabled = src.disabled, base_level = src.base_level, desc = src.desc, rect = src.rect;
}

// The derived part is already gone here, so a derived class's del cannot run; what it holds must
// be released by its own destructor.
GuiObj::~GuiObj() { GuiObj::del(); }

void GuiObj::clearFields() {
  user = 0, visible = disabled = false, base_level = 0, type = GO_NONE, parent = nullptr, rect = Rect(), desc = Str();
}

void GuiObj::del() {
  // Must come before leaving the parent: hover, focus and mouse window fall back to objects found
  // through parent, which the removal clears.
  deactivate();
  if (parent) *parent -= *this;
  clearFields();
}

void GuiObj::hide() {
  if (!visible) return;
  visible = false;
  deactivate();
  // To the container a hidden object has no rectangle: hiding reports the rect as leaving, showing
  // as arriving, and moves made while hidden pass null for both.
  if (parent) parent->childRectChanged(&rect, nullptr, *this);
}

void GuiObj::show() {
  if (visible || !type) return;
  visible = true;
  if (parent) parent->childRectChanged(nullptr, &rect, *this);
}

void GuiObj::activate() {
  // Menus this object does not lie in close (a click elsewhere closes the open menu).
  for (GuiObj *m = GUI.menu; m && m->type == GO_MENU && !m->contains(this);) {
    GuiObj *up = m->parent;
    m->hide();
    m = up;
  }
  // Set before kbSet, which finds the focus by descending from GUI.desktop.
  if (type == GO_DESKTOP) GUI.desktop = this;
  show();
  kbSet();
  windowsToTop();
  // Under a hidden ancestor GUI.menu is left as it is; otherwise it becomes the nearest menu above
  // this object, or null.
  if (!visibleFull()) return;
  GUI.menu = nullptr;
  for (GuiObj *p = parent; p && !GUI.menu; p = p->parent)
    if (p->type == GO_MENU) GUI.menu = p;
}

void GuiObj::deactivate() {
  kbClear();
  if (GUI.desktop == this) GUI.desktop = nullptr;
  // Tests the whole subtree, so a pointer to a descendant is dropped too. The hovered object and
  // the mouse's window pass to the parent side instead of becoming null, if there is a parent.
  auto under = [this](GuiObj *p) { return contains(p); };
  if (under(GUI.ms)) GUI.ms = nullptr;
  if (under(GUI.ms_over)) GUI.ms_over = parent;
  if (under(GUI.wheel)) GUI.wheel = nullptr;
  if (under(GUI.desc_obj)) GUI.desc_obj = nullptr;
  if (under(GUI.touch_desc_obj)) GUI.touch_desc_obj = nullptr;
  if (under(GUI.ms_window)) GUI.ms_window = parent ? parent->first(GO_WINDOW) : nullptr;
}

void GuiObj::rectSet(const Rect &r) {
  // Both old rectangles are taken before rect changes, as the children need the old and new client
  // areas together to adjust themselves.
  Rect old_client = localClientRect(), old = rect;
  rect = r;
  Rect new_client = localClientRect();
  if (GuiObjChildren *list = children())
    for (GuiObj *c : list->children) c->parentClientRectChanged(&old_client, &new_client);
  if (parent) parent->childRectChanged(visible ? &old : nullptr, visible ? &rect : nullptr, *this);
}

void GuiObj::size(const Vec2 &s) {
  // The left-top corner stays put and negative sizes become 0. A rect from (10, 20) to (30, 60)
  // given size (5, 8) becomes (10, 52) to (15, 60).
  rectSet(Rect(Vec2(rect.min.x, rect.max.y - (s.y > 0 ? s.y : 0)), Vec2(rect.min.x + (s.x > 0 ? s.x : 0), rect.max.y)));
}
void GuiObj::pos(const Vec2 &p) { move(Vec2(p.x - rect.min.x, p.y - rect.max.y)); }
void GuiObj::posRU(const Vec2 &p) { move(Vec2(p.x - rect.max.x, p.y - rect.max.y)); }
// Unlike rectSet, this tells the children nothing; only the container hears of the change.
void GuiObj::move(const Vec2 &delta) {
  Rect old = rect;
  rect.min += delta, rect.max += delta;
  if (parent) parent->childRectChanged(visible ? &old : nullptr, visible ? &rect : nullptr, *this);
}
void GuiObj::resize(const Vec2 &delta) {
  // Drags the right-bottom corner: y points up, so a positive delta.y lowers min.y and makes the
  // object taller. With y from 10 to 30 and delta.y -25, min_y would be 35 and is held at 30,
  // height 0.
  Flt min_y = rect.min.y - delta.y, max_x = rect.max.x + delta.x;
  rectSet(Rect(Vec2(rect.min.x, min_y < rect.max.y ? min_y : rect.max.y), Vec2(max_x > rect.min.x ? max_x : rect.min.x, rect.max.y)));
}

GuiObj *GuiObj::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&) { return GuiObjHolds(*this, gpc, pos) ? this : nullptr; }

Bool GuiObj::save(File &f, const Str &) const { return SaveGuiObjBlock(f, visible, disabled, rect, desc); }
Bool GuiObj::load(File &f, const Str &) { return LoadGuiObjBlock(f, {visible, disabled, rect, desc}); }

GuiObj &GuiObj::operator+=(GuiObj &child) {
  // Refusing a child that holds this object keeps the tree free of cycles, on which the walks up
  // the chain would not end.
  if (child.type && !child.contains(this) && child.parent != this)
    if (GuiObjChildren *list = children()) {
      list->add(child, *this);
      childRectChanged(nullptr, child.visible ? &child.rect : nullptr, child);
    }
  return *this;
}

GuiObj &GuiObj::operator-=(GuiObj &child) {
  if (GuiObjChildren *list = children())
    if (list->remove(child)) childRectChanged(child.visible ? &child.rect : nullptr, nullptr, child);
  return *this;
}

GuiObj *GuiObj::container() const {
  // A menu counts even if it has no child list, so callers check children() on the result again.
  for (GuiObj *p = parent; p; p = p->parent)
    if (p->children() || p->type == GO_MENU) return p;
  return nullptr;
}

GuiObj *ChainUp(const GuiObj *obj) {
  // The cast is checked as well as the type: once destruction has reached ~GuiObj the object is no
  // longer a Menu, the cast gives null and the parent is used.
  if (const Menu *menu = obj->type == GO_MENU ? dynamic_cast<const Menu *>(obj) : nullptr)
    if (menu->owner) return menu->owner;
  return obj->parent;
}

GuiObj *GuiObj::first(GUI_OBJ_TYPE t) {
  for (GuiObj *p = this; p; p = ChainUp(p))
    if (p->type == t) return p;
  return nullptr;
}

GuiObj *GuiObj::last(GUI_OBJ_TYPE t) {
  GuiObj *found = nullptr;
  for (GuiObj *p = this; p; p = ChainUp(p))
    if (p->type == t) found = p;
  return found;
}

Bool GuiObj::contains(const GuiObj *obj) const {
  for (; obj; obj = ChainUp(obj))
    if (obj == this) return true;
  return false;
}

Bool GuiObj::visibleFull() const {
  // Follows parent, not ChainUp, so a menu's visibility does not depend on its owner's.
  for (const GuiObj *p = this; p; p = p->parent)
    if (!p->visible) return false;
  return true;
}

Bool GuiObj::enabledFull() const {
  for (const GuiObj *p = this; p; p = p->parent)
    if (p->disabled) return false;
  return true;
}

namespace {
Vec2 ObjLeftTop(const Rect &r) { return Vec2(r.min.x, r.max.y); }
Vec2 ObjSize(const Rect &r) { return Vec2(r.max.x - r.min.x, r.max.y - r.min.y); }
// The rectangle of the given size whose left-top corner is at.
Rect ObjRectAt(const Vec2 &at, const Vec2 &size) { return Rect(Vec2(at.x, at.y - size.y), Vec2(at.x + size.x, at.y)); }
}  // namespace

Rect GuiObj::localClientRect() const {
  for (const GuiObj *p = this; p; p = p->parent) {
    // Tabs and Tab add no origin of their own, so their children are placed in the client area of
    // the next object up.
    if (p->type == GO_TAB || p->type == GO_TABS) continue;
    if (p->type == GO_DESKTOP) return p->rect;
    // The origin is the left-top corner and y points up, so a client area 200 wide and 100 high
    // gives (0, -100) to (200, 0).
    return ObjRectAt(Vec2(0, 0), ObjSize(p->clientArea()));
  }
  return Rect();
}

Vec2 GuiObj::clientOffset() const { return ObjLeftTop(clientArea()) - ObjLeftTop(rect); }
Vec2 GuiObj::clientSize() const { return ObjSize(clientArea()); }

Vec2 GuiObj::childOrigin(const GuiObj &) const {
  return type == GO_DESKTOP || type == GO_TABS || type == GO_TAB ? Vec2(0, 0) : ObjLeftTop(clientArea());
}

Vec2 GuiObj::screenPos() const {
  Vec2 at = ObjLeftTop(rect);
  // Each ancestor adds its origin. A button at (5, -10) in a window whose client area has its
  // left-top corner at (100, 300) on a desktop lands at (105, 290), the desktop adding nothing.
  for (const GuiObj *c = this, *p = parent; p; c = p, p = p->parent) {
    at += p->childOrigin(*c);
    if (p->type == GO_MENU) break;  // a menu's client area lies on screen
  }
  return at;
}

Rect GuiObj::screenRect() const { return ObjRectAt(screenPos(), ObjSize(rect)); }
Rect GuiObj::clientScreenRect() const { return ObjRectAt(clientScreenPos(), clientSize()); }

// Keyboard focus.
Bool GuiObj::kbCatch() const {
  if (type == GO_NONE || type >= GO_NUM) return false;
  if (type == GO_DESKTOP || type == GO_IMAGE || type == GO_PROGRESS || type == GO_TEXT) return false;
  // These casts go by class, not by type, so an object of a class derived from one of these obeys
  // its focusable flag too.
  if (const Button *button = dynamic_cast<const Button *>(this))
    if (!button->focusable) return false;
  if (const CheckBox *box = dynamic_cast<const CheckBox *>(this))
    if (!box->focusable) return false;
  if (const Slider *slider = dynamic_cast<const Slider *>(this))
    if (!slider->focusable) return false;
  if (const SlideBar *bar = dynamic_cast<const SlideBar *>(this))
    if (!bar->focusable) return false;
  if (const GuiCustom *custom = dynamic_cast<const GuiCustom *>(this))
    if (!custom->focusable) return false;
  return visible && !disabled;
}

Bool GuiObj::tabCatch() const {
  // These kinds can still hold the focus when activated; the Tab key just passes over them.
  if (!kbCatch() || type == GO_TABS || type == GO_VIEWPORT || type == GO_WINDOW) return false;
  // Tab reaches a button only where the keyboard highlight shows it.
  if (const Button *button = type == GO_BUTTON ? dynamic_cast<const Button *>(this) : nullptr) {
    const GuiSkin *skin = button->drawSkin();
    return skin && skin->keyboard_highlight_color.a;
  }
  if (const TextLine *line = type == GO_TEXTLINE ? dynamic_cast<const TextLine *>(this) : nullptr) return line->tab_stop;
  return true;
}

void GuiObj::kbSet() {
  // A desktop or list focused directly forgets its remembered child, so the descent below ends at
  // it. Other containers pass the focus on to theirs.
  if (type == GO_DESKTOP || type == GO_LIST)
    if (GuiObjChildren *own = children()) own->kb = nullptr;
  // Goes bottom up, leaving in each list the branch that leads here, or null where that branch
  // cannot take the keyboard. A tab that cannot still counts when its own list has a kb, which the
  // step before has already settled.
  for (GuiObj *p = this; GuiObj *c = p->container(); p = c)
    if (GuiObjChildren *list = c->children()) list->kb = p->kbCatch() || (p->type == GO_TAB && p->children() && p->children()->kb) ? p : nullptr;
  GUI.kb = nullptr;
  // The focus is read back from the active desktop down, so an object outside that desktop is
  // remembered in its lists without receiving the keyboard now.
  for (GuiObj *p = GUI.desktop; p;) {
    GUI.kb = p;
    GuiObjChildren *list = p->children();
    p = list ? list->kb : nullptr;
  }
  if (Is(GUI.kb, GO_TEXTLINE) || Is(GUI.kb, GO_TEXTBOX)) Kb.setTextFocus(true);
  RefreshFocusWindows();
}

void GuiObj::kbClear() {
  if (GuiObj *c = container())
    if (GuiObjChildren *list = c->children())
      if (list->kb == this) list->kb = nullptr;
  if (contains(GUI.kb)) {
    // The focus falls back to the nearest ancestor that takes the keyboard, or to null.
    GUI.kb = parent;
    while (GUI.kb && !GUI.kb->kbCatch()) GUI.kb = GUI.kb->parent;
  }
  RefreshFocusWindows();
}

void RefreshFocusWindows() {
  GUI.window = GUI.kb ? GUI.kb->first(GO_WINDOW) : nullptr;
  GUI.menubar_window = nullptr;
  // This may be a window further out than GUI.window: a window without a menu bar leaves the
  // search to go on up the chain.
  for (GuiObj *p = GUI.kb; p && !GUI.menubar_window; p = ChainUp(p))
    if (p->type == GO_WINDOW)
      if (GuiObjChildren *list = p->children())
        for (Int i = list->elms() - 1; i >= 0; i--)
          if ((*list)[i]->type == GO_MENU_BAR) {
            GUI.menubar_window = p;
            break;
          }
}
}  // namespace XN
