// One element of a menu: its state, callbacks, shortcuts and owned sub-menu.
#include "gui/Gui.h"
#include "gui/Menu.h"

namespace XN {
// Holds one row's state and runs its callbacks. The element owns its sub-menu and deletes it on
// destruction, on create and before taking a copy. The setters return the element so calls can be
// chained, and push is the path by which a toggle and the callbacks happen together.
MenuElm::~MenuElm() { delete menu; }

MenuElm &MenuElm::create(const Str &text, void (*call)(), Bool at_once) {
  delete menu;
  // Cleared at once so that the destructor cannot delete the same menu again.
  menu = nullptr;
  on = disabled = false;
  flags = 0;
  user = nullptr;
  name = display_name = text;
  return funcSet(call, at_once);
}

MenuElm &MenuElm::create(const Str &text, void (*call)(Ptr), Ptr call_user, Bool at_once) {
  // Resets through the other overload first, which clears user; funcSet then stores the real
  // callback and its user pointer.
  create(text, nullptr, at_once);
  return funcSet(call, call_user, at_once);
}

MenuElm &MenuElm::display(const Str &text) {
  if (text.length()) display_name = text;
  return *this;
}

MenuElm &MenuElm::descSet(const Str &text) {
  desc = text;
  return *this;
}

MenuElm &MenuElm::setOn(Bool value) {
  on = value;
  return *this;
}

MenuElm &MenuElm::flag(Byte value) {
  flags = value;
  return *this;
}

MenuElm &MenuElm::kbscSet(const KeyShortcut &shortcut) {
  kbsc = shortcut;
  return *this;
}

MenuElm &MenuElm::kbsc2Set(const KeyShortcut &shortcut) {
  kbsc2 = shortcut;
  return *this;
}

MenuElm &MenuElm::funcSet(void (*call)(), Bool at_once) {
  // Storing one kind of callback drops the other, so an element set up this way has a single
  // callback.
  func = call, func_user = nullptr, immediate = at_once;
  return *this;
}

MenuElm &MenuElm::funcSet(void (*call)(Ptr), Ptr call_user, Bool at_once) {
  func = nullptr, func_user = call, user = call_user, immediate = at_once;
  return *this;
}

void MenuElm::copyFrom(const MenuElm &src, Menu &owner) {
  // Without this test, copying an element to itself would delete the very sub-menu it is about to
  // copy.
  if (this == &src) return;
  delete menu;
  menu = nullptr;
  name = src.name, display_name = src.display_name;
  on = src.on, disabled = src.disabled;
  // A source sub-menu that was never created has type 0 and leaves this element without one.
  if (src.menu && src.menu->type) {
    menu = new Menu;
    menu->copyFrom(*src.menu);
    menu->parent = &owner;
  }
  flags = src.flags, immediate = src.immediate, user = src.user;
  func = src.func, func_user = src.func_user;
  desc = src.desc, kbsc = src.kbsc, kbsc2 = src.kbsc2;
}

void MenuElm::runCalls() const {
  if (immediate) {
    if (func) func();
    if (func_user) func_user(user);
  } else {
    // The queue gets only the function and the user pointer, not the element, so user must stay
    // valid until the call runs.
    if (func) GUI.addFuncCall(func);
    if (func_user) GUI.addFuncCall(func_user, user);
  }
}

void MenuElm::push() {
  // Flips before the calls, so an immediate callback already sees the new state.
  if (flags & MENU_TOGGLABLE) on = !on;
  runCalls();
}
}  // namespace XN
