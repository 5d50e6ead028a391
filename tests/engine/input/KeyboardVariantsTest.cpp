// The keyboard in both programs, driven by key and text events pushed onto SDL's queue and run
// through the main loop's update and clear.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <utility>
#include <vector>

#include "application/Application.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "input/InputDevices.h"
#include "input/KeyCodes.h"
#include "input/KeyShortcut.h"
#include "input/Keyboard.h"
#include "string/Str8.h"
#include "string/Utf8.h"
#include "support/InputFrames.h"
#include "support/StrText.h"

using namespace XN;

namespace {
// The key's code in the running program: DirectInput code or virtual key.
Int Code(SDL_Scancode scancode) {
  return EditorBuild() ? VirtualKeyOf(scancode, SDL_GetKeyFromScancode(scancode), false) : DikFromScancode(scancode);
}

class KeyboardVariants : public XNTest::InputFrames {};
}  // namespace

// Held over frames: pushed in the first frame only (the very frame after the push), on in all,
// released in the frame it goes up.
TEST_F(KeyboardVariants, HeldKeyPushedOnceReleasedWhenUp) {
  start();
  Int a = Code(SDL_SCANCODE_A);
  ASSERT_EQ(a, EditorBuild() ? 'A' : 30);
  std::vector<Byte> states;
  Seen = [&] { states.push_back(Kb.keyState[a]); };
  key(SDL_SCANCODE_A, true);
  frames(3);
  key(SDL_SCANCODE_A, false);
  frames(2);
  std::vector<Byte> expected = {BS_ON | BS_PUSHED, BS_ON, BS_ON, BS_RELEASED, 0};
  EXPECT_EQ(states, expected);
  // Down and up in one frame: pushed and released together.
  frames(20);  // past the double-click time
  states.clear();
  tap(SDL_SCANCODE_A);
  frame();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], BS_PUSHED | BS_RELEASED);
}

// A second push 0.2 s after the first is double-clicked; a third quick one starts a new pair.
TEST_F(KeyboardVariants, DoubleClickAndAPlainThird) {
  start();
  Int b = Code(SDL_SCANCODE_B);
  std::vector<Byte> pushes;
  Seen = [&] {
    if (Kb.bp(b)) pushes.push_back(Kb.keyState[b] & BS_DOUBLE);
  };
  for (int i = 0; i < 3; i++) {
    tap(SDL_SCANCODE_B);
    frames(12);  // 0.2 s
  }
  std::vector<Byte> expected = {0, BS_DOUBLE, 0};
  EXPECT_EQ(pushes, expected);
}

// Three characters typed in one frame come out one per frame; characters below 32 are not
// queued; UTF-8 becomes 16-bit characters; a full ring keeps 255 and drops the rest.
TEST_F(KeyboardVariants, CharactersOnePerFrame) {
  start();
  std::vector<Char> chars;
  Seen = [&] { chars.push_back(Kb.curChar); };
  text("a\tb");
  text("\x01ż");
  frames(4);
  std::vector<Char> expected = {'a', 'b', u'ż', 0};
  EXPECT_EQ(chars, expected);

  for (int i = 0; i < 30; i++) text("0123456789");
  chars.clear();
  frame();
  EXPECT_EQ(Kb.charQueueCount, 254);  // 255 queued, one taken
  EXPECT_EQ(chars[0], '0');
  Kb.charQueueCount = 0;
}

// With Control held, C types 'c', with Shift too 'C'.
TEST_F(KeyboardVariants, ControlLetters) {
  start();
  struct Case {
    bool shift;
    Char expected;
  } cases[] = {{false, 'c'}, {true, 'C'}};
  for (const Case &c : cases) {
    std::vector<Char> chars;
    Seen = [&] { chars.push_back(Kb.curChar); };
    key(SDL_SCANCODE_LCTRL, true);
    if (c.shift) key(SDL_SCANCODE_LSHIFT, true);
    frame();
    EXPECT_TRUE(Kb.ctrl);
    EXPECT_EQ(Kb.shift, c.shift);
    tap(SDL_SCANCODE_C);
    frame();
    key(SDL_SCANCODE_LCTRL, false);
    key(SDL_SCANCODE_LSHIFT, false);
    frame();
    std::vector<Char> expected = {0, c.expected, 0};
    EXPECT_EQ(chars, expected) << c.shift;
  }
}

// Left Alt with F4 closes unless 0x2; right Alt never; the editor's Shift+Alt+F4 never; Alt
// with Enter toggles full-screen mode with 0x40 only.
TEST_F(KeyboardVariants, SystemKeys) {
  start();
  struct Case {
    SDL_Scancode alt, other;
    bool shift;
    UInt flags;
    bool closes, toggles;
  } cases[] = {
      {SDL_SCANCODE_LALT, SDL_SCANCODE_F4, false, 0, true, false},
      {SDL_SCANCODE_LALT, SDL_SCANCODE_F4, false, APP_NO_CLOSE, false, false},
      {SDL_SCANCODE_RALT, SDL_SCANCODE_F4, false, 0, false, false},
      {SDL_SCANCODE_LALT, SDL_SCANCODE_F4, true, 0, !EditorBuild(), false},
      {SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN, false, APP_FULL_TOGGLE, false, true},
      {SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN, false, 0, false, false},
  };
  for (const Case &c : cases) {
    App.flag = c.flags;
    App.exit = false;
    D.fullScreen = false;
    std::vector<Byte> other_states;
    Seen = [&] { other_states.push_back(Kb.keyState[Code(c.other)]); };
    if (c.shift) key(SDL_SCANCODE_LSHIFT, true);
    key(c.alt, true);
    frame();
    key(c.other, true);
    frame();
    EXPECT_EQ(App.exit, c.closes) << c.alt << ' ' << c.other << ' ' << c.flags;
    EXPECT_EQ(D.fullScreen, c.toggles) << c.alt << ' ' << c.other << ' ' << c.flags;
    // Keys that did their work are eaten (the editor's keep their on bit).
    Byte eaten = EditorBuild() ? BS_ON : 0;
    ASSERT_EQ(other_states.size(), 2u);
    EXPECT_EQ(other_states[1], c.closes || c.toggles ? eaten : BS_ON | BS_PUSHED);
    for (SDL_Scancode up : {c.other, c.alt, SDL_SCANCODE_LSHIFT}) key(up, false);
    frame();
  }
  D.fullScreen = false;
  App.exit = false;
}

// With flag 0x400 the main window grabs the keyboard while the application is active, so the
// system keys come to the program; not while inactive, not after setExclusive (false), not once
// the devices are deleted, and never without the flag.
TEST_F(KeyboardVariants, ExclusiveGrabsTheKeyboardWhileActive) {
  auto grabbed = [] { return (SDL_GetWindowFlags(App.window) & SDL_WINDOW_KEYBOARD_GRABBED) != 0; };
  start(APP_KEYBOARD_FOREGROUND);
  ASSERT_TRUE(App.active);
  EXPECT_TRUE(Kb.exclusive);
  EXPECT_TRUE(grabbed());
  App.setActive(false);
  EXPECT_FALSE(grabbed());
  App.setActive(true);
  EXPECT_TRUE(grabbed());
  Kb.setExclusive(false);
  EXPECT_FALSE(grabbed());
  Kb.setExclusive(true);
  EXPECT_TRUE(grabbed());
  InputDevices.del();
  EXPECT_FALSE(grabbed());
}

TEST_F(KeyboardVariants, NoGrabWithoutTheForegroundFlag) {
  start();
  ASSERT_TRUE(App.active);
  EXPECT_FALSE(Kb.exclusive);
  EXPECT_FALSE(SDL_GetWindowFlags(App.window) & SDL_WINDOW_KEYBOARD_GRABBED);
}

// The editor: a key held until the system repeats it is pushed once, while every repeat gives
// it again as the frame's virtual key with the repeated bit. The tutorial queues repeats as
// virtual keys and pushes nothing.
TEST_F(KeyboardVariants, Repeats) {
  start();
  Int d = Code(SDL_SCANCODE_D);
  std::vector<Byte> states;
  std::vector<Int> vks;
  Seen = [&] {
    states.push_back(Kb.keyState[d]);
    vks.push_back(Kb.curVK);
  };
  key(SDL_SCANCODE_D, true);
  frame();
  key(SDL_SCANCODE_D, true, true);
  frame();
  key(SDL_SCANCODE_D, true, true);
  frame();
  frame();
  Byte repeated = EditorBuild() ? BS_REPEATED : 0;
  std::vector<Byte> expected = {BS_ON | BS_PUSHED, Byte(BS_ON | repeated), Byte(BS_ON | repeated), BS_ON};
  EXPECT_EQ(states, expected);
  std::vector<Int> expected_vks = {'D', 'D', 'D', 0};
  EXPECT_EQ(vks, expected_vks);
}

// Eating: the tutorial clears the key's bits and the frame's character and virtual key; the
// editor keeps the on bit and, for the frame's virtual key, moves on to the next queued key and
// character in the same frame.
TEST_F(KeyboardVariants, EatingTheFramesKey) {
  start();
  Int e = Code(SDL_SCANCODE_E);
  Int after_vk = -1;
  Char after_char = 1;
  Byte after_state = 0;
  Seen = [&] {
    Kb.eat(e);
    after_vk = Kb.curVK;
    after_char = Kb.curChar;
    after_state = Kb.keyState[e];
  };
  key(SDL_SCANCODE_E, true);
  text("e");
  key(SDL_SCANCODE_F, true);
  text("f");
  frame();
  Seen = nullptr;
  if (EditorBuild()) {
    EXPECT_EQ(after_vk, 'F');
    EXPECT_EQ(after_char, 'f');
    EXPECT_EQ(after_state, BS_ON);
  } else {
    EXPECT_EQ(after_vk, 0);
    EXPECT_EQ(after_char, 0);
    EXPECT_EQ(after_state, 0);
  }
  // A character eaten by the editor's character form moves on the same way (after the frame
  // that has the F and 'f' nothing took).
  if (EditorBuild()) {
    frame();
    Seen = [&] {
      Kb.eat(Char('x'));
      after_char = Kb.curChar;
    };
    text("xy");
    frame();
    EXPECT_EQ(after_char, 'y');
  }
}

// The editor: eating a key that typed no character (End) leaves the character of the key typed
// after it current; that key and character, made or left current by the eat and taken by
// nothing in that frame, are the next frame's, not lost.
TEST_F(KeyboardVariants, EatenKeysKeepOtherKeysCharacters) {
  if (!EditorBuild()) GTEST_SKIP() << "the tutorial's eat clears the frame's character";
  start();
  const Int end = Code(SDL_SCANCODE_END), g = Code(SDL_SCANCODE_G);
  std::vector<std::pair<Int, Char>> seen;
  Int frame_number = 0;
  Seen = [&] {
    seen.emplace_back(Kb.curVK, Kb.curChar);
    if (frame_number++ == 0) Kb.eat(end);
  };
  tap(SDL_SCANCODE_END);
  key(SDL_SCANCODE_G, true);
  text("g");
  key(SDL_SCANCODE_G, false);
  frames(3);
  Seen = nullptr;
  const std::vector<std::pair<Int, Char>> expected = {{end, 'g'}, {g, 'g'}, {0, 0}};
  EXPECT_EQ(seen, expected);
}

// Codes of 256 and more, unknown scancodes and floods of key events are harmless.
TEST_F(KeyboardVariants, OutOfRangeInputsAreHarmless) {
  start();
  Kb.eat(256);
  Kb.eat(-1);
  EXPECT_EQ(Kb.state(300), 0);
  EXPECT_FALSE(Kb.b(-5));
  key(SDL_SCANCODE_UNKNOWN, true);
  key(SDL_Scancode(400), true);
  key(SDL_Scancode(SDL_NUM_SCANCODES + 5), true);
  for (int i = 0; i < 200; i++) tap(SDL_SCANCODE_G);
  key(SDL_SCANCODE_H, true);
  frame();
  EXPECT_TRUE(Kb.b(Code(SDL_SCANCODE_H)));
  KeyShortcut far{0, EditorBuild() ? 2 : KEY_SHORTCUT_KEY, Char(300)};
  EXPECT_FALSE(far.on());
  EXPECT_FALSE(far.pd());
  Kb.eatShortcut(far);
  key(SDL_SCANCODE_H, false);
  frame();
}

// Shortcut texts in both numberings, and 0x10 behaving exactly as 0x01.
TEST_F(KeyboardVariants, ShortcutTexts) {
  Int char_kind = EditorBuild() ? 1 : KEY_SHORTCUT_CHAR, key_kind = EditorBuild() ? 2 : KEY_SHORTCUT_KEY;
  Char s = Char(Code(SDL_SCANCODE_S));
  struct Case {
    KeyShortcut shortcut;
    const char *text;
  } cases[] = {
      {{0x01, char_kind, 's'}, "Ctrl+S"},
      {{0x10, char_kind, 'S'}, "Ctrl+Shift+S"},
      {{0x28, char_kind, ' '}, "Win+Space"},
      {{0x04, char_kind, '`'}, "Alt+Tilde"},
      {{0x07, key_kind, s}, "Ctrl+Shift+Alt+S"},
      {{0x08, key_kind, Char(Code(SDL_SCANCODE_ESCAPE))}, "Win+Escape"},
      {{0x01, key_kind, 0}, ""},
      {{0x01, 7, 's'}, ""},
  };
  for (const Case &c : cases) EXPECT_EQ(XNTest::Chars(UTF8(c.shortcut.asText())), c.text) << c.text;
  if (!EditorBuild()) {
    KeyShortcut vk{0x02, KEY_SHORTCUT_VK, 13};
    EXPECT_EQ(XNTest::Chars(UTF8(vk.asText())), "Shift+Enter");
  }
}

// on/pd/rs/db of key shortcuts with Control as 0x01 and as 0x10, over a push, hold and release.
TEST_F(KeyboardVariants, ShortcutTests) {
  start();
  Int key_kind = EditorBuild() ? 2 : KEY_SHORTCUT_KEY;
  Char k = Char(Code(SDL_SCANCODE_K));
  struct Seen4 {
    bool on, pd, rs, db;
    bool operator==(const Seen4 &) const = default;
  };
  for (Byte ctrl_flag : {Byte(0x01), Byte(0x10)}) {
    KeyShortcut with{ctrl_flag, key_kind, k}, without{0, key_kind, k};
    std::vector<Seen4> seen, seen_without;
    Seen = [&] {
      seen.push_back({with.on(), with.pd(), with.rs(), with.db()});
      seen_without.push_back({without.on(), without.pd(), without.rs(), without.db()});
    };
    key(SDL_SCANCODE_RCTRL, true);
    frame();
    tap(SDL_SCANCODE_K);
    frame();
    key(SDL_SCANCODE_K, true);
    frame();
    key(SDL_SCANCODE_K, false);
    frame();
    key(SDL_SCANCODE_RCTRL, false);
    frame();
    frames(30);
    std::vector<Seen4> expected = {{false, false, false, false},
                                   {false, true, true, false},
                                   {true, true, false, true},
                                   {false, false, true, false},
                                   {false, false, false, false}};
    seen.resize(5);
    EXPECT_EQ(seen, expected) << Int(ctrl_flag);
    for (const Seen4 &w : seen_without) EXPECT_FALSE(w.on || w.pd || w.rs || w.db);
  }
  // A character shortcut matches the frame's character with left Alt as its Alt.
  KeyShortcut ctrl_c{0x01, EditorBuild() ? 1 : KEY_SHORTCUT_CHAR, 'c'};
  bool matched = false;
  Seen = [&] { matched |= ctrl_c.pd() && ctrl_c.on(); };
  key(SDL_SCANCODE_LCTRL, true);
  frame();
  tap(SDL_SCANCODE_C);
  frame();
  key(SDL_SCANCODE_LCTRL, false);
  frame();
  EXPECT_TRUE(matched);
}

// The editor's key shortcut with 0x40 matches the frame's virtual key, so repeats count.
TEST_F(KeyboardVariants, EditorRepeatShortcut) {
  if (!EditorBuild()) GTEST_SKIP() << "the editor's flag";
  start();
  KeyShortcut repeat{0x40, 2, 'R'};
  int matches = 0;
  Seen = [&] { matches += repeat.pd(); };
  key(SDL_SCANCODE_R, true);
  frame();
  key(SDL_SCANCODE_R, true, true);
  frame();
  key(SDL_SCANCODE_R, false);
  frame();
  EXPECT_EQ(matches, 2);
}
