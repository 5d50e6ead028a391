#pragma once
// The key numbers the GUI's objects read: the tutorial numbers keys by DirectInput codes, the
// editor by Windows virtual-key codes (Keyboard.h). One table per program; the variant picks.
#include "base/Types.h"

namespace XN {
struct GuiKeyNumbers {
  Byte enter, tab, left, right, up, down, escape, back;  // back: the browser's back key
  Byte home, end, page_up, page_down, a;
  Byte shift, lshift, rshift, lalt;  // shift: the editor's common Shift key (its virtual key)
  Byte menu, find;                   // the context-menu key and the browser's search key
  Byte backspace, del, f2, f4;
};
// The running program's table.
const GuiKeyNumbers &GuiKeys();
// The same keys as virtual keys: the numbers of the frame's key (Keyboard::curVK, with key
// repeats) in both programs.
const GuiKeyNumbers &GuiVirtualKeys();
// The virtual key of the Tab key (the frame's key, Keyboard::curVK, in both programs).
inline constexpr Int GuiTabVK = 9;
}  // namespace XN
