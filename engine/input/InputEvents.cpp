/*
 * Sorts SDL events by type and turns them into calls on the keyboard, the mouse and the touch
 * pointers. A key event carries two numberings: its DirectInput code updates the physical key,
 * then its virtual-key code is applied at once in the editor build or queued in any other. Typed
 * text and the characters made from Control combinations both end in the keyboard's character
 * queue.
 */
#include "input/InputEvents.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "services/ProcessCalls.h"
#include "services/Language.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "input/KeyCodes.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "input/Touch.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// With Control held, letters and digits come as characters too (the system types none then).
void ControlCharacters(Byte vk) {
  // Virtual-key letters are the capitals, and adding 32 gives the small letter: 'A' 65 becomes 'a'
  // 97.
  if (vk >= 'A' && vk <= 'Z') Kb.queueChar(Char(Kb.shift ? vk : vk + 32));
  else if (vk >= '0' && vk <= '9') Kb.queueChar(Char(vk));
}

// A released modifier or function key no longer holds the keys the exclusive switch forced on.
void ReleaseForced(Byte vk) {
  // Up to two DirectInput codes, the left and right key of a modifier; 0 means no code, which is
  // why the loop below skips zero entries.
  Byte codes[2] = {0, 0};
  switch (vk) {
    case 16: codes[0] = 42, codes[1] = 54; break;
    case 17: codes[0] = 29, codes[1] = 157; break;
    case 18: codes[0] = 56, codes[1] = 184; break;
    case 122: codes[0] = 87; break;
    case 123: codes[0] = 88; break;
    default:
      // F1 to F10 are consecutive in both numberings: 112 gives 59 and 121 gives 68. F11 and F12
      // are not, so they have their own cases.
      if (vk >= 112 && vk <= 121) codes[0] = Byte(59 + vk - 112);
  }
  // Runs backwards so that a removal does not shift entries still to be tested.
  for (Int i = Kb.forcedKeys.elms() - 1; i >= 0; i--)
    if (Kb.forcedKeys[i] && (Kb.forcedKeys[i] == codes[0] || Kb.forcedKeys[i] == codes[1])) Kb.forcedKeys.remove(i, true);
}

void KeyEvent(const SDL_KeyboardEvent &k, Bool down) {
  Int scancode = k.keysym.scancode;
  Byte vk = VirtualKeyOf(scancode, k.keysym.sym, (k.keysym.mod & KMOD_NUM) != 0);
  // Auto-repeat leaves the physical key alone, but the repeated key down still goes on to the
  // virtual-key part below.
  if (!k.repeat) Kb.deviceKey(DikFromScancode(scancode), down);
  if (EditorBuild()) {
    if (down) {
      Kb.push(vk);  // first: the characters Control makes belong to the key
      // Control with Alt is left out because Windows reports AltGr that way, and AltGr types
      // characters of its own.
      if (Kb.ctrl && !Kb.alt) ControlCharacters(vk);
    } else {
      Kb.release(vk);
    }
    return;
  }
  if (down) {
    Kb.queueKey(vk);
    if (Kb.ctrl) ControlCharacters(vk);
  } else if (Kb.forcedKeys.elms()) {
    ReleaseForced(vk);
  }
}

void TextEvent(const char *text) {
  Str chars = FromUTF8(text);
  for (Int i = 0; i < chars.length(); i++) Kb.queueChar(chars[i]);
}

void CompositionEvent(const SDL_TextEditingEvent &e) {
  Kb.imeComposition = FromUTF8(e.text);
  Kb.imeCursor = e.start;
  Kb.imeClauseStart = Kb.imeClauseEnd = -1;  // SDL reports no clauses
}

// SDL's buttons 1 left, 2 middle, 3 right, 4 and 5 the extra ones, then further buttons; 0xFF
// for none of the eight.
Byte MouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
  }
  // The further buttons follow on from the five above: SDL's 6 becomes 5 and 8 becomes 7.
  return button >= 6 && button <= 8 ? Byte(button - 1) : 0xFF;
}

void ButtonEvent(const SDL_MouseButtonEvent &e, Bool down) {
  if (e.which == SDL_TOUCH_MOUSEID) return;
  Byte button = MouseButton(e.button);
  if (button == 0xFF) return;
  // The position goes first, with no relative motion, so that the button is handled at the place
  // of the click.
  Ms.deviceMotion({e.x, e.y}, {0, 0});
  if (button == 0 && down) ProcessServices.used().setActive(true);
  Ms.deviceButton(button, down);
}

void WheelEvent(const SDL_MouseWheelEvent &e) {
  if (e.which == SDL_TOUCH_MOUSEID) return;
  // SDL negates the amounts when the direction is flipped; the sign undoes that for both wheel
  // axes.
  Flt sign = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
  Ms.deviceWheel(e.preciseY * sign, e.preciseX * sign);
}

// SDL's finger positions run from 0 to 1 across the window.
VecI2 FingerPixel(const SDL_TouchFingerEvent &e) {
  // Position 1 maps to the last pixel, not one past it: with a width of 1920, 1.0 gives 1919 and
  // 0.5 gives 960. An extent of 0 or 1 gives pixel 0.
  auto axis = [](float v, Int extent) { return Int(std::lround(Dbl(v) * (extent > 1 ? extent - 1 : 0))); };
  return {axis(e.x, D.windowW), axis(e.y, D.windowH)};
}

void WindowRow(const SDL_WindowEvent &e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_ENTER: Ms.deviceInside(true); break;
    case SDL_WINDOWEVENT_LEAVE: Ms.deviceInside(false); break;
    case SDL_WINDOWEVENT_MOVED: Ms.clipApply(); break;
  }
}
}  // namespace

void InputEvent(const SDL_Event &event) {
  switch (event.type) {
    case SDL_KEYDOWN: KeyEvent(event.key, true); break;
    case SDL_KEYUP: KeyEvent(event.key, false); break;
    case SDL_TEXTINPUT: TextEvent(event.text.text); break;
    case SDL_TEXTEDITING: CompositionEvent(event.edit); break;
    case SDL_KEYMAPCHANGED:
      if (!EditorBuild()) Kb.layoutLanguage = Byte(UserLanguage());
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) Ms.deviceMotion({event.motion.x, event.motion.y}, {event.motion.xrel, event.motion.yrel});
      break;
    case SDL_MOUSEBUTTONDOWN: ButtonEvent(event.button, true); break;
    case SDL_MOUSEBUTTONUP: ButtonEvent(event.button, false); break;
    case SDL_MOUSEWHEEL: WheelEvent(event.wheel); break;
    case SDL_WINDOWEVENT: WindowRow(event.window); break;
    case SDL_FINGERDOWN: TouchDown(ULong(event.tfinger.fingerId), FingerPixel(event.tfinger)); break;
    case SDL_FINGERMOTION: TouchMove(ULong(event.tfinger.fingerId), FingerPixel(event.tfinger)); break;
    case SDL_FINGERUP: TouchUp(ULong(event.tfinger.fingerId), FingerPixel(event.tfinger)); break;
  }
}
}  // namespace XN
