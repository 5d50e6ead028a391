#pragma once
// One frame of keyboard input applied to an editable text: cursor movement (also by words),
// selection with Shift, deletion, overwrite mode, the clipboard keys and the typed characters.
// A text line or text box calls TextEditKeyInput once per frame while it has the keyboard focus.
// It reads the keyboard's frame key (curVK, Windows virtual-key codes), character (curChar) and
// modifiers, and the mouse's back button, and consumes what it handles: the tutorial eats the
// whole keyboard (Keyboard::eatAll); kelvor_editor eats each key and character it used, so the
// rest stays for other readers of the frame. Main thread.
#include "base/Types.h"

namespace XN {
class Str;

struct TextEdit {
  Bool overwrite = false;  // typed characters replace the character under the cursor
  Bool password = false;   // copying and cutting are refused (the text stays editable)
  Int cursor = 0;          // 0 .. the text's length
  Int sel = -1;            // the other end of the selection, -1 when nothing is selected
};

// True when the text changed.
Bool TextEditKeyInput(Str &text, TextEdit &edit);
// Puts the selected characters, or the whole text when nothing is selected, on the clipboard
// (ClipSet with the line-end fix).
void TextEditCopy(const Str &text, const TextEdit &edit);
// Removes the selected characters and puts the cursor where they began; with nothing selected
// empties the text and puts the cursor at 0. sel becomes -1. Always true.
Bool TextEditDeleteSelection(Str &text, TextEdit &edit);
}  // namespace XN
