#include "application/SdlStart.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <initializer_list>

namespace XN {
namespace {
Bool WindowSystem() {
  for (CChar8 *name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (CChar8 *value = std::getenv(name); value && value[0]) return true;
  return false;
}
}  // namespace

Bool SdlStart() {
  if (!WindowSystem()) {
    // A hint of normal priority yields to the variable of the same name.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // held only by the stay-awake mode
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Full screen gives way on deactivation by the application's own rule, not SDL's.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
}

void SdlStop() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER); }
}  // namespace XN
