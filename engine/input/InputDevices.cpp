#include "input/InputDevices.h"

#include <SDL2/SDL.h>

#include "application/Application.h"
#include "application/Log.h"
#include "base/Variant.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"

namespace XN {
InputDevicesClass InputDevices;

Bool InputDevicesClass::create() {
  LogStep("InputDevicesClass.create");
  LogStep("DirectInput8Create");
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  Keyboard.create();
  Mouse.create();
  if (App.active) acquire(true);
  return true;
}

void InputDevicesClass::update() {
  Keyboard.update();
  Mouse.update();
}

void InputDevicesClass::clear() {
  Keyboard.clear();
  Mouse.clear();
}

void InputDevicesClass::acquire(Bool on) {
  Keyboard.acquire(EditorBuild() ? on : App.active);
  Mouse.acquire();
}

void InputDevicesClass::del() {
  Mouse.del();
  Keyboard.del();
}
}  // namespace XN
