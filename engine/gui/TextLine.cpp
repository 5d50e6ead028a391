/*
 * Holds the editing logic of a one-line text field: its text, cursor, selection anchor and
 * sideways scroll, plus the child button that empties it. Each update first runs the button, then
 * the keys if the focus is inside, then one pointer, the mouse before touches. Key edits are cut
 * to the length limit before the change function is called, and the scroll then follows the
 * cursor. Measuring for scroll and pointer hits must use the same text size and margins as
 * drawing, or clicks land on the wrong character. An anchor of -1 means no selection.
 */
#include "gui/TextLine.h"

#include <algorithm>

#include "gui/Gui.h"
#include "gui/GuiSkin.h"
#include "gui/GuiWidget.h"
#include "gui/TextStyle.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "services/Time.h"
#include "string/CharType.h"

namespace XN {
namespace {
// The clear button's skin: every field at its default, so only its picture draws, stretched
// over the button. Never loaded, never counted.
GuiSkin ClearButtonSkin;

void ClearPressed(Ptr line) { static_cast<TextLine *>(line)->clear(false); }

Bool SameText(const Str &a, const Str &b) {
  CChar *pa = a, *pb = b;
  return a.length() == b.length() && std::equal(pa, pa + a.length(), pb);
}
}  // namespace

void TextLine::setUpClearButton() {
  clear_button.create(Str());
  clear_button.funcSet(ClearPressed, this, false);
  clear_button.focusable = false;
  clear_button.visible = false;
  clear_button.parent = this;
  clear_button.image.get(u"Gui/close.gfx");
  clear_button.skin = &ClearButtonSkin;
  placeClearButton();
}

// A square as wide as the line is high, at the right end: for the rectangle (0, -0.05) to (0.4, 0)
// it spans x from 0.35 to 0.4. Whatever changes rect has to call this or move the button too.
void TextLine::placeClearButton() {
  clear_button.rect = Rect(Vec2(rect.max.x - (rect.max.y - rect.min.y), rect.min.y), rect.max);
}

TextLine &TextLine::create(const Str &t) {
  del();
  setUpClearButton();
  type = GO_TEXTLINE;
  visible = true;
  rect = Rect(Vec2(0, -0.05f), Vec2(0.4f, 0));
  // setUpClearButton placed the button by the rectangle held before, so it is placed again for the
  // new one.
  placeClearButton();
  set(t, true);
  return *this;
}

void TextLine::del() {
  clear_button.del();
  hint.del();
  text.del();
  skin.clear();
  GuiObj::del();
  tab_stop = show_focus = true;
  show_find = drag_select = immediate = false;
  max_length = -1;
  offset = 0;
  edit = TextEdit();
  user = nullptr, func = nullptr;
}

TextLine &TextLine::operator=(const TextLine &src) {
  if (this == &src) return *this;
  if (!src.type) {
    del();
    return *this;
  }
  copyFields(src);
  type = GO_TEXTLINE;
  tab_stop = src.tab_stop, show_focus = src.show_focus, show_find = src.show_find;
  hint = src.hint, skin = src.skin;
  drag_select = src.drag_select, immediate = src.immediate, max_length = src.max_length, offset = src.offset;
  text = src.text, edit = src.edit, user = src.user, func = src.func;
  // The button's copy still carries the source's parent and user; both are redirected below, or
  // pressing it would clear the source line.
  clear_button = src.clear_button;
  clear_button.type = GO_BUTTON;
  clear_button.parent = this;
  clear_button.user = this;  // the copy's button clears the copy
  return *this;
}

void TextLine::copyShared(const GuiObj &src) {
  if (const TextLine *t = dynamic_cast<const TextLine *>(&src))
    *this = *t;
  else
    GuiObj::copyShared(src);
}

void TextLine::clampToLength() {
  if (max_length < 0 || text.length() <= max_length) return;
  text.clip(max_length);
  edit.cursor = std::min(edit.cursor, max_length);
  // An anchor of -1 stays -1 here, so no selection appears by cutting.
  edit.sel = std::min(edit.sel, max_length);
}

Bool TextLine::set(const Str &t, Bool quiet) {
  Str cut = t;
  if (max_length >= 0) cut.clip(max_length);
  // The comparison uses the cut text: with a limit of 3, setting "abcd" over "abc" changes nothing
  // and calls nothing.
  if (SameText(cut, text)) return false;
  text = cut;
  edit.sel = -1;
  if (edit.cursor > text.length()) edit.cursor = text.length();
  if (!quiet) call();
  return true;
}

TextLine &TextLine::funcSet(void (*f)(Ptr), Ptr u, Bool at_once) {
  func = f, user = u, immediate = at_once;
  return *this;
}

TextLine &TextLine::call() {
  WidgetCall(func, user, immediate);
  return *this;
}

Bool TextLine::cursor(Int pos) {
  pos = std::clamp(pos, 0, text.length());
  if (pos == edit.cursor) return false;
  edit.cursor = pos;
  scrollToCursor();
  return true;
}

TextLine &TextLine::selectAll() {
  if (text.length() && !(edit.cursor == text.length() && edit.sel == 0)) {
    edit.sel = 0;
    edit.cursor = text.length();
  }
  return *this;
}

TextLine &TextLine::selectNoExt() {
  if (!text.length()) return *this;
  Int dot = 0;
  while (dot < text.length() && text[dot] != u'.') dot++;
  edit.sel = 0;
  // "photo.png" selects 0 to 5, the part before the dot; ".cfg" has its dot at 0, so the whole
  // text is selected.
  edit.cursor = dot > 0 ? dot : text.length();
  return *this;
}

TextLine &TextLine::maxLength(Int n) {
  if (n < 0) n = -1;
  if (n == max_length) return *this;
  max_length = n;
  clampToLength();
  return *this;
}

const Str &TextLine::displayText() const {
  if (!edit.password) return text;
  Str &masked = GUI.password_text;
  const Int n = text.length();
  // Password lines share this buffer, so it is refilled only when the length or the character
  // differs. The returned reference shows this line's mask only until another line asks for its
  // own.
  if (masked.length() != n || (n && masked[0] != GUI.password_char)) {
    masked.clear();
    masked.reserve(n);
    for (Int i = 0; i < n; i++) masked += GUI.password_char;
  }
  return masked;
}

Flt TextLine::textWidthAvailable() const {
  Flt w = rect.max.x - rect.min.x;
  if (text.length() && clear_button.visible) w -= clear_button.rect.max.x - clear_button.rect.min.x;
  return w;
}

void TextLine::rectSet(const Rect &r) {
  GuiObj::rectSet(r);
  placeClearButton();
}

void TextLine::move(const Vec2 &delta) {
  GuiObj::move(delta);
  clear_button.move(delta);
}

GuiObj *TextLine::test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) {
  if (!GuiObj::test(gpc, pos, mouse_wheel)) return nullptr;
  // The button is reachable only while there is text, as in draw and update.
  if (text.length())
    if (GuiObj *button = clear_button.test(gpc, pos, mouse_wheel)) return button;
  return this;
}

Bool TextLine::textStyle(const Rect &r, TextStyle &out) const {
  const GuiSkin *s = WidgetSkin(skin);
  const TextStyle *style = s ? s->textline.text_style.get() : nullptr;
  if (!style) return false;
  out = *style;
  const Flt h = r.max.y - r.min.y - 0.01f;
  out.size = Vec2(h, h);
  return true;
}

void TextLine::scrollToCursor() {
  TextStyle style;
  if (!textStyle(rect, style)) return;
  // The cursor's distance from the left of the text area, with the scroll and draw's 0.0025 indent
  // included.
  const Flt x = style.textWidth(displayText(), edit.cursor) + offset + 0.0025f;
  const Flt w = textWidthAvailable(), h = rect.max.y - rect.min.y;
  // Within one line height of either edge the cursor jumps to the middle, though offset never
  // rises above 0. With w 0.4, h 0.05 and x 0.5025, offset drops by 0.3025 and the cursor lands at
  // 0.2.
  if (x < h) offset = std::min(offset - x + w / 2, 0.0f);
  else if (x >= w - h) offset -= x - w / 2;
}

void TextLine::update(const GuiPC &gpc) {
  const GuiPC button_gpc(gpc, visible && text.length(), !disabled);
  if (!button_gpc.enabled) return;
  clear_button.update(button_gpc);
  if (contains(GUI.kb)) {
    // Keys can move the cursor without changing the text, so both are checked before scrolling.
    const Int before = edit.cursor;
    const Bool changed = TextEditKeyInput(text, edit);
    if (changed) {
      clampToLength();
      call();
    }
    if (changed || edit.cursor != before) scrollToCursor();
  }
  if (GUI.ms == this && (Ms.b(0) || Ms.bp(0))) {
    pointer(gpc, Ms.pos, Ms.bp(0), Ms.bd(0));
    return;
  }
  for (const Touch &t : Touches)
    if (t.guiObj == this && (t.on() || t.pd())) {
      pointer(gpc, t.pos, t.pd(), t.db());
      return;
    }
  // Reached only when no pointer is held on the line; this allows dragging again after a
  // double-click turned it off.
  drag_select = true;
}

void TextLine::pointer(const GuiPC &gpc, const Vec2 &pos, Bool pushed, Bool double_click) {
  TextStyle style;
  if (!text.length() || !textStyle(rect, style)) {
    drag_select = true;
    return;
  }
  const Str &shown = displayText();
  const Int length = shown.length();
  const Flt left = rect.min.x + gpc.offset.x + 0.005f;
  // Undoes draw's placement (screen offset, margin, indent and scroll) to get a distance from the
  // start of the text.
  Int index = style.textPos(shown, pos.x - (offset + left + 0.0025f), !double_click);
  index = std::clamp(index, 0, length);
  if (double_click) {
    // A click past the end gives index == length, so the last character's class is used. In "ab
    // cd" a double-click at 4 grows to 3..5. A password line is measured by its mask, one repeated
    // character, so all of it is selected.
    const Int k = CharType(shown[std::min(index, length - 1)]);
    Int from = index, to = index;
    while (from > 0 && CharType(shown[from - 1]) == k) from--;
    while (to < length && CharType(shown[to]) == k) to++;
    edit.sel = from < to ? from : -1;
    edit.cursor = to;
    // Otherwise the button still being held would count as a drag on the next update and change
    // the word selection.
    drag_select = false;
    return;
  }
  if (!drag_select) return;
  if (pushed) {
    if (index != edit.cursor || edit.sel >= 0) edit.sel = -1, edit.cursor = index;
  } else if (index != edit.cursor) {
    // The first movement anchors the selection where the press put the cursor: press at 2, drag to
    // 6, and the anchor is 2 and the cursor 6.
    if (edit.sel < 0) edit.sel = edit.cursor;
    edit.cursor = index;
  }
  const Flt x = style.textWidth(shown, edit.cursor) + offset + 0.0025f;
  // Dragging scrolls gradually, unlike scrollToCursor: at most 2 units per second, so 0.04 for a
  // delta of 0.02. It runs even when the index stays the same, so holding near an edge keeps
  // scrolling.
  const Flt w = textWidthAvailable(), h = rect.max.y - rect.min.y, step = 2 * Flt(Time.gameDelta);
  if (x < h) offset = std::min(offset + step, 0.0f);
  else if (x >= w - h) offset -= std::min(x - w / 2, step);
}
}  // namespace XN
