#include "application/MainWindow.h"

#include <SDL2/SDL.h>

#include "application/Application.h"
#include "application/ErrorExit.h"
#include "application/Language.h"
#include "base/Variant.h"
#include "graphics/Display.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
constexpr Int DefaultWidth = 800, DefaultHeight = 600;

// The event type of the modal-loop timer's ticks, registered on first use.
Uint32 ModalTickEvent() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

// Runs on SDL's timer thread: queues a tick for the main thread.
Uint32 ModalTick(Uint32 interval, void *) {
  SDL_Event event = {};
  event.type = ModalTickEvent();
  SDL_PushEvent(&event);
  return interval;
}

void Focus(Bool on) {
  if (EditorBuild()) App.wanted_activation = on;
  else App.setActive(on);
}
}  // namespace

void Application::windowCreate() {
  UInt flags = flagged(APP_HIDDEN) ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (flagged(APP_NO_TITLE_BAR)) flags |= SDL_WINDOW_BORDERLESS;
  if (flagged(APP_RESIZABLE)) flags |= SDL_WINDOW_RESIZABLE;
  Int w = D.resW > 0 ? D.resW : DefaultWidth, h = D.resH > 0 ? D.resH : DefaultHeight;
  Str8 text = UTF8(title);
  window = SDL_CreateWindow(text ? text : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) ErrorExit(LanguageText(u"Can't create window", LANG_POLISH, u"Nie można utworzyć okienka"));
  windowed_size = {w, h};
  SDL_GetWindowPosition(window, &window_pos.x, &window_pos.y);
  // A visible window has the focus at once: drivers without a window system send no focus
  // event, and where one comes, it changes nothing.
  if (!(flags & SDL_WINDOW_HIDDEN)) setActive(true);
}

void Application::windowDel() {
  if (!window) return;
  SDL_DestroyWindow(window);
  window = nullptr;
}

void PumpMessages() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) WindowEvent(event);
}

void WaitMessage() { SDL_WaitEventTimeout(nullptr, 100); }

void WindowEvent(const SDL_Event &event) {
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        if (!App.flagged(APP_NO_CLOSE)) App.close();
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: Focus(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: Focus(false); break;
    }
  } else if (event.type == ModalTickEvent()) {
    if (App.timer_id && App.inModalLoop()) App.update();
  }
}

int StartModalTimer(int period_ms) {
  ModalTickEvent();  // registered on the main thread
  return SDL_AddTimer(Uint32(period_ms), ModalTick, nullptr);
}

void StopModalTimer(int id) {
  if (id) SDL_RemoveTimer(id);
}
}  // namespace XN
