#include "input/TextEditKeys.h"

#include "base/Variant.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/Clipboard.h"
#include "string/CharType.h"
#include "string/Str.h"

namespace XN {
namespace {
enum TEXT_EDIT_VK : Int {
  VK_BACK = 8,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_RIGHT = 39,
  VK_INSERT = 45,
  VK_DELETE = 46,
};
constexpr Int MouseBackButton = 4;  // the second extra button
constexpr Byte LeftAltTutorial = 56, LeftAltEditor = 164;

// The tutorial eats the whole keyboard; the editor eats the key it used.
void EatKey(Int vk) {
  if (EditorBuild()) Kb.eat(vk);
  else Kb.eatAll();
}

// The same for a clipboard shortcut: the editor eats its key and its character.
void EatShortcut(Int vk, Char8 c) {
  if (!EditorBuild()) {
    Kb.eatAll();
    return;
  }
  Kb.eat(vk);
  if (c) Kb.eat(c);
}

// Removes [from, to) and puts the cursor at from.
void RemoveSpan(Str &text, TextEdit &edit, Int from, Int to) {
  text.remove(from, to - from);
  edit.cursor = from;
  edit.sel = -1;
}

Int WordLeft(const Str &text, Int cursor) {
  cursor--;
  while (cursor > 0) {
    Int passed = CharType(text[cursor]);
    if (passed != CT_SPACE && passed != CharType(text[cursor - 1])) break;
    cursor--;
  }
  return cursor;
}

// Ctrl+Backspace: back over the character before the cursor and the ones of its class before it.
Int BackOverClass(const Str &text, Int cursor) {
  Int type = CharType(text[--cursor]);
  while (cursor > 0 && CharType(text[cursor - 1]) == type) cursor--;
  return cursor;
}

Int WordRight(const Str &text, Int cursor) {
  Int first = CharType(text[cursor++]);
  while (cursor < text.length() && CharType(text[cursor]) == first) cursor++;
  while (cursor < text.length() && text[cursor] == ' ') cursor++;
  return cursor;
}

// The end of the span Ctrl+Delete removes from cursor.
Int WordDeleteEnd(const Str &text, Int cursor) {
  cursor++;
  while (cursor < text.length()) {
    Int previous = CharType(text[cursor - 1]);
    if (previous != CT_SPACE && previous != CharType(text[cursor])) break;
    cursor++;
  }
  while (cursor < text.length() && text[cursor] == ' ') cursor++;
  return cursor;
}

// Shift held: a selection starts at the cursor; not held: any selection ends.
void SelectionForMove(TextEdit &edit) {
  if (!Kb.shiftSelect) edit.sel = -1;
  else if (edit.sel < 0) edit.sel = edit.cursor;
}

// The editing keys; false when the key is none of them (it then goes on to the shortcuts).
Bool EditingKey(Int key, Str &text, TextEdit &edit, Bool &changed) {
  Int length = text.length();
  switch (key) {
    case VK_BACK:
      if (edit.sel >= 0) {
        changed = TextEditDeleteSelection(text, edit);
      } else if (edit.cursor > 0) {
        Int from = Kb.ctrl ? BackOverClass(text, edit.cursor) : edit.cursor - 1;
        RemoveSpan(text, edit, from, edit.cursor);
        changed = true;
      }
      break;
    case VK_END:
    case VK_HOME:
      SelectionForMove(edit);
      edit.cursor = key == VK_END ? length : 0;
      break;
    case VK_LEFT:
      if (edit.sel >= 0 && !Kb.shiftSelect) {
        if (edit.sel < edit.cursor) edit.cursor = edit.sel;
        edit.sel = -1;
      } else {
        if (Kb.shiftSelect && edit.sel < 0) edit.sel = edit.cursor;
        if (edit.cursor > 0) edit.cursor = Kb.ctrl ? WordLeft(text, edit.cursor) : edit.cursor - 1;
      }
      break;
    case VK_RIGHT:
      if (edit.sel >= 0 && !Kb.shiftSelect) {
        if (edit.sel > edit.cursor) edit.cursor = edit.sel;
        edit.sel = -1;
      } else {
        if (Kb.shiftSelect && edit.sel < 0) edit.sel = edit.cursor;
        if (edit.cursor < length) edit.cursor = Kb.ctrl ? WordRight(text, edit.cursor) : edit.cursor + 1;
      }
      break;
    case VK_DELETE:
      if (Kb.shiftSelect) return false;  // Shift+Delete cuts
      if (edit.sel >= 0) {
        changed = TextEditDeleteSelection(text, edit);
      } else if (edit.cursor < length) {
        Int to = Kb.ctrl ? WordDeleteEnd(text, edit.cursor) : edit.cursor + 1;
        RemoveSpan(text, edit, edit.cursor, to);
        changed = true;
      }
      break;
    default: return false;
  }
  EatKey(key);
  return true;
}

// The clipboard keys, Insert alone and Ctrl+A; false when the frame holds none of them.
Bool ShortcutKey(Int key, Str &text, TextEdit &edit, Bool &changed) {
  Char c = Kb.curChar;
  if (Kb.ctrl && (key == VK_INSERT || c == 'c')) {
    if (!edit.password) TextEditCopy(text, edit);
    EatShortcut(VK_INSERT, 'c');
  } else if ((Kb.shiftSelect && key == VK_INSERT) || (Kb.ctrl && c == 'v')) {
    if (edit.sel >= 0) TextEditDeleteSelection(text, edit);
    Str pasted = ClipGet(true);
    if (pasted.length()) {
      text.insert(edit.cursor, pasted);
      edit.cursor += pasted.length();
    }
    changed = true;
    EatShortcut(VK_INSERT, 'v');
  } else if ((Kb.shiftSelect && key == VK_DELETE) || (Kb.ctrl && c == 'x')) {
    if (!edit.password) {
      TextEditCopy(text, edit);
      changed = TextEditDeleteSelection(text, edit);
    }
    EatShortcut(VK_DELETE, 'x');
  } else if (key == VK_INSERT) {
    edit.overwrite = !edit.overwrite;
    EatShortcut(VK_INSERT, 0);
  } else if (Kb.ctrl && c == 'a') {
    if (text.length()) {
      edit.sel = 0;
      edit.cursor = text.length();
    }
    if (EditorBuild()) Kb.eat(Char8('a'));
    else Kb.eatAll();
  } else {
    return false;
  }
  return true;
}

// The typed characters, all that are queued for this frame.
void TypeCharacters(Str &text, TextEdit &edit, Bool &changed) {
  if (Kb.ctrl || Kb.b(EditorBuild() ? LeftAltEditor : LeftAltTutorial)) return;
  while (Char c = Kb.curChar) {
    if (edit.sel >= 0) TextEditDeleteSelection(text, edit);
    if (edit.overwrite && edit.cursor < text.length()) text.remove(edit.cursor, 1);
    text.insert(edit.cursor++, Str(c));
    changed = true;
    if (EditorBuild()) {
      Kb.eat(c);  // makes the next queued character current
    } else {
      Kb.eatAll();
      Kb.nextChar();
    }
  }
}
}  // namespace

Bool TextEditKeyInput(Str &text, TextEdit &edit) {
  Int key = Ms.bp(MouseBackButton) ? VK_BACK : Kb.curVK;
  if (!key && !Kb.curChar) return false;
  if (edit.cursor < 0 || edit.cursor > text.length()) edit.cursor = text.length();
  if (edit.sel > text.length()) edit.sel = text.length();
  Bool changed = false;
  if (!EditingKey(key, text, edit, changed) && !ShortcutKey(key, text, edit, changed)) TypeCharacters(text, edit, changed);
  if (edit.sel == edit.cursor) edit.sel = -1;
  return changed;
}

void TextEditCopy(const Str &text, const TextEdit &edit) {
  if (edit.sel < 0) {
    ClipSet(text, true);
    return;
  }
  Int from = edit.sel < edit.cursor ? edit.sel : edit.cursor, to = edit.sel < edit.cursor ? edit.cursor : edit.sel;
  Str part;
  part.reserve(to - from);
  for (Int i = from; i < to; i++) part += text[i];
  ClipSet(part, true);
}

Bool TextEditDeleteSelection(Str &text, TextEdit &edit) {
  if (edit.sel < 0) {
    text.clear();
    edit.cursor = 0;
  } else {
    Int from = edit.sel < edit.cursor ? edit.sel : edit.cursor, to = edit.sel < edit.cursor ? edit.cursor : edit.sel;
    text.remove(from, to - from);
    edit.cursor = from;
  }
  edit.sel = -1;
  return true;
}
}  // namespace XN
