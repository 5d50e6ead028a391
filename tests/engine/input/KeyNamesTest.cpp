// The tutorial's key-name and character tables of the three layouts, the Polish names, and
// the keys an exclusive switch holds on.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "application/Application.h"
#include "input/KeyCodes.h"
#include "input/Keyboard.h"
#include "support/InputFrames.h"
#include "support/StrText.h"

using namespace XN;

namespace {
class KeyNames : public ::testing::Test {
 protected:
  void TearDown() override {
    Kb.setLayout(0);
    App.language = 9;
  }
};
}  // namespace

TEST_F(KeyNames, LayoutTables) {
  struct Case {
    Int layout;
    Byte key;
    const char16_t *name;
    Char c;
  } cases[] = {
      {0, 1, u"Escape", 0},      {0, 12, u"-", '-'},       {0, 15, u"Tab", 9},
      {0, 21, u"Y", 'y'},        {0, 28, u"Enter", 10},    {0, 41, u"Tilde", '`'},
      {0, 57, u"Space", ' '},    {0, 156, u"NumPadEnter", 10}, {0, 234, u"NavigateBackward", 0},
      {0, 84, u"", 0},           {1, 12, u"ß", u'ß'},      {1, 21, u"Z", 'z'},
      {1, 44, u"Y", 'y'},        {1, 40, u"Ä", u'ä'},      {1, 86, u"<", '<'},
      {1, 30, u"A", 'a'},        {2, 16, u"A", 'a'},       {2, 30, u"Q", 'q'},
      {2, 3, u"É", u'é'},        {2, 4, u"\"", '"'},       {2, 53, u"!", '!'},
      {2, 21, u"Y", 'y'},
  };
  for (const Case &c : cases) {
    Kb.setLayout(c.layout);
    EXPECT_EQ(XNTest::Chars(Kb.keyName(c.key)), c.name) << c.layout << ' ' << Int(c.key);
    EXPECT_EQ(Kb.keyChar(c.key), c.c) << c.layout << ' ' << Int(c.key);
  }
  // Back to layout 0 after layout 1: key 86 keeps its name.
  Kb.setLayout(1);
  Kb.setLayout(0);
  EXPECT_EQ(XNTest::Chars(Kb.keyName(86)), u"<");
  EXPECT_EQ(Kb.layout, 0);
  Kb.setLayout(7);
  EXPECT_EQ(Kb.layout, 2);
}

TEST_F(KeyNames, PolishNamesAndVirtualKeys) {
  App.language = 21;
  EXPECT_EQ(XNTest::Chars(Kb.keyName(57)), u"Spacja");
  EXPECT_EQ(XNTest::Chars(Kb.keyName(41)), u"Tylda");
  EXPECT_EQ(XNTest::Chars(Kb.vkName(32)), u"Spacja");
  App.language = 9;
  EXPECT_EQ(XNTest::Chars(Kb.keyName(57)), u"Space");
  struct Case {
    Byte vk;
    const char16_t *name;
  } cases[] = {{8, u"Backspace"}, {48, u"0"}, {90, u"Z"}, {96, u"NumPad0"}, {105, u"NumPad9"},
               {123, u"F12"}, {192, u"~"}, {220, u"\\"}, {91, u""}, {0, u""}};
  for (const Case &c : cases) EXPECT_EQ(XNTest::Chars(Kb.vkName(c.vk)), c.name) << Int(c.vk);
}

// Layout choice: by keyboard language, and from the system's keymap.
TEST_F(KeyNames, Layouts) {
  struct Case {
    Int language, layout;
  } cases[] = {{7, 1}, {14, 1}, {26, 1}, {36, 1}, {110, 1}, {12, 2}, {9, 0}, {21, 0}, {0, 0}};
  for (const Case &c : cases) EXPECT_EQ(LanguageLayout(c.language), c.layout) << c.language;
}

// Scancodes to key codes: positions for the tutorial, symbols and positions for virtual keys.
TEST_F(KeyNames, KeyCodes) {
  struct Case {
    Int scancode;
    SDL_Keycode sym;
    bool num_lock;
    Byte dik, vk;
  } cases[] = {
      {SDL_SCANCODE_A, SDLK_a, false, 30, 'A'},
      {SDL_SCANCODE_Q, SDLK_a, false, 16, 'A'},  // AZERTY: the layout's letter
      {SDL_SCANCODE_Y, 0x3d1, false, 21, 'Y'},  // a non-Latin symbol: the position
      {SDL_SCANCODE_1, SDLK_AMPERSAND, false, 2, '1'},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, true, 71, 103},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, false, 71, 36},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, true, 82, 96},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, 83, 46},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false, 156, 13},
      {SDL_SCANCODE_RALT, SDLK_RALT, false, 184, 18},
      {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false, 54, 16},
      {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, false, 183, 44},
      {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, false, 86, 226},
      {SDL_SCANCODE_F12, SDLK_F12, false, 88, 123},
      {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, false, 234, 166},
      {SDL_SCANCODE_UNKNOWN, 0, false, 0, 0},
      {511, 0, false, 0, 0},
      {-3, 0, false, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DikFromScancode(c.scancode), c.dik) << c.scancode;
    EXPECT_EQ(VirtualKeyOf(c.scancode, c.sym, c.num_lock), c.vk) << c.scancode;
  }
}

namespace {
class KeyboardExclusive : public XNTest::InputFrames {};
}  // namespace

// Switching to the exclusive level while left Shift is held keeps key 42 on until Shift's
// key-up event arrives.
TEST_F(KeyboardExclusive, HeldKeysStayUntilTheirKeyUp) {
  start();
  key(SDL_SCANCODE_LSHIFT, true);
  frame();
  Kb.setExclusive(true);
  ASSERT_EQ(Kb.forcedKeys.elms(), 1);
  EXPECT_EQ(Kb.forcedKeys[0], 42);
  frame();
  EXPECT_TRUE(Kb.b(42));
  key(SDL_SCANCODE_LSHIFT, false);
  frame();
  EXPECT_EQ(Kb.forcedKeys.elms(), 0);
  EXPECT_FALSE(Kb.b(42));
}
