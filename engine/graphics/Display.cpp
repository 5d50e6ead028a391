#include "graphics/Display.h"

#include <SDL2/SDL_video.h>

#include "application/Application.h"
#include "graphics/DisplayModeError.h"

namespace XN {
Display D;

void ThreadEndGpuUse() {}

Bool DisplayDriver::create(Display &d) {
  d.windowW = d.windowH = 0;
  if (App.window) SDL_GetWindowSizeInPixels(App.window, &d.windowW, &d.windowH);
  d.ready = true;
  return true;
}

void DisplayDriver::del(Display &d) { d.ready = false; }

Int DisplayDriver::mode(Display &d, Int w, Int h, Int full) {
  if (w > 0) d.windowW = w;
  if (h > 0) d.windowH = h;
  if (full >= 0) d.fullScreen = full != 0;
  return RESET_OK;
}

Bool Display::create() { return created_ = driver_.used().create(*this); }

void Display::del() {
  if (!created_) return;
  driver_.used().del(*this);
  created_ = false;
  ready = false;
}

void Display::mode(Int w, Int h, Int full) {
  if (Int result = driver_.used().mode(*this, w, h, full)) DisplayModeError(result, result);
}
}  // namespace XN
