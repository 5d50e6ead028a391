#pragma once
// TextLine (the GUI object kind "TextLine", GO_TEXTLINE): the one-line text field. While it
// holds the keyboard focus (or something under it does) the frame's keys and typed characters
// edit its text through TextEditKeyInput (cursor, selection, words, overwrite, the clipboard;
// copy and cut refused for a password line); the mouse's first button or a touch places the
// cursor and drags a selection, a double-click selects the word (a run of one character class)
// under the pointer. The text scrolls sideways to keep the cursor in view. Options: a length
// limit, password masking (one GUI::password_char per character), a faint hint shown while the
// line is empty and not edited (with the skin's find icon before it when show_find), and a
// clear button at the right end, shown (when made visible) while the text is not empty, that
// empties it. Every change the user makes calls the change function (at once when immediate,
// else through the GUI's queue); set reports through it too unless quiet.
//
// The keyboard's text input runs while a text line holds the keyboard focus: the GUI answers the
// keyboard's text-focus query for it.
//
// File form (after the GuiObj block): version (var-uint, written 6), then
//   6: tab_stop, show_focus, show_find, password (bytes), max_length (Int), hint and text (File
//      strings), the clear button shown (byte), the skin (File::putNameOrID, relative to path);
//   5: show_focus, 8 skipped, password, max_length, text (File string), a dropped File string;
//   4, 3: show_focus, 8 skipped, password, max_length, text (32-bit length form);
//   2: show_focus, 8 skipped, password, text (32-bit length form);
//   1: show_focus, 8 skipped, offset (float), text (terminated UTF-16 form);
//   0: as 1 with the text in the terminated 8-bit form.
// A later version or a short read leaves the line deleted and false. GUI thread only.
#include "gui/Button.h"
#include "gui/GuiObj.h"
#include "gui/GuiSkinPtr.h"
#include "input/TextEditKeys.h"

namespace XN {
class TextStyle;

class TextLine : public GuiObj {
 public:
  Bool tab_stop = true;    // the Tab key stops here (arriving selects the whole text)
  Bool show_focus = true;  // the GUI's keyboard highlight is drawn around it while focused
  Bool show_find = false;  // the skin's find icon before the hint of an empty line
  Str hint;                // shown while empty and not edited
  GuiSkinPtr skin;         // null: the GUI's default skin
  Button clear_button;     // child of the line, pressed: clear
  Bool drag_select = false;  // a held pointer may move the cursor and extend the selection
  Bool immediate = false;    // func runs at once instead of from the GUI's queue
  Int max_length = -1;       // characters; negative: unlimited
  Flt offset = 0;            // sideways scroll of the text, never above 0
  Str text;
  TextEdit edit;  // overwrite, password, cursor, selection anchor
  Ptr user = nullptr;
  void (*func)(Ptr user) = nullptr;

  TextLine() = default;
  ~TextLine() override { TextLine::del(); }
  TextLine &operator=(const TextLine &src);
  using GuiObj::operator=;
  void copyShared(const GuiObj &src) override;

  // A line with the text (set quietly): rect (0, -0.05) to (0.4, 0).
  TextLine &create(const Str &t = Str());
  // The text cut to max_length; when it differs from the held one: stored, the selection
  // cleared, the cursor kept inside and, unless quiet, the change function called; true.
  // Otherwise false and nothing changes.
  Bool set(const Str &t, Bool quiet = false);
  TextLine &clear(Bool quiet = false) {
    set(Str(), quiet);
    return *this;
  }
  TextLine &funcSet(void (*f)(Ptr user), Ptr u = nullptr, Bool at_once = false);
  TextLine &call();
  // The cursor moved to pos (limited to the text) and scrolled into view; false when unchanged.
  Bool cursor(Int pos);
  Int cursor() const { return edit.cursor; }
  TextLine &selectAll();
  // From the start up to the first '.' (everything when there is none or it is the first
  // character); nothing for an empty text.
  TextLine &selectNoExt();
  TextLine &selectNone() {
    edit.sel = -1;
    return *this;
  }
  TextLine &password(Bool on) {
    edit.password = on;
    return *this;
  }
  Bool password() const { return edit.password; }
  // Negative: unlimited. A lower limit cuts a longer text and the cursor and anchor quietly.
  TextLine &maxLength(Int n);
  // The text, or for a password line as many password characters (the GUI's password_text).
  const Str &displayText() const;
  // The width the text may use: the rectangle's, less the clear button's while it shows.
  Flt textWidthAvailable() const;

  void del() override;
  void rectSet(const Rect &r) override;
  void move(const Vec2 &delta) override;
  GuiObj *test(const GuiPC &gpc, const Vec2 &pos, GuiObj *&mouse_wheel) override;
  void update(const GuiPC &gpc) override;
  void draw(const GuiPC &gpc) override;
  Bool save(File &f, const Str &path) const override;
  Bool load(File &f, const Str &path) override;

 private:
  void setUpClearButton();
  void placeClearButton();
  void clampToLength();
  // The skin's text style sized to the text area of the screen rectangle r, in out; false
  // without a skin or style.
  Bool textStyle(const Rect &r, TextStyle &out) const;
  void scrollToCursor();
  void pointer(const GuiPC &gpc, const Vec2 &pos, Bool pushed, Bool double_click);
  Bool loadData(File &f, const Str &path);
};
}  // namespace XN
