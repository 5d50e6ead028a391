/*
 * Turns the key events of the main window into a per-frame state: a state byte for each key, the
 * modifier flags, and one current character and virtual key. Between frames deviceKey, queueKey
 * and queueChar fill buffers; update then reads them, derives the modifiers, handles the system
 * key combinations and takes the next ring entries. During the frame consumers read that state and
 * eat what they use, and clear ends the frame by dropping the one-frame bits. Tutorial and editor
 * share this path but differ in key numbering, in how the device is read and in what an eat leaves
 * behind.
 */
#include "input/Keyboard.h"

#include <SDL2/SDL.h>

#include "services/ProcessCalls.h"
#include "services/Language.h"
#include "services/Log.h"
#include "services/Time.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "input/InputDevices.h"
#include "input/KeyCodes.h"
#include "input/KeyNames.h"
#include "input/KeyShortcut.h"
#include "string/CharHelpers.h"

namespace XN {
KeyboardClass Keyboard;

namespace {
// Null until TextFocusSet installs a query; the setter hands back the previous one, so a caller
// can restore it.
KeyboardClass::TextFocusQuery FocusTakesText = nullptr;

constexpr Dbl DoubleClickTime = 0.25;
// Keys a change of the exclusive level holds on: both Controls, Shifts and Alts, F1-F12.
constexpr Byte HeldByExclusive[] = {29, 157, 42, 54, 56, 184, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88};
// The editor's keys whose state follows the device: (virtual key, device key).
constexpr Byte EditorPolled[][2] = {{42, 183}, {92, 220}, {91, 219}, {165, 184}, {164, 56}, {161, 54}, {160, 42}, {163, 157}};

// The codes of the modifier keys (right before left), F4 and Enter in each program's numbering.
constexpr KeyboardClass::KeyNumbers TutorialKeys{157, 29, 54, 42, 184, 56, 220, 219, 62, 28};
constexpr KeyboardClass::KeyNumbers EditorKeys{163, 162, 161, 160, 165, 164, 92, 91, 115, 13};

// The first entry of a ring (0 when empty), taken out.
template <typename T> T TakeNext(const T *ring, Byte &start, Byte &count) {
  // The ring must have 256 elements: start is a byte, so its increment wraps from 255 to 0 without
  // a bounds test.
  if (!count) return 0;
  count--;
  return ring[start++];
}

// Both masks keep BS_ON, so a held key stays held across frames. The editor's also drops
// BS_REPEATED (0x20), which the tutorial's leaves alone.
Byte ClearMask() { return EditorBuild() ? 0xC1 : 0xE1; }
}  // namespace

KeyboardClass::TextFocusQuery KeyboardClass::TextFocusSet(TextFocusQuery query) {
  TextFocusQuery before = FocusTakesText;
  FocusTakesText = query;
  return before;
}

KeyboardClass::KeyboardClass() {
  if (EditorBuild()) {
    LoadEditorKeys(keyNames, keyChars);
    return;
  }
  layoutLanguage = Byte(UserLanguage());
  // The layout field starts at 255, which setLayout never stores, so this first call loads the
  // tables whatever the language.
  setLayout(LanguageLayout(layoutLanguage));
  LoadVirtualKeyNames(vkNames);
}

void KeyboardClass::create() {
  LogStep("Keyboard.create");
  device_ = true;
  exclusive = ProcessServices.used().flagged(APP_KEYBOARD_FOREGROUND);
  if (!EditorBuild()) setLayout(KeymapLayout());
}

void KeyboardClass::del() {
  grabSystemKeys(false);
  device_ = acquired_ = false;
  event_count_ = 0;
  for (Bool &down : device_down_) down = false;
}

void KeyboardClass::acquire(Bool on) {
  if (device_) {
    acquired_ = on;
    grabSystemKeys(on && exclusive);
    // Keys let go while the device was not held are not reported: they count as up.
    if (!on) {
      event_count_ = 0;
      for (Bool &down : device_down_) down = false;
    }
  }
  // The editor turns held keys into released ones, so code waiting for a release sees it. This
  // runs even without a device.
  if (EditorBuild() && !on)
    for (Byte &s : keyState)
      if (s & BS_ON) s = Byte((s & ~BS_ON) | BS_RELEASED);
}

void KeyboardClass::setExclusive(Bool on) {
  if (!device_ || exclusive == on) return;
  exclusive = on;
  for (Byte key : HeldByExclusive)
    if (keyState[key] & BS_ON) {
      // Repeated level changes while a key is down must not list it twice in forcedKeys.
      Bool listed = false;
      for (Int i = 0; i < forcedKeys.elms(); i++) listed |= forcedKeys[i] == key;
      if (!listed) forcedKeys.add(key);
    }
  // Taking the device again applies the keyboard grab for the new level; while the application is
  // inactive this lets the device go instead.
  acquire(ProcessServices.used().active());
}

void KeyboardClass::grabSystemKeys(Bool on) {
  if (SDL_Window *window = ProcessServices.used().window()) SDL_SetWindowKeyboardGrab(window, on ? SDL_TRUE : SDL_FALSE);
}

void KeyboardClass::deviceKey(Byte key, Bool down) {
  // Code 0 stands for no key and is not recorded.
  if (!key) return;
  device_down_[key] = down;
  if (event_count_ < 256) {
    events_[event_count_][0] = key;
    events_[event_count_][1] = down;
    event_count_++;
  }
}

void KeyboardClass::push(Byte key) {
  if (EditorBuild() && key) {
    // Queued before the held test, so a repeat still becomes curVK in some frame although it sets
    // no new pushed bit.
    queueKey(key);
    if (keyState[key] & BS_ON) {
      keyState[key] |= BS_REPEATED;
      return;
    }
  }
  if (!key || (keyState[key] & BS_ON)) return;
  InputDevices.combo.add(InputButton(INPUT_KEYBOARD, key));
  lastPushed = key;
  keyState[key] |= BS_ON | BS_PUSHED;
  Dbl now = Time.frameTime.load();
  // Pushes are timed by frame, so one frame's length is added as tolerance: with a frame of 0.02
  // s, a second push up to 0.27 s after the first still counts.
  if (key == doubleKey && now - doubleTime <= DoubleClickTime + Time.delta) {
    keyState[key] |= BS_DOUBLE;
    // Forgetting the key makes a third quick push start a new pair instead of counting as another
    // double click.
    doubleKey = -1;
  } else {
    doubleKey = key;
    doubleTime = now;
  }
}

void KeyboardClass::release(Byte key) {
  // The pushed bit stays, so a key tapped within one frame shows both pushed and released. A key
  // that is not on gives no release.
  if (keyState[key] & BS_ON) keyState[key] = Byte((keyState[key] & ~BS_ON) | BS_RELEASED);
}

void KeyboardClass::update() {
  const KeyNumbers &keys = EditorBuild() ? EditorKeys : TutorialKeys;
  if (EditorBuild()) readEditor();
  else if (!readTutorial()) return;
  // The buffer is emptied after the read. The editor never replays these pairs, since it polls
  // device_down_, but they must not pile up there either.
  event_count_ = 0;
  blink();
  // The pushed bit counts as well, so a modifier that went down and up within this frame still
  // applies to it.
  auto held = [this](Byte a, Byte b) { return ((keyState[a] | keyState[b]) & (BS_ON | BS_PUSHED)) != 0; };
  ctrl = held(keys.rctrl, keys.lctrl);
  shift = shiftSelect = held(keys.rshift, keys.lshift);
  alt = held(keys.ralt, keys.lalt);
  win = held(keys.rwin, keys.lwin);
  // Needs the modifier flags set above, and runs before the frame's consumers so that they do not
  // see the keys it eats.
  systemKeys(keys);
  // A request holds from one update to the next: it was already consulted in the read above and
  // has to be made again in each frame.
  textInput = false;
  nextKey();
  nextChar();
}

Bool KeyboardClass::readTutorial() {
  if (!device_) return false;
  if (textInputWanted() != imeAssociated) imeAssociate(!imeAssociated);
  if (!acquired_) {
    // The state cannot be read: every key counts as up until the device is held again.
    if (ProcessServices.used().active()) acquire(true);
    // The on bit goes without a released bit, so losing the device does not look like a key
    // release. Even when acquire has just succeeded, keys count as up in this frame.
    for (Byte &s : keyState) s &= ~BS_ON;
  } else {
    // Replaying events in order gives the pushed, released and double bits; the loop after it then
    // sets the on bits from the immediate state, so they are right even if events were dropped.
    for (Int i = 0; i < event_count_; i++) {
      if (events_[i][1]) push(events_[i][0]);
      else release(events_[i][0]);
    }
    for (Int key = 0; key < 256; key++)
      keyState[key] = Byte(device_down_[key] ? keyState[key] | BS_ON : keyState[key] & ~BS_ON);
    // Must follow the loop above, which would otherwise switch these keys off again.
    for (Int i = 0; i < forcedKeys.elms(); i++) keyState[forcedKeys[i]] |= BS_ON;
  }
  return true;
}

void KeyboardClass::readEditor() {
  if (textInputWanted() != imeAssociated) imeAssociate(!imeAssociated);
  if (ProcessServices.used().active()) {
    // Taken before acquire, so in the frame that regains the device these keys still count as up.
    Bool readable = device_ && acquired_;
    if (device_ && !acquired_) acquire(true);
    for (const auto &pair : EditorPolled) {
      Bool down = readable && device_down_[pair[1]];
      Byte vk = pair[0];
      // Calling push on a change alone matters: for a key already on it would queue another entry
      // and mark a repeat every frame.
      if (down && !(keyState[vk] & BS_ON)) push(vk);
      else if (!down && (keyState[vk] & BS_ON)) release(vk);
    }
    Bool lctrl = readable && device_down_[29];
    if (lctrl && !(keyState[162] & BS_ON)) push(162);
    else if (!lctrl && (keyState[162] & BS_ON)) release(162);
  }
}

void KeyboardClass::blink() {
  // Letting the last pushed key go ends the steady cursor and starts the blinking.
  if (lastPushed >= 256 || (lastPushed >= 0 && !(keyState[lastPushed] & BS_ON))) lastPushed = -1;
  if (lastPushed >= 0) {
    cursorHidden = false;
    blinkTime = 0;
    return;
  }
  blinkTime += Flt(Time.delta);
  if (blinkTime > blinkPeriod) {
    // The overshoot is carried over to keep the rhythm: with a period of 0.2, a time of 0.25
    // leaves 0.05. From two periods on, as after a long frame, it restarts at 0 and still toggles
    // just once.
    blinkTime = blinkTime >= 2 * blinkPeriod ? 0 : blinkTime - blinkPeriod;
    cursorHidden = !cursorHidden;
  }
}

// Left Alt with F4 asks the application to close, with Enter toggles full-screen mode.
void KeyboardClass::systemKeys(const KeyNumbers &keys) {
  // Tests the left Alt key itself, not the alt flag, so right Alt alone triggers neither action.
  if (!(keyState[keys.lalt] & BS_ON) || ctrl || win) return;
  if (!ProcessServices.used().flagged(APP_NO_CLOSE) && (keyState[keys.f4] & BS_PUSHED) && !(EditorBuild() && shift)) {
    ProcessServices.used().close();
    eat(keys.lalt);
    eat(keys.f4);
  }
  if (ProcessServices.used().flagged(APP_FULL_TOGGLE) && (keyState[keys.enter] & BS_PUSHED)) {
    D.toggleFullScreen(shift);
    eat(keys.lalt);
    eat(keys.enter);
  }
}

void KeyboardClass::clear() {
  // Must run before the current key and character are zeroed, because it puts them back into the
  // rings.
  if (EditorBuild()) keepLateEntries();
  curChar = 0;
  curVK = 0;
  Byte mask = ClearMask();
  for (Byte &s : keyState) s &= mask;
}

void KeyboardClass::queueKey(Int vk) {
  if (vk <= 0 || vkQueueCount >= 255) return;
  // The byte cast wraps the place: start 250 with 10 entries gives 260, which is place 4. The
  // limit of 255 keeps the byte-sized count from overflowing to 0.
  const Byte at = Byte(vkQueueStart + vkQueueCount++);
  vkQueue[at] = Byte(vk);
  key_serials_[at] = ++keys_queued_;
}

void KeyboardClass::queueChar(Char c) {
  // Control characters below 32 never become curChar; such keys are seen through their key codes.
  if (c < 32 || charQueueCount >= 255) return;
  const Byte at = Byte(charQueueStart + charQueueCount++);
  charQueue[at] = c;
  // Tags the character with the latest key's serial, which the eat functions later compare to tell
  // whether key and character belong together.
  char_keys_[at] = keys_queued_;
}

void KeyboardClass::nextChar() {
  // The late flag is cleared here, so an eat has to set it after this call, not before.
  char_late_ = false;
  if (charQueueCount) cur_char_key_ = char_keys_[charQueueStart];
  curChar = TakeNext(charQueue, charQueueStart, charQueueCount);
}

void KeyboardClass::nextKey() {
  key_late_ = false;
  if (!vkQueueCount) {
    curVK = 0;
    return;
  }
  cur_key_serial_ = key_serials_[vkQueueStart];
  curVK = TakeNext(vkQueue, vkQueueStart, vkQueueCount);
}

void KeyboardClass::keepLateEntries() {
  if (key_late_ && curVK && vkQueueCount < 255) {
    // Stepping a byte back from 0 gives 255, so the entry lands in front of the waiting ones. Its
    // serial returns with it, which keeps the pairing with its character.
    vkQueue[--vkQueueStart] = Byte(curVK);
    key_serials_[vkQueueStart] = cur_key_serial_;
    vkQueueCount++;
  }
  if (char_late_ && curChar && charQueueCount < 255) {
    charQueue[--charQueueStart] = curChar;
    char_keys_[charQueueStart] = cur_char_key_;
    charQueueCount++;
  }
  key_late_ = char_late_ = false;
}

void KeyboardClass::eat(Int key) {
  if (key < 0 || key >= 256) return;
  if (!EditorBuild()) {
    // Clears the on bit too, but the next update sets it again from the device while the key is
    // still down, this time without a pushed bit.
    keyState[key] &= 0xF0;
    curChar = 0;
    curVK = 0;
    return;
  }
  keyState[key] &= 0xC1;
  if (curVK && key == curVK) {
    // The key's own character goes with it; a character another key typed stays current (and,
    // taken by nothing, is the next frame's too).
    const Bool own = curChar && cur_char_key_ == cur_key_serial_;
    // nextKey replaces cur_key_serial_, so own had to be worked out first. Example: End has serial
    // 5, the digit key 6 and its character 6. Eating End makes the digit key current and leaves
    // the digit; eating that key then takes both.
    nextKey();
    key_late_ = curVK != 0;
    if (own) nextChar();
    char_late_ = curChar != 0;
  } else {
    // Eating a key that is not the frame's virtual key still drops the current key and character,
    // but waiting ring entries stay.
    curChar = 0;
    curVK = 0;
  }
}

void KeyboardClass::eat(Char c) {
  if (!c || c != curChar) return;
  // The key that typed the character is done with it; a key that typed none stays.
  if (curVK && cur_char_key_ == cur_key_serial_) {
    nextKey();
    key_late_ = curVK != 0;
  }
  nextChar();
  char_late_ = curChar != 0;
}

void KeyboardClass::eat(Char8 c) { eat(Char8To16(c)); }

void KeyboardClass::eatAll() {
  // The editor's keys stay on, while the tutorial loses the on bits as well. The rings are
  // untouched, so queued typing arrives in later frames.
  Byte mask = EditorBuild() ? 0xC1 : 0xF0;
  for (Byte &s : keyState) s &= mask;
  curChar = 0;
  curVK = 0;
}

void KeyboardClass::eatShortcut(const KeyShortcut &shortcut) {
  if (!shortcut.key) return;
  // A kind of -1 matches no case and eats nothing.
  switch (shortcut.kindOf()) {
    case KEY_SHORTCUT_CHAR:
      if (EditorBuild()) eat(shortcut.key);
      else eatAll();
      break;
    case KEY_SHORTCUT_VK: eatAll(); break;
    case KEY_SHORTCUT_KEY: eat(Int(shortcut.key)); break;
  }
}

Str KeyboardClass::keyName(Byte key) const {
  if (!EditorBuild() && ProcessServices.used().language() == LANG_POLISH) {
    if (key == 57) return u"Spacja";
    if (key == 41) return u"Tylda";
  }
  return keyNames[key] ? Str(keyNames[key]) : Str();
}

Str KeyboardClass::vkName(Byte vk) const {
  if (vk == 32 && ProcessServices.used().language() == LANG_POLISH) return u"Spacja";
  return vkNames[vk] ? Str(vkNames[vk]) : Str();
}

void KeyboardClass::setLayout(Int new_layout) {
  if (EditorBuild()) return;  // one table of virtual keys
  if (new_layout > 2) new_layout = 2;
  if (new_layout < 0) new_layout = 0;
  // Reloading is skipped for the layout already loaded, so create can call this again at no cost.
  if (new_layout == layout) return;
  layout = new_layout;
  LoadKeyLayout(layout, keyNames, keyChars);
}

Bool KeyboardClass::textInputWanted() const { return (FocusTakesText && FocusTakesText()) || textInput; }

Bool KeyboardClass::screenRect(Rect &) const { return false; }

void KeyboardClass::imeAssociate(Bool on) {
  // Acts on changes alone, because the readers compare the wanted state with this flag in every
  // update.
  if (on == imeAssociated) return;
  imeAssociated = on;
  imeOpen(on);
}

Bool KeyboardClass::imeAvailable() const { return ProcessServices.used().window() != nullptr; }

void KeyboardClass::imeOpen(Bool on) {
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

Bool KeyboardClass::imeIsOpen() const { return SDL_IsTextInputActive(); }
}  // namespace XN
