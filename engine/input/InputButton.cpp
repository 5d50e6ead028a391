/*
 * Answers button queries for keyboard, mouse and joypad alike. InputButton::state fetches one byte
 * of state bits from the device named by type, and the four queries each mask one bit of it. A
 * binding combines three such buttons, so a query on it holds as soon as one button satisfies it.
 */
#include "input/InputButton.h"

#include "input/Joypad.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"

namespace XN {
Byte InputButton::state() const {
  switch (type) {
    case INPUT_KEYBOARD: return Keyboard.keyState[button];
    case INPUT_MOUSE: return Mouse.state(button);
    // A stored device index can outlive its joypad, so one past the list reads as 0, nothing
    // pressed.
    case INPUT_JOYPAD: return device < Joypads.elms() && button < 32 ? Joypads[device].buttonState[button] : 0;
    default: return 0;
  }
}

Bool InputButton::on() const { return state() & BS_ON; }
Bool InputButton::pd() const { return state() & BS_PUSHED; }
Bool InputButton::rs() const { return state() & BS_RELEASED; }
Bool InputButton::db() const { return state() & BS_DOUBLE; }

Str InputButton::name() const {
  switch (type) {
    case INPUT_KEYBOARD: return Keyboard.keyName(button);
    case INPUT_MOUSE: return Mouse.buttonName(button);
    case INPUT_JOYPAD: return device < Joypads.elms() ? JoypadButtonName(button) : Str();
    default: return Str();
  }
}

// Leaves the buttons as they were; the longer overload replaces all three.
InputBinding &InputBinding::set(const Str &new_name, Int new_id) {
  name = new_name;
  id = new_id;
  return *this;
}

// A null b1 or b2 resets its slot to a default button, so no earlier binding lingers there.
InputBinding &InputBinding::set(const Str &new_name, Int new_id, const InputButton &b0, const InputButton *b1,
                                const InputButton *b2) {
  set(new_name, new_id);
  button[0] = b0;
  button[1] = b1 ? *b1 : InputButton();
  button[2] = b2 ? *b2 : InputButton();
  return *this;
}

Bool InputBinding::on() const { return button[0].on() || button[1].on() || button[2].on(); }
// True on a fresh push of one button even while another is already held.
Bool InputBinding::pd() const { return button[0].pd() || button[1].pd() || button[2].pd(); }
Bool InputBinding::rs() const { return button[0].rs() || button[1].rs() || button[2].rs(); }
Bool InputBinding::db() const { return button[0].db() || button[1].db() || button[2].db(); }
Bool InputBinding::has(const InputButton &input) const {
  return button[0] == input || button[1] == input || button[2] == input;
}
}  // namespace XN
