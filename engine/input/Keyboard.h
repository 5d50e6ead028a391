#pragma once
// Keyboard: the engine's keyboard as a per-frame state. One global object, Keyboard (Kb is the
// same object), created, updated, cleared and acquired by InputDevices.
//
// Keys are numbered by DirectInput key codes (physical positions) in the tutorial and by
// Windows virtual-key codes in the editor (EditorBuild). Each key has a state byte: 0x01 on,
// 0x02 pushed this frame, 0x04 released, 0x08 double-clicked (a second push within 0.25 s),
// 0x20 repeated (the editor: a system key repeat). The typed characters (32 and above) and the
// virtual keys of key-down events come out of two rings of 255 entries, one of each per frame
// (curChar, curVK); a full ring drops new entries. In the editor an eat makes the next key and
// character current in the same frame; a character belongs to the key queued last before it
// (the key that typed it), and eating a key takes along only its own character, eating a
// character only its own key (eating End does not lose the next key's digit); a key or
// character an eat made or left current that nothing takes in that frame is the next frame's,
// so a burst of typing is never lost.
//
// The "device" is what the main window's events told: the key events queued since the last
// update (at most 256, more are dropped) are its buffered events and the keys held down by
// them its immediate state. Nothing reads SDL's own keyboard state, so events pushed onto SDL's
// queue drive the keyboard exactly as typing does. The main window's event translator
// (InputEvents.h) feeds both and the character, composition and layout rows.
//
// The system keys: while the keyboard is exclusive (flag 0x400) and held, which it is while the
// application is active, the main window grabs the keyboard (SDL's keyboard grab, an active
// grab on X11), so the Super (Windows) key and the window manager's own shortcuts with it reach
// the program instead of the desktop. The grab ends with the activation, with setExclusive
// (false) and with del.
//
// Input-method candidate lists stay empty (SDL2 reports none); imeAssociate and imeOpen start
// and stop SDL's text input. Main thread only.
#include "base/Types.h"
#include "memory/Memc.h"
#include "string/Str.h"

namespace XN {
struct KeyShortcut;
struct Rect;

// State bits of keys, mouse buttons and joypad buttons.
enum BUTTON_STATE : Byte {
  BS_ON = 0x01,
  BS_PUSHED = 0x02,
  BS_RELEASED = 0x04,
  BS_DOUBLE = 0x08,
  BS_TAPPED = 0x10,
  BS_REPEATED = 0x20,
};

class KeyboardClass {
 public:
  Bool ctrl = false, shift = false, shiftSelect = false, alt = false, win = false;
  Bool cursorHidden = false;  // the blink phase of text cursors
  Bool textInput = false;     // text input was requested in this frame
  Bool textFocus = false;     // a text box or line got the focus (the GUI sets it)
  Bool imeAssociated = true;  // SDL's text input runs
  Bool imeCandidatesClosed = false;
  Bool exclusive = false;  // the keyboard reads only in the foreground (flag 0x400)
  Char curChar = 0;        // the character of this frame, 0 none
  Char charQueue[256] = {};
  Char keyChars[256] = {};    // the character each key types, 0 none
  Byte layoutLanguage = 0;    // the keyboard layout's language (low byte of the Windows id)
  Byte vkQueue[256] = {};
  Byte keyState[256] = {};
  Byte charQueueStart = 0, charQueueCount = 0, vkQueueStart = 0, vkQueueCount = 0;
  Int lastPushed = -1;  // the key pushed last while it stays on
  Int doubleKey = -1;   // the key whose next push may be a double click
  Int imeCursor = 0;
  Flt blinkTime = 0, blinkPeriod = 0.2f;
  Dbl doubleTime = 0;
  Int curVK = 0;  // the virtual key of this frame, 0 none
  Int layout = 255;  // the loaded tables: 0 QWERTY, 1 QWERTZ, 2 AZERTY
  Int imeClauseStart = -1, imeClauseEnd = -1;
  Str imeComposition;
  Memc<Str> imeCandidates, imeCandidatesOld;
  Memc<Byte> forcedKeys;  // keys held on whatever the device says
  CChar *keyNames[256] = {};
  CChar *vkNames[256] = {};

  // Reads the keyboard layout's language from the locale and loads the tables.
  KeyboardClass();
  KeyboardClass(const KeyboardClass &) = delete;
  KeyboardClass &operator=(const KeyboardClass &) = delete;

  // Starts the device (the tutorial's layout follows the system's keymap from here on).
  void create();
  void del();
  Bool created() const { return device_; }
  // Takes the device while on; the editor releases every key that is on when off.
  void acquire(Bool on);
  // The tutorial: the foreground-only level; keys held now stay on until their key-up event.
  void setExclusive(Bool on);
  void update();
  void clear();
  void push(Byte key);
  void release(Byte key);
  void queueKey(Int vk);
  void queueChar(Char c);
  void nextChar();
  void nextKey();
  // Eats a key (codes of 256 or more and negative ones eat nothing).
  void eat(Int key);
  // The editor: eats the character when it is the frame's.
  void eat(Char c);
  void eat(Char8 c);
  void eatAll();
  void eatShortcut(const KeyShortcut &shortcut);

  Byte state(Int key) const { return key >= 0 && key < 256 ? keyState[key] : 0; }
  Bool b(Int key) const { return state(key) & BS_ON; }
  Bool bp(Int key) const { return state(key) & BS_PUSHED; }
  Bool br(Int key) const { return state(key) & BS_RELEASED; }
  Bool bd(Int key) const { return state(key) & BS_DOUBLE; }

  Char keyChar(Byte key) const { return keyChars[key]; }
  // The key's name ("Spacja" and "Tylda" for space and tilde while the application's language
  // is Polish, tutorial only); empty for keys without one.
  Str keyName(Byte key) const;
  Str vkName(Byte vk) const;
  // Loads the tables of layout 0..2 (larger values are 2); the editor has one table only.
  void setLayout(Int layout);

  void requestTextInput() { textInput = true; }
  // The focused GUI object takes text (the GUI's query), or text input was requested.
  Bool textInputWanted() const;
  void setTextFocus(Bool on) { textFocus = on; }
  // No on-screen keyboard here: false, rect unchanged.
  Bool screenRect(Rect &rect) const;

  void imeAssociate(Bool on);
  Bool imeAvailable() const;
  void imeOpen(Bool on);
  Bool imeIsOpen() const;

  // The device's side, for the event translator: a key of the device (its code in the
  // tutorial's numbering) went down or up. Events beyond 256 in one frame are dropped from the
  // buffer; the immediate state still follows them.
  void deviceKey(Byte key, Bool down);
  // Whether the device holds the key down (the immediate state).
  Bool deviceDown(Byte key) const { return device_down_[key]; }

  // The GUI's answer whether the focused object takes text; none until the GUI installs it.
  using TextFocusQuery = Bool (*)();
  static TextFocusQuery TextFocusSet(TextFocusQuery query);

  struct KeyNumbers {
    Byte rctrl, lctrl, rshift, lshift, ralt, lalt, rwin, lwin, f4, enter;
  };

 private:
  // The device's events and state into the key states; false: no device (nothing to update).
  Bool readTutorial();
  void readEditor();
  void blink();
  // The main window's keyboard grab on or off (nothing without the window).
  void grabSystemKeys(Bool on);
  void systemKeys(const KeyNumbers &keys);

  Bool device_ = false, acquired_ = false;
  Bool device_down_[256] = {};
  Byte events_[256][2] = {};  // buffered (key, down) pairs
  Int event_count_ = 0;
  // Every queued key has a serial number (counting from 1); every queued character the serial of
  // the key queued last before it, the key that typed it (keys' and characters' events come in
  // that order).
  UInt key_serials_[256] = {}, char_keys_[256] = {};
  UInt keys_queued_ = 0, cur_key_serial_ = 0, cur_char_key_ = 0;
  // The frame's key (character) was made current by an eat, after the frame's consumers began.
  Bool key_late_ = false, char_late_ = false;

  // The editor at the end of a frame: a key or character an eat made current that nothing took
  // goes back to the front of its ring, to be the next frame's.
  void keepLateEntries();
};
extern KeyboardClass Keyboard;
inline KeyboardClass &Kb = Keyboard;
}  // namespace XN
