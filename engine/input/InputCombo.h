#pragma once
// The history of the last eight inputs pushed (keys, mouse buttons, joypad buttons), each with
// the application time it came at, and the test for timed sequences of inputs: a sequence
// counts while each of its inputs followed the one before within gap seconds and the last one
// came less than gap ago. The one history is InputDevices.combo; the keyboard, mouse and
// joypads add every push. Main thread only.
#include "base/Types.h"
#include "input/InputButton.h"

namespace XN {
struct InputCombo {
  Byte pos = 0;    // the next slot to write, 0..7
  Byte count = 0;  // valid entries, at most 8
  Flt time[8] = {};
  Flt gap = 0.22f;
  InputButton input[8];

  // Records the input at the current application time (the oldest entry goes when full).
  void add(const InputButton &input);
  void reset() { pos = count = 0; }
  // Whether the last inputs were b1, b2, ... in this order, each within gap of the one before
  // and the last within gap of now.
  Bool check(const InputBinding &b1, const InputBinding &b2) const;
  Bool check(const InputBinding &b1, const InputBinding &b2, const InputBinding &b3) const;
  Bool check(const InputBinding &b1, const InputBinding &b2, const InputBinding &b3, const InputBinding &b4) const;
  Bool check(const InputBinding &b1, const InputBinding &b2, const InputBinding &b3, const InputBinding &b4,
             const InputBinding &b5) const;

 private:
  Bool check(const InputBinding *const *bindings, Int n) const;
};
}  // namespace XN
