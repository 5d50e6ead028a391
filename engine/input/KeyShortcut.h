#pragma once
// A keyboard shortcut as menus store it: modifier flags, a kind and a character or code. The
// tutorial's kinds are 0 character, 1 virtual key, 2 key code; the editor's 1 character, 2 key
// (its key codes are virtual keys); any other kind is no shortcut. Flags: 0x01 Ctrl, 0x02
// Shift, 0x04 Alt, 0x08 Win, 0x10 Ctrl again, 0x20 Win again; in the editor 0x40 makes a key
// shortcut match the frame's virtual key (so key repeats count). Reads the keyboard; main
// thread only.
#include "base/Types.h"
#include "string/Str.h"

namespace XN {
enum KEY_SHORTCUT_KIND : Int {
  KEY_SHORTCUT_CHAR,
  KEY_SHORTCUT_VK,
  KEY_SHORTCUT_KEY,
};

struct KeyShortcut {
  Byte flags = 0;
  Int kind = KEY_SHORTCUT_CHAR;
  Char key = 0;  // 0: no shortcut

  // "Ctrl+Win+Shift+Alt+" as flagged, then the key's name; empty for no shortcut.
  Str asText() const;
  // Held, pushed in this frame, released, double-clicked, each with exactly its modifiers.
  // Character and virtual-key shortcuts match the frame's character or virtual key; rs and db
  // are for key shortcuts only.
  Bool on() const;
  Bool pd() const;
  Bool rs() const;
  Bool db() const;
  // The kind in the tutorial's numbering (the editor's 1 and 2 are character and key); -1 none.
  Int kindOf() const;
};
}  // namespace XN
