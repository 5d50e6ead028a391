#pragma once
// Key numbering over SDL: the DirectInput key code (the tutorial's key numbers, by physical
// position) of an SDL scancode, and the Windows virtual-key code (the editor's key numbers and
// the queue of both programs) of an SDL key: letters and digits from the layout's key symbol,
// everything else from the scancode, the keypad's digits only with NumLock on. 0 means none.
// Constant tables; any thread.
#include "base/Types.h"

namespace XN {
Byte DikFromScancode(Int scancode);
Byte VirtualKeyOf(Int scancode, Int sym, Bool num_lock);
// The physical layout the system's keymap has: 1 QWERTZ (the key at Y types z), 2 AZERTY (the
// key at Q types a), else 0 QWERTY. Needs SDL's video started.
Int KeymapLayout();
// The physical layout a keyboard language (Windows primary id) usually has: 1 for German,
// Hungarian, Croatian, Slovenian and Luxembourgish, 2 for French, else 0.
Int LanguageLayout(Int language);
}  // namespace XN
