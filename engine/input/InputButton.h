#pragma once
// One physical input (a key, a mouse button or a joypad button) with its state tests and name,
// and a named action bound to up to three such inputs. Values only: they read the keyboard,
// mouse and joypads when asked. Main thread only.
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
enum INPUT_TYPE : Int {
  INPUT_NONE,
  INPUT_KEYBOARD,
  INPUT_MOUSE,
  INPUT_JOYPAD,
};

struct InputButton {
  INPUT_TYPE type = INPUT_NONE;
  Byte button = 0;  // key code 0..255, mouse button 0..7 or joypad button 0..31
  Byte device = 0;  // the joypad's index; 0 for keyboard and mouse

  constexpr InputButton() = default;
  constexpr InputButton(INPUT_TYPE type, Byte button, Byte device = 0) : type(type), button(button), device(device) {}

  // The on, pushed, released and double-clicked bits of the input's state byte; false for an
  // input that does not exist (a mouse button of 8 or more, a joypad beyond the list, a joypad
  // button of 32 or more, INPUT_NONE).
  Bool on() const;
  Bool pd() const;
  Bool rs() const;
  Bool db() const;
  // The key's name, "Mouse1".."Mouse8", "Joypad1".."Joypad32"; empty for inputs that do not
  // exist.
  Str name() const;
  InputButton &zero() { return *this = InputButton(); }

  Bool operator==(const InputButton &b) const { return type == b.type && button == b.button && device == b.device; }
  Bool operator!=(const InputButton &b) const { return !(*this == b); }

  // The state byte (0 for an input that does not exist).
  Byte state() const;
};

struct InputBinding {
  Int id = 0;
  Str name;
  InputButton button[3];  // alternatives; an empty one has type INPUT_NONE

  InputBinding &set(const Str &name, Int id);
  // A null b1 or b2 stores an empty input.
  InputBinding &set(const Str &name, Int id, const InputButton &b0, const InputButton *b1 = nullptr,
                    const InputButton *b2 = nullptr);
  // True when any alternative gives true.
  Bool on() const;
  Bool pd() const;
  Bool rs() const;
  Bool db() const;
  // Whether the input is one of the alternatives.
  Bool has(const InputButton &input) const;
};
}  // namespace XN
