#pragma once
// The keyboard's name and character tables (constant texts, loaded into the keyboard's arrays):
// the names and typed characters of the tutorial's key codes in the three physical layouts, its
// virtual-key names, and the editor's one table of virtual-key names and characters. Entries
// not listed are left as they are (tables start empty). Any thread.
#include "base/Types.h"

namespace XN {
// Writes the layout-0 (QWERTY) entries, then, for layout 1 (QWERTZ) or 2 (AZERTY), that
// layout's changes. Layout 0 writes no entry for key 86, so one loaded before stays.
void LoadKeyLayout(Int layout, CChar *names[256], Char chars[256]);
void LoadVirtualKeyNames(CChar *names[256]);
void LoadEditorKeys(CChar *names[256], Char chars[256]);
}  // namespace XN
