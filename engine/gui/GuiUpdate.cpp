// The GUI's frame: who gets the mouse, activation by clicks and touches, the Tab key, the
// desktops' updates, the deferred calls, the end of hidden message boxes and the new ones asked
// for, the descriptions' timing and drag and drop.
#include "gui/Gui.h"
#include "gui/GuiKeys.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "services/ProcessCalls.h"
#include "services/Time.h"

namespace XN {
namespace {
// A button held since an earlier frame (button 0 also in the frame of its release), which keeps
// the mouse's object. A button pushed in this frame does not count: its press belongs to the
// object under the pointer now, also when a slow frame saw the pointer arrive, the push and the
// release all at once.
Bool AnyButtonHeld() {
  if ((Ms.b(0) || Ms.br(0)) && !Ms.bp(0)) return true;
  for (Int i = 1; i <= 4; i++)
    if (Ms.b(i) && !Ms.bp(i)) return true;
  return false;
}

Bool AnyButtonPushed() {
  for (Int i = 0; i <= 4; i++)
    if (Ms.bp(i)) return true;
  return false;
}

Bool MouseMoved() { return Ms.desktopPixelDelta.x || Ms.desktopPixelDelta.y; }

// The object whose siblings the Tab key steps through, for the focused object; null: Tab stays.
GuiObj *TabStepper(GuiObj *focus) {
  switch (focus->type) {
    case GO_MENU:
    case GO_CUSTOM:
    case GO_DESKTOP:
    case GO_REGION:
    case GO_TEXTBOX:
    case GO_VIEWPORT:
    case GO_WINDOW: return nullptr;
    case GO_LIST: {
      GuiObj *holder = focus->parent;
      return holder->type == GO_MENU || !holder->parent ? nullptr : holder;
    }
    case GO_TEXTLINE: return GuiObj::Is(focus->parent, GO_COMBOBOX) ? focus->parent : focus;
    default: return focus;
  }
}
}  // namespace

void GuiClass::update() {
  const Dbl start = Time.curTime();
  highlight_step = Flt(14 * Time.delta);
  SyncLocker locked(lock);
  routePointers();
  for (Int i = 0; i < desktops.elms(); i++) desktops[i].update(GuiPC());
  calls.update();
  destroyEndedMsgBoxes();
  takeMsgBoxRequests();
  descriptions();
  if (dragging) updateDrag();
  update_time = Flt(Time.curTime() - start);
}

void GuiClass::routePointers() {
  ms_over = wheel = nullptr;
  if (Ms.detected && Ms.visible() && Ms.onClient && desktop) ms_over = desktop->test(GuiPC(), Ms.pos, wheel);
  if (!AnyButtonHeld()) ms = ms_over;
  if (ProcessServices.used().active()) {
    if (AnyButtonPushed() && ms_over) ms_over->activate();
    for (Int i = Touches.elms() - 1; i >= 0; i--)
      if (Touches[i].pd() && Touches[i].guiObj) Touches[i].guiObj->activate();
    if (Kb.curVK == GuiTabVK && kbSwitch()) Kb.eat(GuiKeys().tab);
  }
  ms_window = ms_over ? ms_over->first(GO_WINDOW) : nullptr;
}

// The mouse's description restarts its delay on movement, on holding button 0 or 1 and on a
// new object; an object reached without movement has none. Touches report no hovering here, so
// no touch asks for a description.
void GuiClass::descriptions() {
  const Flt now = Flt(Time.frameTime.load());
  if (ms != desc_obj) {
    if (MouseMoved()) {
      desc_obj = ms;
      desc_time = now;
    } else {
      desc_obj = nullptr;
    }
  } else if (MouseMoved() || Ms.b(0) || Ms.b(1)) {
    desc_time = now;
  }
  touch_desc_obj = nullptr;
}

Bool GuiClass::kbSwitch() {
  if (Kb.alt || !kb || !kb->parent) return false;
  GuiObj *stepper = TabStepper(kb);
  if (!stepper || !stepper->parent) return false;
  GuiObj *holder = stepper->parent;
  switch (holder->type) {
    case GO_DESKTOP:
    case GO_REGION:
    case GO_WINDOW:
    case GO_TAB: break;
    default: return false;  // a tab itself (its parent a Tabs) is not stepped from
  }
  GuiObjChildren *siblings = holder->children();
  return siblings && siblings->switchKb(stepper, !Kb.shift);
}
}  // namespace XN
