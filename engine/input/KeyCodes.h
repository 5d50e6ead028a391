#pragma once
// Key numbering over SDL: the DirectInput key code (the tutorial's key numbers, by physical
// position) of an SDL scancode, and the Windows virtual-key code (the editor's key numbers and
// the queue of both programs) of an SDL key: letters and digits from the layout's key symbol,
// everything else from the scancode, the keypad's digits only with NumLock on. 0 means none.
// Constant tables; any thread.
#include "base/Types.h"

namespace XN {
// The keyboard's key numbers (Keyboard.b, bp and the like): DirectInput key codes, named by the
// key's place on a US keyboard (KEY_Y is the key that types z on a QWERTZ layout).
enum KEY_CODE : Byte {
  KEY_ESCAPE = 1, KEY_1 = 2, KEY_2 = 3, KEY_3 = 4, KEY_4 = 5, KEY_5 = 6, KEY_6 = 7, KEY_7 = 8, KEY_8 = 9,
  KEY_9 = 10, KEY_0 = 11, KEY_MINUS = 12, KEY_EQUALS = 13, KEY_BACKSPACE = 14, KEY_TAB = 15, KEY_Q = 16,
  KEY_W = 17, KEY_E = 18, KEY_R = 19, KEY_T = 20, KEY_Y = 21, KEY_U = 22, KEY_I = 23, KEY_O = 24, KEY_P = 25,
  KEY_LEFT_BRACKET = 26, KEY_RIGHT_BRACKET = 27, KEY_ENTER = 28, KEY_LEFT_CONTROL = 29, KEY_A = 30,
  KEY_S = 31, KEY_D = 32, KEY_F = 33, KEY_G = 34, KEY_H = 35, KEY_J = 36, KEY_K = 37, KEY_L = 38,
  KEY_SEMICOLON = 39, KEY_APOSTROPHE = 40, KEY_GRAVE = 41, KEY_LEFT_SHIFT = 42, KEY_BACKSLASH = 43,
  KEY_Z = 44, KEY_X = 45, KEY_C = 46, KEY_V = 47, KEY_B = 48, KEY_N = 49, KEY_M = 50, KEY_COMMA = 51,
  KEY_PERIOD = 52, KEY_SLASH = 53, KEY_RIGHT_SHIFT = 54, KEY_PAD_MULTIPLY = 55, KEY_LEFT_ALT = 56,
  KEY_SPACE = 57, KEY_CAPS_LOCK = 58, KEY_F1 = 59, KEY_F2 = 60, KEY_F3 = 61, KEY_F4 = 62, KEY_F5 = 63,
  KEY_F6 = 64, KEY_F7 = 65, KEY_F8 = 66, KEY_F9 = 67, KEY_F10 = 68, KEY_NUM_LOCK = 69, KEY_SCROLL_LOCK = 70,
  KEY_PAD_7 = 71, KEY_PAD_8 = 72, KEY_PAD_9 = 73, KEY_PAD_MINUS = 74, KEY_PAD_4 = 75, KEY_PAD_5 = 76,
  KEY_PAD_6 = 77, KEY_PAD_PLUS = 78, KEY_PAD_1 = 79, KEY_PAD_2 = 80, KEY_PAD_3 = 81, KEY_PAD_0 = 82,
  KEY_PAD_PERIOD = 83, KEY_EXTRA_BACKSLASH = 86, KEY_F11 = 87, KEY_F12 = 88, KEY_MEDIA_PREVIOUS = 144,
  KEY_MEDIA_NEXT = 153, KEY_PAD_ENTER = 156, KEY_RIGHT_CONTROL = 157, KEY_MUTE = 160, KEY_MEDIA_PLAY = 162,
  KEY_MEDIA_STOP = 164, KEY_VOLUME_DOWN = 174, KEY_VOLUME_UP = 176, KEY_PAD_DIVIDE = 181,
  KEY_PRINT_SCREEN = 183, KEY_RIGHT_ALT = 184, KEY_PAUSE = 197, KEY_HOME = 199, KEY_UP = 200,
  KEY_PAGE_UP = 201, KEY_LEFT = 203, KEY_RIGHT = 205, KEY_END = 207, KEY_DOWN = 208, KEY_PAGE_DOWN = 209,
  KEY_INSERT = 210, KEY_DELETE = 211, KEY_LEFT_SYSTEM = 219, KEY_RIGHT_SYSTEM = 220, KEY_MENU = 221,
  KEY_BROWSER_SEARCH = 229, KEY_BROWSER_FORWARD = 233, KEY_BROWSER_BACK = 234,
};

Byte DikFromScancode(Int scancode);
Byte VirtualKeyOf(Int scancode, Int sym, Bool num_lock);
// The physical layout the system's keymap has: 1 QWERTZ (the key at Y types z), 2 AZERTY (the
// key at Q types a), else 0 QWERTY. Needs SDL's video started.
Int KeymapLayout();
// The physical layout a keyboard language (Windows primary id) usually has: 1 for German,
// Hungarian, Croatian, Slovenian and Luxembourgish, 2 for French, else 0.
Int LanguageLayout(Int language);
}  // namespace XN
