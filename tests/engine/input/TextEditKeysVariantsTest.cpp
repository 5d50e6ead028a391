// Text editing keys in both programs: keys, characters and the mouse's back button pushed onto
// SDL's queue and read by TextEditKeyInput in the frame they arrive.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <utility>

#include "base/Variant.h"
#include "input/KeyCodes.h"
#include "input/Keyboard.h"
#include "input/TextEditKeys.h"
#include "platform/Clipboard.h"
#include "support/InputFrames.h"
#include "support/StrText.h"

using namespace XN;

namespace {
class TextEditKeysVariants : public XNTest::InputFrames {
 protected:
  // The key's code in the running program.
  static Int Code(SDL_Scancode scancode) {
    return EditorBuild() ? VirtualKeyOf(scancode, SDL_GetKeyFromScancode(scancode), false) : DikFromScancode(scancode);
  }
};

enum Action { KEY, CHARS, BACK_BUTTON };
enum Held { NONE = 0, CTRL = 1, SHIFT = 2 };

struct EditCase {
  const char *what;
  const char16_t *text;
  Int cursor, sel;
  Bool password;
  Int held;
  Action action;
  SDL_Scancode key;
  const char *chars;
  const char16_t *expected;
  Int expected_cursor, expected_sel;
  Bool changed;
  const char16_t *clipboard;  // what the clipboard holds afterwards (it holds "before" first)
};

const EditCase Cases[] = {
    {"Ctrl+Left from the end", u"abc  def", 8, -1, false, CTRL, KEY, SDL_SCANCODE_LEFT, "", u"abc  def", 5, -1, false, u"before"},
    {"Ctrl+Left again", u"abc  def", 5, -1, false, CTRL, KEY, SDL_SCANCODE_LEFT, "", u"abc  def", 0, -1, false, u"before"},
    {"Ctrl+Right from the start", u"abc  def", 0, -1, false, CTRL, KEY, SDL_SCANCODE_RIGHT, "", u"abc  def", 5, -1, false, u"before"},
    {"Ctrl+Backspace behind the blanks", u"abc  def", 5, -1, false, CTRL, KEY, SDL_SCANCODE_BACKSPACE, "", u"abcdef", 3, -1, true, u"before"},
    {"Ctrl+Delete at a word", u"ab, cd", 0, -1, false, CTRL, KEY, SDL_SCANCODE_DELETE, "", u", cd", 0, -1, true, u"before"},
    {"Shift+End from the middle", u"abc  def", 2, -1, false, SHIFT, KEY, SDL_SCANCODE_END, "", u"abc  def", 8, 2, false, u"before"},
    {"Left ends that selection", u"abc  def", 8, 2, false, NONE, KEY, SDL_SCANCODE_LEFT, "", u"abc  def", 2, -1, false, u"before"},
    {"Shift+Left at the start", u"abc", 0, -1, false, SHIFT, KEY, SDL_SCANCODE_LEFT, "", u"abc", 0, -1, false, u"before"},
    {"Backspace with a selection", u"abcdef", 1, 4, false, NONE, KEY, SDL_SCANCODE_BACKSPACE, "", u"aef", 1, -1, true, u"before"},
    {"Ctrl+X without a selection", u"abc  def", 3, -1, false, CTRL, KEY, SDL_SCANCODE_X, "", u"", 0, -1, true, u"abc  def"},
    {"Ctrl+X with a password", u"abc  def", 3, -1, true, CTRL, KEY, SDL_SCANCODE_X, "", u"abc  def", 3, -1, false, u"before"},
    {"Ctrl+C of a selection", u"abc  def", 5, 8, false, CTRL, KEY, SDL_SCANCODE_C, "", u"abc  def", 5, 8, false, u"def"},
    {"Ctrl+V over a selection", u"abc  def", 0, 3, false, CTRL, KEY, SDL_SCANCODE_V, "", u"before  def", 6, -1, true, u"before"},
    {"Ctrl+A", u"abc", 1, -1, false, CTRL, KEY, SDL_SCANCODE_A, "", u"abc", 3, 0, false, u"before"},
    {"three characters in one frame", u"abc  def", 3, -1, false, NONE, CHARS, SDL_SCANCODE_UNKNOWN, "xyż", u"abcxyż  def", 6, -1, true, u"before"},
    {"typing over a selection", u"abc", 3, 0, false, NONE, CHARS, SDL_SCANCODE_UNKNOWN, "q", u"q", 1, -1, true, u"before"},
    {"the mouse's back button", u"abc  def", 3, -1, false, NONE, BACK_BUTTON, SDL_SCANCODE_UNKNOWN, "", u"ab  def", 2, -1, true, u"before"},
};
}  // namespace

TEST_F(TextEditKeysVariants, Cases) {
  start();
  for (const EditCase &c : Cases) {
    ASSERT_TRUE(ClipSet(u"before", false));
    // The modifiers go down early, as a person's fingers do (two frames: the editor queues the
    // virtual key of the modifier's message and then that of its polled side).
    if (c.held & CTRL) key(SDL_SCANCODE_LCTRL, true);
    if (c.held & SHIFT) key(SDL_SCANCODE_LSHIFT, true);
    frames(2);
    Str edited = c.text;
    TextEdit edit;
    edit.cursor = c.cursor;
    edit.sel = c.sel;
    edit.password = c.password;
    Bool changed = false, ctrl_on_after = false;
    Int calls = 0;
    Seen = [&] {
      calls++;
      changed |= TextEditKeyInput(edited, edit);
      ctrl_on_after = Kb.b(Code(SDL_SCANCODE_LCTRL));
      EXPECT_EQ(Kb.curChar, 0) << c.what;
    };
    if (c.action == KEY) tap(c.key);
    else if (c.action == CHARS) text(c.chars);
    else button(SDL_BUTTON_X2, true);
    frame();
    Seen = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(XNTest::Chars(edited), c.expected) << c.what;
    EXPECT_EQ(edit.cursor, c.expected_cursor) << c.what;
    EXPECT_EQ(edit.sel, c.expected_sel) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
    EXPECT_EQ(XNTest::Chars(ClipGet(false)), c.clipboard) << c.what;
    // The tutorial eats the whole keyboard, held keys too; the editor only what it used.
    if (c.held & CTRL) {
      EXPECT_EQ(ctrl_on_after, EditorBuild()) << c.what;
    }
    key(SDL_SCANCODE_LCTRL, false);
    key(SDL_SCANCODE_LSHIFT, false);
    if (c.action == BACK_BUTTON) button(SDL_BUTTON_X2, false);
    frames(2);
  }
}

// Insert flips overwrite mode; typed characters then replace those under the cursor, and add
// at the end.
TEST_F(TextEditKeysVariants, OverwriteMode) {
  start();
  Str edited = u"abcd";
  TextEdit edit;
  edit.cursor = 2;
  Seen = [&] { TextEditKeyInput(edited, edit); };
  tap(SDL_SCANCODE_INSERT);
  frame();
  EXPECT_TRUE(edit.overwrite);
  text("XYZ");
  frame();
  EXPECT_EQ(XNTest::Chars(edited), u"abXYZ");
  EXPECT_EQ(edit.cursor, 5);
  Seen = nullptr;
}

// Nothing in the frame: nothing happens; otherwise a cursor outside the text is put at its end
// and the selection's end clamped to the text first.
TEST_F(TextEditKeysVariants, QuietFrameAndClampedCursor) {
  start();
  Str edited = u"abc";
  TextEdit edit;
  edit.cursor = 99;
  edit.sel = 50;
  Bool changed = true;
  Seen = [&] { changed = TextEditKeyInput(edited, edit); };
  frame();
  EXPECT_FALSE(changed);
  EXPECT_EQ(edit.cursor, 99);  // untouched
  tap(SDL_SCANCODE_BACKSPACE);
  frame();
  // The selection clamped to 3..3 is deleted: nothing goes, and the selection ends.
  EXPECT_TRUE(changed);
  EXPECT_EQ(XNTest::Chars(edited), u"abc");
  EXPECT_EQ(edit.cursor, 3);
  EXPECT_EQ(edit.sel, -1);
  Seen = nullptr;
}

// The editor: a burst typed faster than the frames come, as a person or a script types into a
// field while the program is busy: End, two Backspaces and "0.75", each key followed by its
// characters, all queued before one frame. Every key and character takes effect, in order, over
// the next frames: a key that types nothing (End, Backspace) never takes a later key's
// character with it.
TEST_F(TextEditKeysVariants, ABurstOfTypingIsNotLost) {
  if (!EditorBuild()) GTEST_SKIP() << "the tutorial's editing keys eat the whole keyboard";
  start();
  Str edited = u"3.500";
  TextEdit edit;
  edit.cursor = 0;
  Seen = [&] { TextEditKeyInput(edited, edit); };
  tap(SDL_SCANCODE_END);
  tap(SDL_SCANCODE_BACKSPACE);
  tap(SDL_SCANCODE_BACKSPACE);
  typeText("0.75");
  frames(12);
  EXPECT_EQ(XNTest::Chars(edited), u"3.50.75");
  EXPECT_EQ(edit.cursor, 7);
  Seen = nullptr;
}
