/*
 * Keeps the list of connected pads and turns their polled SDL state into button flags, directions
 * and sticks. JoypadsRefresh matches the list to SDL's devices, opening new ones and closing those
 * that are gone. Each update reads levels, and buttons() compares them with the held bit to find
 * the pushes and releases, whose flags last until clear(). A state byte uses 0x01 for held, 0x02
 * for pushed, 0x04 for released and 0x08 for double-clicked.
 */
#include "input/Joypad.h"

#include <SDL2/SDL.h>

#include <cfloat>
#include <cmath>

#include "services/ProcessCalls.h"
#include "services/Log.h"
#include "input/DeviceChange.h"
#include "services/Time.h"
#include "input/InputDevices.h"

namespace XN {
Memc<Joypad> Joypads;

namespace {
constexpr Dbl PadDoubleTime = 0.25;
constexpr Int TriggerButton = 30;  // of 255
// The position in this table is the pad's button number. Places 6 and 7 have no SDL button because
// the triggers are axes; update() fills them from the trigger values.
constexpr SDL_GameControllerButton XInputButtons[] = {
    SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_INVALID,
    SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK,
};

Bool XInputType(Int index) {
  if (!SDL_IsGameController(index)) return false;
  SDL_GameControllerType type = SDL_GameControllerTypeForIndex(index);
  return type == SDL_CONTROLLER_TYPE_XBOX360 || type == SDL_CONTROLLER_TYPE_XBOXONE;
}

// Finds a pad by instance id, which stays the same while the device is connected; SDL's device
// index can change when another one comes or goes.
Joypad *ByInstance(Int instance) {
  for (Int i = 0; i < Joypads.elms(); i++)
    if (Joypads[i].instance == instance) return &Joypads[i];
  return nullptr;
}

// The first XInput slot no pad holds; -1 when all four are taken.
Int FreeSlot() {
  for (Int slot = 0; slot < 4; slot++) {
    Bool taken = false;
    // Generic pads hold xinput 0 and so never match a slot.
    for (Int i = 0; i < Joypads.elms(); i++) taken |= Joypads[i].xinput == slot + 1;
    if (!taken) return slot;
  }
  return -1;
}

UInt GenericId(Int index, Int instance) {
  SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(index);
  UInt words[4];
  SDL_memcpy(words, guid.data, sizeof(words));
  UInt id = words[0] ^ words[1] ^ words[2] ^ words[3] ^ UInt(instance);
  // A value below 4 is moved up, so 2 becomes 6.
  return id < 4 ? id + 4 : id;
}

void AddXInput(Int index, Int instance) {
  Int slot = FreeSlot();
  // A fifth pad gets no record; as it is not in the list, the next refresh tries it again.
  if (slot < 0) return;
  // Opened before the record is made, so a failure leaves no empty pad in the list.
  SDL_GameController *controller = SDL_GameControllerOpen(index);
  if (!controller) return;
  Joypad &pad = Joypads.New();
  // Sets the button times far into the past, so the first push cannot count as a double click.
  pad.zero();
  pad.controller = controller;
  pad.instance = instance;
  pad.id = UInt(slot);
  pad.xinput = Byte(slot + 1);
  pad.name = u"X Controller";
  pad.connected = true;
}

void AddGeneric(Int index, Int instance) {
  SDL_Joystick *joystick = SDL_JoystickOpen(index);
  if (!joystick) return;
  Joypad &pad = Joypads.New();
  pad.zero();
  pad.joystick = joystick;
  pad.instance = instance;
  pad.id = GenericId(index, instance);
  CChar8 *name = SDL_JoystickName(joystick);
  pad.name = name ? name : "";
  // With fewer than four axes both stay 0, which can mean absent because axis 0 belongs to the
  // left stick.
  if (SDL_JoystickNumAxes(joystick) >= 4) pad.rightAxisX = 2, pad.rightAxisY = 3;
  if (SDL_JoystickIsHaptic(joystick) > 0 && (pad.haptic = SDL_HapticOpenFromJoystick(joystick))) {
    Int axes = SDL_HapticNumAxes(pad.haptic);
    // SDL gives a negative count on failure, which becomes 0; more than two axes are cut to the
    // two that vibration() sets.
    pad.ffAxes = Byte(axes < 0 ? 0 : axes > 2 ? 2 : axes);
    // Without constant force the effect stays -1, and vibration() falls back to the joystick's
    // rumble.
    if (pad.ffAxes && (SDL_HapticQuery(pad.haptic) & SDL_HAPTIC_CONSTANT)) {
      SDL_HapticEffect effect;
      SDL_zero(effect);
      // The level stays zero here, so running the effect before vibration() sets a force gives
      // none.
      effect.type = SDL_HAPTIC_CONSTANT;
      effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
      effect.constant.length = SDL_HAPTIC_INFINITY;
      pad.effect = SDL_HapticNewEffect(pad.haptic, &effect);
    }
  }
  pad.connected = true;
}

// Compares instead of subtracting, as the difference of two unsigned ids may not fit a signed
// result.
Int SortById(CPtr a, CPtr b) {
  UInt x = static_cast<const Joypad *>(a)->id, y = static_cast<const Joypad *>(b)->id;
  return x < y ? -1 : x > y;
}

// Dividing by 32768 keeps the result within -1 to just under 1: -32768 gives -1 and 32767 gives
// about 0.99997.
Flt Axis(Sint16 v) { return Flt(v) / 32768; }

// The hat's direction in hundredths of a degree clockwise from north, -1 centred.
Int HatAngle(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
  }
  return -1;
}

// The four straight directions are exact constants, as cos and sin would leave tiny remainders in
// place of 0. The others turn from clockwise-from-north to the mathematical angle: 4500 becomes 45
// degrees, about (0.707, 0.707).
Vec2 AngleDir(Int v) {
  switch (v) {
    case -1: return {0, 0};
    case 0: return {0, 1};
    case 9000: return {1, 0};
    case 18000: return {0, -1};
    case 27000: return {-1, 0};
  }
  Dbl a = M_PI / 2 - Dbl(v) / 100 * M_PI / 180;
  return {Flt(std::cos(a)), Flt(std::sin(a))};
}

// Only shortens: a diagonal (1, 1) becomes about (0.707, 0.707), while a shorter vector stays as
// it is.
Vec2 Normalised(Vec2 v) {
  Flt l = std::sqrt(v.x * v.x + v.y * v.y);
  return l > 1 ? Vec2{v.x / l, v.y / l} : v;
}

// Drops the sign and caps at 1 before scaling, so the result fits 16 bits: 0.5 gives 32768.
Uint16 Speed(Flt f) {
  Flt a = std::fabs(f);
  return Uint16(std::lround((a > 1 ? 1 : a) * 65535));
}

Sint16 Level(Flt f) { return Sint16(std::lround((f < -1 ? -1 : f > 1 ? 1 : f) * 10000)); }
}  // namespace

// Resets the input state only; handles, id and name stay. Held buttons simply go to 0, without a
// released flag.
void Joypad::zero() {
  for (Byte &s : buttonState) s = 0;
  for (Flt &t : buttonTime) t = -FLT_MAX;
  dir = stick[0] = stick[1] = stickCircle[0] = stickCircle[1] = {0, 0};
  trigger[0] = trigger[1] = 0;
}

// The haptic device goes first because it was opened from the joystick. Closing it also destroys
// its effect, so the effect number is reset, and the null handles make a second call do nothing.
void Joypad::close() {
  if (haptic) SDL_HapticClose(haptic);
  if (controller) SDL_GameControllerClose(controller);
  if (joystick) SDL_JoystickClose(joystick);
  haptic = nullptr;
  controller = nullptr;
  joystick = nullptr;
  effect = -1;
}

// Ignores a button already held, so one press enters the combo history once.
void Joypad::push(Byte button) {
  if (button >= 32 || (buttonState[button] & 0x01)) return;
  InputDevices.combo.add(InputButton(INPUT_JOYPAD, button, Byte(Joypads.index(this))));
  buttonState[button] |= 0x03;
  Flt now = Flt(Time.frameTime.load());
  // One frame's time is added because pushes are only seen once a frame: at 0.016 seconds a frame
  // the limit is 0.266.
  if (now - buttonTime[button] <= PadDoubleTime + Time.delta) {
    buttonState[button] |= 0x08;
    // Forgets the time so that a third quick push starts a new pair instead of making another
    // double click.
    buttonTime[button] = -FLT_MAX;
  } else {
    buttonTime[button] = now;
  }
}

void Joypad::release(Byte button) {
  // Swaps the held bit for the released one and keeps the pushed bit, so 0x03 becomes 0x06.
  if (button < 32 && (buttonState[button] & 0x01)) buttonState[button] = Byte((buttonState[button] & ~0x01) | 0x04);
}

void Joypad::buttons(const Byte *down, Int count) {
  // Goes from the highest button down, so of several pushed in one frame the higher numbers enter
  // the combo history first.
  for (Int i = (count < 32 ? count : 32) - 1; i >= 0; i--) {
    if (down[i] && !(buttonState[i] & 0x01)) push(Byte(i));
    else if (!down[i] && (buttonState[i] & 0x01)) release(Byte(i));
  }
}

void Joypad::clear() {
  // Clears bits 1 to 4 and keeps the held bit: 0x0B becomes 0x01.
  for (Byte &s : buttonState) s &= Byte(~0x1E);
}

void Joypad::acquire() {
  if (haptic && effect >= 0 && ProcessServices.used().active()) SDL_HapticRunEffect(haptic, effect, SDL_HAPTIC_INFINITY);
}

void Joypad::update() {
  Byte down[32] = {};
  if (controller) {
    // A detached pad reads as idle until a refresh removes its record.
    if (!SDL_GameControllerGetAttached(controller)) return zero();
    SDL_GameController *c = controller;
    // Scales 0..32767 to 0..255 in whole numbers; the threshold of 30 is reached from a raw value
    // of 3855.
    Int lt = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) * 255 / 32767;
    Int rt = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) * 255 / 32767;
    for (Int i = 0; i < 12; i++) down[i] = XInputButtons[i] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(c, XInputButtons[i]);
    down[6] = lt >= TriggerButton;
    down[7] = rt >= TriggerButton;
    buttons(down, 12);
    auto b = [c](SDL_GameControllerButton button) { return Flt(SDL_GameControllerGetButton(c, button)); };
    // Opposite directions held together cancel out.
    dir = Normalised({b(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - b(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                      b(SDL_CONTROLLER_BUTTON_DPAD_UP) - b(SDL_CONTROLLER_BUTTON_DPAD_DOWN)});
    // SDL's y axes point down, the pad's up.
    stick[0] = {Axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)), -Axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY))};
    stick[1] = {Axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX)), -Axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY))};
    trigger[0] = Flt(lt) / 255;
    trigger[1] = Flt(rt) / 255;
  } else if (joystick) {
    SDL_Joystick *j = joystick;
    if (!SDL_JoystickGetAttached(j)) return zero();
    for (Int i = 0; i < 32; i++) down[i] = SDL_JoystickGetButton(j, i);
    buttons(down, 32);
    dir = AngleDir(SDL_JoystickNumHats(j) > 0 ? HatAngle(SDL_JoystickGetHat(j, 0)) : -1);
    stick[0] = {Axis(SDL_JoystickGetAxis(j, 0)), -Axis(SDL_JoystickGetAxis(j, 1))};
    stick[1] = rightAxisX && rightAxisY ? Vec2{Axis(SDL_JoystickGetAxis(j, rightAxisX)), -Axis(SDL_JoystickGetAxis(j, rightAxisY))} : Vec2{0, 0};
    trigger[0] = Axis(SDL_JoystickGetAxis(j, 4));
    trigger[1] = Axis(SDL_JoystickGetAxis(j, 5));
  }
  for (Int i = 0; i < 2; i++) {
    Vec2 s = stick[i];
    // Pulls the square range of the two axes into a circle by the ratio of the larger axis to the
    // length: (1, 1) becomes about (0.707, 0.707) and (1, 0) stays. The limit below avoids
    // dividing by zero at rest.
    Flt m = std::fmax(std::fabs(s.x), std::fabs(s.y)), l = std::sqrt(s.x * s.x + s.y * s.y);
    stickCircle[i] = m > 3.5e-5f ? Vec2{s.x * m / l, s.y * m / l} : s;
  }
}

void Joypad::vibration(const Vec2 &force) {
  if (controller) {
    SDL_GameControllerRumble(controller, Speed(force.x), Speed(force.y), 0xFFFFFFFF);
  } else if (haptic && effect >= 0 && ffAxes) {
    // The length sets the strength, capped at 1: a force of (0.3, 0.4) has length 0.5, which gives
    // level 5000 and then 16383 of 32767.
    Flt length = std::sqrt(force.x * force.x + force.y * force.y);
    SDL_HapticEffect e;
    SDL_zero(e);
    e.type = SDL_HAPTIC_CONSTANT;
    e.constant.direction.type = SDL_HAPTIC_CARTESIAN;
    if (ffAxes == 2) {
      e.constant.direction.dir[0] = Level(force.x);
      e.constant.direction.dir[1] = Level(force.y);
    }
    e.constant.length = SDL_HAPTIC_INFINITY;
    // 0..10000 of the device's full force.
    e.constant.level = Sint16(std::lround((length < 1 ? length : 1) * 10000) * 32767 / 10000);
    SDL_HapticUpdateEffect(haptic, effect, &e);
    SDL_HapticRunEffect(haptic, effect, SDL_HAPTIC_INFINITY);
  } else if (joystick) {
    SDL_JoystickRumble(joystick, Speed(force.x), Speed(force.y), 0xFFFFFFFF);
  }
}

Bool Joypad::canVibrate() const {
  return xinput || effect >= 0 || (joystick && SDL_JoystickHasRumble(joystick));
}

void JoypadsRefresh() {
  // Marks every pad as gone; those SDL still lists are marked again below, and the rest are closed
  // and removed.
  for (Int i = 0; i < Joypads.elms(); i++) Joypads[i].connected = false;
  Int count = SDL_NumJoysticks();
  // The XInput role first, as its slots are read before the other devices.
  for (Bool xinput : {true, false})
    for (Int index = 0; index < count; index++) {
      // Each device matches in exactly one of the two passes, so none is added twice.
      if (XInputType(index) != xinput) continue;
      Int instance = SDL_JoystickGetDeviceInstanceID(index);
      if (Joypad *pad = ByInstance(instance)) pad->connected = true;
      else if (xinput) AddXInput(index, instance);
      else AddGeneric(index, instance);
    }
  for (Int i = Joypads.elms() - 1; i >= 0; i--)
    if (!Joypads[i].connected) {
      Joypads[i].close();
      Joypads.remove(i, true);
    }
  // Sorting can move records, so an index or a Joypad pointer kept from before a refresh may then
  // mean another pad.
  Joypads.sort(SortById);
}

void InitJoypads() {
  LogStep("InitJoypads");
  // The pads are read in every frame the application runs (XInput answers without the focus);
  // SDL would otherwise drop their input while no window of ours has the keyboard focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
  DeviceChangeSet(JoypadsRefresh);
  // Builds the list at once for the pads already connected, without waiting for a device change.
  JoypadsRefresh();
}

// The pointer leads into the list, so it should not be kept across a refresh.
Joypad *FindJoypad(UInt id) {
  for (Int i = Joypads.elms() - 1; i >= 0; i--)
    if (Joypads[i].id == id) return &Joypads[i];
  return nullptr;
}

void JoypadsDel() {
  // The SDL handles must be closed while the list still holds them and before the subsystems quit.
  for (Int i = 0; i < Joypads.elms(); i++) Joypads[i].close();
  Joypads.del();
  DeviceChangeSet(nullptr);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

Str JoypadButtonName(Int button) {
  if (button < 0 || button >= 32) return Str();
  Str name = u"Joypad";
  name += button + 1;
  return name;
}
}  // namespace XN
