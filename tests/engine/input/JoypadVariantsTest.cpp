// Joypads on SDL's virtual joysticks: the XInput role for an Xbox-type controller, the generic
// role for the rest, hot-plugging through the window's device events, run through the main loop.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/InputButton.h"
#include "input/Joypad.h"
#include "support/InputFrames.h"
#include "support/StrText.h"

using namespace XN;

namespace {
std::vector<std::pair<Uint16, Uint16>> Rumbles;
int Rumble(void *, Uint16 low, Uint16 high) {
  Rumbles.push_back({low, high});
  return 0;
}

class JoypadVariants : public XNTest::InputFrames {
 protected:
  void SetUp() override {
    // An Xbox 360 controller's product ids name its type (virtual devices report none).
    SDL_SetHint(SDL_HINT_GAMECONTROLLERTYPE, "0x045E/0x028E=Xbox360");
    InputFrames::SetUp();
    Rumbles.clear();
  }
  void TearDown() override {
    for (Int i = SDL_NumJoysticks() - 1; i >= 0; i--) SDL_JoystickDetachVirtual(i);
    InputFrames::TearDown();
    SDL_SetHint(SDL_HINT_GAMECONTROLLERTYPE, nullptr);
  }
  // A virtual pad; the list follows at the next frame's device event.
  static void Attach(bool xbox) {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = xbox ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    d.naxes = 6;
    d.nbuttons = xbox ? 15 : 40;
    d.nhats = xbox ? 0 : 1;
    d.vendor_id = xbox ? 0x045E : 0x1234;
    d.product_id = xbox ? 0x028E : 0x5678;
    d.name = xbox ? "Virtual Xbox" : "Virtual pad";
    d.Rumble = Rumble;
    int index = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(index, 0) << SDL_GetError();
    if (!xbox) return;
    // The controller's buttons and axes in the order the virtual device has them.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof(guid));
    std::string mapping = std::string(guid) +
                          ",Virtual Xbox,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
                          "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,"
                          "dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
    ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
  }
  static SDL_Joystick *Stick(const Joypad &pad) {
    return pad.controller ? SDL_GameControllerGetJoystick(pad.controller) : pad.joystick;
  }
  static void Detach(const Joypad &pad) {
    for (Int i = 0; i < SDL_NumJoysticks(); i++)
      if (SDL_JoystickGetDeviceInstanceID(i) == pad.instance) SDL_JoystickDetachVirtual(i);
  }
};
}  // namespace

// An Xbox-type pad is "X Controller" id 0 and listed before a generic pad attached earlier;
// two identical generic pads get different ids; detaching removes a pad at the next device
// event and the other's index follows.
TEST_F(JoypadVariants, ListAndHotPlug) {
  start();
  Attach(false);
  Attach(true);
  Attach(false);
  frame();
  ASSERT_EQ(Joypads.elms(), 3);
  EXPECT_EQ(XNTest::Chars(Joypads[0].name), u"X Controller");
  EXPECT_EQ(Joypads[0].id, 0u);
  EXPECT_EQ(Joypads[0].xinput, 1);
  EXPECT_EQ(XNTest::Chars(Joypads[1].name), u"Virtual pad");
  EXPECT_GT(Joypads[1].id, 3u);
  EXPECT_NE(Joypads[1].id, Joypads[2].id);
  EXPECT_LT(Joypads[1].id, Joypads[2].id);
  EXPECT_EQ(FindJoypad(0), &Joypads[0]);
  UInt last_id = Joypads[2].id;
  Detach(Joypads[0]);
  frame();
  ASSERT_EQ(Joypads.elms(), 2);
  EXPECT_EQ(Joypads[1].id, last_id);
  EXPECT_EQ(FindJoypad(0), nullptr);
}

// Trigger 29 of 255 is not button 6, 30 is; the D-pad right and up; the sticks on the circle;
// y pointing up.
TEST_F(JoypadVariants, XInputRole) {
  start();
  Attach(true);
  frame();
  ASSERT_EQ(Joypads.elms(), 1);
  Joypad &pad = Joypads[0];
  SDL_Joystick *j = Stick(pad);
  // Raw values around the trigger's button threshold: the byte read is what SDL's trigger
  // axis gives (0..32767 onto 0..255), and button 6 is on from 30.
  bool seen29 = false, seen30 = false;
  for (Int v = -25500; v <= -24900; v += 20) {
    SDL_JoystickSetVirtualAxis(j, 4, Sint16(v));
    frame();
    Int byte = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT) * 255 / 32767;
    EXPECT_FLOAT_EQ(pad.trigger[0], Flt(byte) / 255);
    EXPECT_EQ(pad.buttonState[6] & 0x01, byte >= 30 ? 1 : 0) << byte;
    seen29 |= byte == 29;
    seen30 |= byte == 30;
  }
  EXPECT_TRUE(seen29 && seen30);
  SDL_JoystickSetVirtualButton(j, 14, 1);  // right
  SDL_JoystickSetVirtualButton(j, 11, 1);  // up
  SDL_JoystickSetVirtualAxis(j, 0, 32767);
  SDL_JoystickSetVirtualAxis(j, 1, -32768);
  SDL_JoystickSetVirtualAxis(j, 2, 16384);
  SDL_JoystickSetVirtualAxis(j, 3, 0);
  frame();
  EXPECT_NEAR(pad.dir.x, 0.70710678f, 1e-5f);
  EXPECT_NEAR(pad.dir.y, 0.70710678f, 1e-5f);
  EXPECT_NEAR(std::hypot(pad.stickCircle[0].x, pad.stickCircle[0].y), 1, 1e-4);
  EXPECT_NEAR(pad.stickCircle[0].x, pad.stickCircle[0].y, 1e-4);
  EXPECT_GT(pad.stick[0].y, 0.99f);  // pushed away: up
  EXPECT_FLOAT_EQ(pad.stickCircle[1].x, 0.5f);
  EXPECT_FLOAT_EQ(pad.stickCircle[1].y, 0);
  // Vibration: motor speeds of |x| and |y|, clamped.
  EXPECT_TRUE(pad.canVibrate());
  pad.vibration({0.5f, -2});
  ASSERT_FALSE(Rumbles.empty());
  EXPECT_EQ(Rumbles.back().first, 32768);
  EXPECT_EQ(Rumbles.back().second, 65535);
  pad.vibration({0, 0});
  EXPECT_EQ(Rumbles.back().first, 0);
}

// The generic role: hat as direction, 32 buttons with double pushes, the joystick's rumble;
// inputs that do not exist are never on.
TEST_F(JoypadVariants, GenericRole) {
  start();
  Attach(false);
  frame();
  ASSERT_EQ(Joypads.elms(), 1);
  Joypad &pad = Joypads[0];
  SDL_Joystick *j = Stick(pad);
  SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_LEFTDOWN);
  frame();
  EXPECT_NEAR(pad.dir.x, -0.70710678f, 1e-5f);
  EXPECT_NEAR(pad.dir.y, -0.70710678f, 1e-5f);
  std::vector<Byte> pushes;
  Seen = [&] {
    if (pad.buttonState[3] & 0x02) pushes.push_back(pad.buttonState[3] & 0x08);
  };
  for (int i = 0; i < 3; i++) {
    SDL_JoystickSetVirtualButton(j, 3, 1);
    frame();
    SDL_JoystickSetVirtualButton(j, 3, 0);
    frames(11);
  }
  std::vector<Byte> expected = {0, 0x08, 0};
  EXPECT_EQ(pushes, expected);
  Seen = nullptr;
  SDL_JoystickSetVirtualButton(j, 35, 1);
  SDL_JoystickSetVirtualButton(j, 31, 1);
  frame();
  EXPECT_TRUE(InputButton(INPUT_JOYPAD, 31, 0).on());
  EXPECT_FALSE(InputButton(INPUT_JOYPAD, 35, 0).on());
  EXPECT_EQ(XNTest::Chars(InputButton(INPUT_JOYPAD, 31, 0).name()), u"Joypad32");
  EXPECT_EQ(XNTest::Chars(InputButton(INPUT_JOYPAD, 32, 0).name()), u"");
  EXPECT_FALSE(InputButton(INPUT_JOYPAD, 31, 3).on());
  EXPECT_EQ(XNTest::Chars(InputButton(INPUT_JOYPAD, 1, 3).name()), u"");
  pad.push(40);
  pad.release(40);
  pad.vibration({1, 0.25f});
  ASSERT_FALSE(Rumbles.empty());
  EXPECT_EQ(Rumbles.back().first, 65535);
  EXPECT_EQ(Rumbles.back().second, 16384);
}
