#pragma once
// The key numbers the GUI's objects read: the tutorial numbers keys by DirectInput codes, the
// editor by Windows virtual-key codes (Keyboard.h). One table per program; the variant picks.
#include "base/Types.h"

namespace XN {
struct GuiKeyNumbers {
  Byte enter, tab, left, right, up, down, escape, back;  // back: the browser's back key
};
// The running program's table.
const GuiKeyNumbers &GuiKeys();
// The virtual key of the Tab key (the frame's key, Keyboard::curVK, in both programs).
inline constexpr Int GuiTabVK = 9;
}  // namespace XN
