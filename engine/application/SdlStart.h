#pragma once
// Starts SDL's video, events and timer subsystems for the main window. Without a window system
// (neither DISPLAY nor WAYLAND_DISPLAY set, as in CI) SDL is pointed at its offscreen video and
// dummy audio drivers, unless SDL_VIDEODRIVER or SDL_AUDIODRIVER choose otherwise. SDL keeps
// no signal handlers (Ctrl+C ends the program as it would without SDL), leaves the screen
// saver on (Application::stayAwake holds it), and closing the window sends only the window's
// close request. False when SDL cannot start: the window's creation then stops the program.
// Main thread only.
#include "base/Types.h"

namespace XN {
Bool SdlStart();
// Stops what SdlStart started.
void SdlStop();
}  // namespace XN
