#pragma once
// The key and mouse rows of the main window's event translator: key down and up, typed text,
// the input method's composition, keymap changes, mouse buttons, wheel, motion, the cursor
// entering and leaving the window, the window moving (the clip follows), and fingers down, moving
// and up (Touch.h). Events of other
// windows than the main one count the same (the application has one). Mouse events SDL makes
// from touches are ignored. Main thread only.
union SDL_Event;

namespace XN {
// Handles the event when it is one of these rows; other events pass untouched.
void InputEvent(const SDL_Event &event);
}  // namespace XN
