/*
 * Answers whether a stored shortcut fires in the current frame and spells it out for display. The
 * queries first turn the stored kind into one common numbering with kindOf, since the two programs
 * number kinds differently. Then on and pd go through Matches, which compares with the frame's
 * character, its virtual key or a key's state bit, while rs and db look at the state bit directly.
 * Nothing is cached, so an answer changes as soon as the keyboard eats the key or character.
 */
#include "input/KeyShortcut.h"

#include "base/Variant.h"
#include "input/Keyboard.h"
#include "string/CharHelpers.h"

namespace XN {
namespace {
Bool CtrlFlag(Byte flags) { return flags & 0x11; }
Bool WinFlag(Byte flags) { return flags & 0x28; }

Bool ModifiersMatch(Byte flags) {
  // The modifiers must be equal, not merely present: a shortcut flagged Ctrl alone fails while
  // Shift is also held.
  return Kb.ctrl == CtrlFlag(flags) && Kb.shift == Bool(flags & 0x02) && Kb.alt == Bool(flags & 0x04) &&
         Kb.win == WinFlag(flags);
}

// Characters come with Shift already in them; Alt is the left Alt key alone (the right one
// types characters on many layouts).
Bool CharModifiersMatch(Byte flags) {
  Bool left_alt = Kb.b(EditorBuild() ? 164 : 56);
  return Kb.ctrl == CtrlFlag(flags) && left_alt == Bool(flags & 0x04) && Kb.win == WinFlag(flags);
}

// Keys are wider than a byte, so the range test must come before keyState is indexed.
Bool KeyBit(Char key, Byte flags, Byte bit) { return key < 256 && (Kb.keyState[key] & bit) && ModifiersMatch(flags); }

// Character and virtual-key shortcuts match the frame's character or key; key shortcuts the
// key's state bit.
Bool Matches(const KeyShortcut &s, Byte bit) {
  if (!s.key) return false;
  switch (s.kindOf()) {
    case KEY_SHORTCUT_CHAR: return s.key == Kb.curChar && CharModifiersMatch(s.flags);
    case KEY_SHORTCUT_VK: return s.key == Kb.curVK && ModifiersMatch(s.flags);
    case KEY_SHORTCUT_KEY:
      // A repeat of a held key sets no pushed bit but is queued again, so comparing with curVK
      // lets pd fire on repeats too. The on query passes BS_ON and keeps using the state bit.
      if (bit == BS_PUSHED && EditorBuild() && (s.flags & 0x40)) return s.key == Kb.curVK && ModifiersMatch(s.flags);
      return KeyBit(s.key, s.flags, bit);
  }
  return false;
}
}  // namespace

Int KeyShortcut::kindOf() const {
  // The same stored 1 is a virtual key in the tutorial but a character in the editor, so callers
  // must compare this result and not the raw field.
  if (!EditorBuild()) return kind >= KEY_SHORTCUT_CHAR && kind <= KEY_SHORTCUT_KEY ? kind : -1;
  return kind == 1 ? KEY_SHORTCUT_CHAR : kind == 2 ? KEY_SHORTCUT_KEY : -1;
}

Str KeyShortcut::asText() const {
  Int k = kindOf();
  if (!key || k < 0) return Str();
  Str text;
  if (CtrlFlag(flags)) text += u"Ctrl+";
  if (WinFlag(flags)) text += u"Win+";
  if (k == KEY_SHORTCUT_CHAR) {
    Char up = CaseUp(key);
    // Shift is read from the character's case, not from flag 0x02: 'S' gives "Shift+S" and 's'
    // gives "S".
    if (CaseDown(key) != key) text += u"Shift+";
    if (flags & 0x04) text += u"Alt+";
    if (key == ' ') text += u"Space";
    else if (key == '`') text += u"Tilde";
    else text += up;
    return text;
  }
  if (flags & 0x02) text += u"Shift+";
  if (flags & 0x04) text += u"Alt+";
  // A code of 256 or more has no table entry, so just the modifier prefixes are returned.
  if (key < 256) text += EditorBuild() || k == KEY_SHORTCUT_KEY ? Kb.keyName(Byte(key)) : Kb.vkName(Byte(key));
  return text;
}

Bool KeyShortcut::on() const { return Matches(*this, BS_ON); }
Bool KeyShortcut::pd() const { return Matches(*this, BS_PUSHED); }
Bool KeyShortcut::rs() const { return key && kindOf() == KEY_SHORTCUT_KEY && KeyBit(key, flags, BS_RELEASED); }
Bool KeyShortcut::db() const { return key && kindOf() == KEY_SHORTCUT_KEY && KeyBit(key, flags, BS_DOUBLE); }
}  // namespace XN
