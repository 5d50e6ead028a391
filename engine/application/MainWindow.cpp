// The main window: creation from the application's flags and the display's needs, the icon,
// deletion, and the event pump.
#include "application/MainWindow.h"

#include <SDL2/SDL.h>

#include "application/Application.h"
#include "application/Channel.h"
#include "services/ErrorExit.h"
#include "application/LauncherEntry.h"
#include "services/Language.h"
#include "services/Log.h"
#include "application/PowerWatch.h"
#include "application/WindowLayout.h"
#include "graphics/Display.h"
#include "thread/ThreadId.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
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

void DropEvents(Bool accept) {
  for (Uint32 type : {SDL_DROPBEGIN, SDL_DROPFILE, SDL_DROPCOMPLETE}) SDL_EventState(type, accept ? SDL_ENABLE : SDL_DISABLE);
}
}  // namespace

bool IsModalTick(const SDL_Event &event) { return event.type == ModalTickEvent(); }

void Application::windowCreate() {
  LogStep("Application.windowCreate");
  WindowLayoutInput in;
  VecI2 max_normal, max_maximized;
  monitorRects(in.full, in.work, max_normal, max_maximized);
  in.windowed_frame = windowed_frame;
  in.maximized_frame = maximized_frame;
  in.max_normal = max_normal;
  in.max_maximized = max_maximized;
  in.requested = {D.resW, D.resH};
  in.full_screen = D.fullScreen;
  in.hidden = flagged(APP_HIDDEN);
  in.place_x = x;
  in.place_y = y;
  WindowLayout layout = ComputeWindowLayout(in);
  D.resW = layout.resolution.x;
  D.resH = layout.resolution.y;
  windowed_size = layout.windowed_size;
  window_pos = layout.position;

  UInt flags = D.prepareWindow();
  if (flagged(APP_NO_TITLE_BAR)) flags |= SDL_WINDOW_BORDERLESS;
  if (flagged(APP_RESIZABLE)) flags |= SDL_WINDOW_RESIZABLE;
  if (flagged(APP_HIDDEN)) flags |= SDL_WINDOW_HIDDEN;
  VecI2 pos, size = layout.create_size;
  if (layout.full_screen) {
    D.fullScreen = true;
    Bool desktop = layout.resolution.x == size.x && layout.resolution.y == size.y;
    flags |= desktop ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_FULLSCREEN;
    if (!desktop) size = layout.resolution;
    pos = in.full.min;
  } else {
    if (layout.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    // SDL places and sizes the client area; the frame hangs around it.
    RectI frame = layout.maximized ? maximized_frame : windowed_frame;
    pos = {layout.position.x - frame.min.x, layout.position.y - frame.min.y};
    if (!layout.maximized) size = layout.windowed_size;
  }
  DropEvents(drop != nullptr);
  Str8 text = UTF8(title);
  window = SDL_CreateWindow(text.length() ? static_cast<CChar8 *>(text) : "", pos.x, pos.y, size.x, size.y, flags);
  if (!window) ErrorExit(LanguageText(u"Can't create window", LANG_POLISH, u"Nie można utworzyć okienka"));
  window_thread = GetThreadId();
  int top, left, bottom, right;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0)
    windowed_frame = maximized_frame = {{-left, -top}, {right, bottom}};
  if (icon_) SDL_SetWindowIcon(window, icon_);
  ChannelStart();
  // A visible window has the focus at once: drivers without a window system send no focus
  // event, and where one comes, it changes nothing.
  if (!(flags & SDL_WINDOW_HIDDEN)) setActive(true);
}

void Application::windowDel() {
  ChannelStop();
  LauncherEntryEnd();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  window_thread = 0;
  if (icon_) SDL_FreeSurface(icon_);
  icon_ = nullptr;
}

void Application::icon(SDL_Surface *surface) {
  if (window && surface) SDL_SetWindowIcon(window, surface);  // SDL copies it
  if (icon_) SDL_FreeSurface(icon_);
  icon_ = surface;
}

void PumpMessages() {
  ChannelPoll();
  PowerPoll();
  SDL_Event event;
  while (SDL_PollEvent(&event)) WindowEvent(event);
}

void WaitMessage() { SDL_WaitEventTimeout(nullptr, 100); }

int StartModalTimer(int period_ms) {
  ModalTickEvent();  // registered on the main thread
  return SDL_AddTimer(Uint32(period_ms), ModalTick, nullptr);
}

void StopModalTimer(int id) {
  if (id) SDL_RemoveTimer(id);
}
}  // namespace XN
