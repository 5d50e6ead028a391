// The input hub: timed sequences, physical inputs and bindings, sensor values.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "base/Variant.h"
#include "input/InputButton.h"
#include "input/InputDevices.h"
#include "input/KeyCodes.h"
#include "input/Sensors.h"
#include "support/InputFrames.h"
#include "support/StrText.h"

using namespace XN;

namespace {
Byte KeyCode(SDL_Scancode scancode) {
  return EditorBuild() ? VirtualKeyOf(scancode, SDL_GetKeyFromScancode(scancode), false) : DikFromScancode(scancode);
}

class InputHubVariants : public XNTest::InputFrames {};
}  // namespace

// A then B 0.1 s later is the sequence (A, B) until 0.22 s after B, never (B, A); inputs 0.3 s
// apart never form one.
TEST_F(InputHubVariants, TimedSequences) {
  start();
  InputBinding a, b, mouse_left;
  a.set(u"A", 1, InputButton(INPUT_KEYBOARD, KeyCode(SDL_SCANCODE_A)));
  InputButton b_key(INPUT_KEYBOARD, KeyCode(SDL_SCANCODE_B));
  InputButton left(INPUT_MOUSE, 0);
  b.set(u"B", 2, InputButton(INPUT_KEYBOARD, 200), &b_key, nullptr);
  mouse_left.set(u"Click", 3, left);
  std::vector<bool> ab, ba;
  Seen = [&] {
    ab.push_back(InputDevices.combo.check(a, b));
    ba.push_back(InputDevices.combo.check(b, a));
  };
  tap(SDL_SCANCODE_A);
  frames(6);  // 0.1 s
  tap(SDL_SCANCODE_B);
  frames(15);  // 0.25 s
  // True from B's frame until 0.22 s after B's push: 14 frames. The editor pushes keys from the
  // window's events, before the frame's clock moves on, so its push is a frame older.
  int first = 6, count = 0;
  for (size_t i = 0; i < ab.size(); i++) count += ab[i];
  EXPECT_TRUE(ab[first]);
  EXPECT_FALSE(ab[first - 1]);
  EXPECT_EQ(count, EditorBuild() ? 13 : 14) << testing::PrintToString(ab);
  EXPECT_FALSE(ab.back());
  for (bool v : ba) EXPECT_FALSE(v);

  ab.clear();
  tap(SDL_SCANCODE_A);
  frames(18);  // 0.3 s
  tap(SDL_SCANCODE_B);
  frame();
  EXPECT_FALSE(ab.back());

  // A key then a click within the gap.
  Seen = [&] { ab.push_back(InputDevices.combo.check(a, mouse_left)); };
  tap(SDL_SCANCODE_A);
  frame();
  click();
  frame();
  EXPECT_TRUE(ab.back());
}

// Nine pushes keep eight entries, the oldest overwritten; three- to five-input sequences.
TEST_F(InputHubVariants, HistoryOfEight) {
  start();
  SDL_Scancode keys[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
                         SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9};
  for (SDL_Scancode k : keys) {
    tap(k);
    frame();
  }
  InputCombo &combo = InputDevices.combo;
  EXPECT_EQ(combo.count, 8);
  EXPECT_EQ(combo.pos, 1);
  EXPECT_EQ(combo.input[0], InputButton(INPUT_KEYBOARD, KeyCode(SDL_SCANCODE_9)));
  EXPECT_EQ(combo.input[1], InputButton(INPUT_KEYBOARD, KeyCode(SDL_SCANCODE_2)));
  InputBinding b[5];
  for (int i = 0; i < 5; i++) b[i].set(u"", i, InputButton(INPUT_KEYBOARD, KeyCode(keys[4 + i])));
  EXPECT_TRUE(combo.check(b[2], b[3], b[4]));
  EXPECT_TRUE(combo.check(b[1], b[2], b[3], b[4]));
  EXPECT_TRUE(combo.check(b[0], b[1], b[2], b[3], b[4]));
  EXPECT_FALSE(combo.check(b[0], b[1], b[2], b[4], b[3]));
  combo.reset();
  EXPECT_FALSE(combo.check(b[3], b[4]));
}

// Inputs that do not exist are never on and have no name.
TEST_F(InputHubVariants, InputsThatDoNotExist) {
  start();
  key(SDL_SCANCODE_A, true);
  button(SDL_BUTTON_LEFT, true);
  frame();
  struct Case {
    InputButton input;
    bool on;
    const char16_t *name;
  } cases[] = {
      {InputButton(INPUT_KEYBOARD, KeyCode(SDL_SCANCODE_A)), true, EditorBuild() ? u"A" : u"A"},
      {InputButton(INPUT_MOUSE, 0), true, u"Mouse1"},
      {InputButton(INPUT_MOUSE, 7), false, u"Mouse8"},
      {InputButton(INPUT_MOUSE, 8), false, u""},
      {InputButton(INPUT_JOYPAD, 0, 3), false, u""},
      {InputButton(INPUT_NONE, 0), false, u""},
      {InputButton(INPUT_TYPE(9), 1), false, u""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.input.on(), c.on) << c.input.type << ' ' << Int(c.input.button);
    EXPECT_EQ(XNTest::Chars(c.input.name()), c.name);
  }
  InputBinding binding;
  InputButton left(INPUT_MOUSE, 0);
  binding.set(u"Fire", 5, InputButton(INPUT_MOUSE, 9), nullptr, &left);
  EXPECT_TRUE(binding.on());
  EXPECT_EQ(binding.button[1], InputButton());
  InputButton zeroed(INPUT_MOUSE, 3, 1);
  EXPECT_EQ(zeroed.zero(), InputButton());
  key(SDL_SCANCODE_A, false);
  button(SDL_BUTTON_LEFT, false);
  frame();
}

TEST_F(InputHubVariants, SensorValues) {
  EXPECT_EQ(DeviceMotion1().x, 0);
  EXPECT_EQ(LocationLatitude(0), 0);
  EXPECT_EQ(LocationInterval(1), -1);
  LocationRefresh(-5, 0, true);
  EXPECT_EQ(LocationInterval(0), 0);
  EXPECT_TRUE(LocationBackground(0));
  LocationRefresh(2, 7);
  EXPECT_EQ(LocationInterval(7), -1);
  LocationDisable(0);
  EXPECT_EQ(LocationInterval(0), -1);
  SensorRefresh(-1);
  EXPECT_EQ(SensorInterval(), 0);
  SensorDisable();
  EXPECT_EQ(SensorInterval(), -1);
}
