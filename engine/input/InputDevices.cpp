#include "input/InputDevices.h"

#include <SDL2/SDL.h>

#include "services/ProcessCalls.h"
#include "services/Log.h"
#include "base/Variant.h"
#include "graphics/VR.h"
#include "input/Joypad.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"

namespace XN {
InputDevicesClass InputDevices;

Bool InputDevicesClass::create() {
  LogStep("InputDevicesClass.create");
  LogStep("DirectInput8Create");
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  // A finger is a pointer, never mouse input, and the mouse makes no touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  Keyboard.create();
  Mouse.create();
  InitJoypads();
  // The editor's engine has its own VR interface in place of the headset front-end.
  if (!EditorBuild()) InitOculus();
  if (ProcessServices.used().active()) acquire(true);
  return true;
}

void InputDevicesClass::update() {
  Keyboard.update();
  Mouse.update();
  for (Int i = Joypads.elms() - 1; i >= 0; i--) Joypads[i].update();
  TouchesUpdate();
  VR.update();
}

void InputDevicesClass::clear() {
  Keyboard.clear();
  Mouse.clear();
  for (Int i = Joypads.elms() - 1; i >= 0; i--) Joypads[i].clear();
  TouchesClear();
}

void InputDevicesClass::acquire(Bool on) {
  Keyboard.acquire(EditorBuild() ? on : ProcessServices.used().active());
  Mouse.acquire();
  for (Int i = Joypads.elms() - 1; i >= 0; i--) Joypads[i].acquire();
}

void InputDevicesClass::del() {
  VR.shut();
  JoypadsDel();
  Mouse.del();
  Keyboard.del();
}
}  // namespace XN
