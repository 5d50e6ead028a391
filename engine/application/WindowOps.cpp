// The window operations over SDL and the channel between instances.
#include <SDL2/SDL.h>
#include <unistd.h>

#include "application/Application.h"
#include "application/Channel.h"
#include "application/SysWindow.h"
#include "string/Str8.h"
#include "string/Utf8.h"

namespace XN {
namespace {
// The frame around the client area: left, top (negative) and right, bottom extents.
RectI Borders(SDL_Window *window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  // When SDL cannot tell the borders, the empty rectangle makes outer and client sizes equal for
  // the callers.
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return {};
  // Left and top are negated, so adding this rectangle to the client area gives the outer one:
  // borders of 8 and 31 become min (-8, -31).
  return {{-left, -top}, {right, bottom}};
}

// Posts the same event as the window's own close button, so CloseRequest still applies
// APP_NO_CLOSE. SDL copies the event into its queue, so a local one is enough.
void PushClose(SDL_Window *window) {
  SDL_Event event = {};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&event);
}
}  // namespace

SysWindow OwnWindow() { return {App.window, 0}; }

SysWindow ProcessWindow(UInt pid) {
  if (!pid) return {};
  // This process is recognised before the channel is asked, so its answer does not depend on
  // listening; it is a null window while App.window is null.
  if (pid == UInt(getpid())) return OwnWindow();
  return ChannelListening(pid) ? SysWindow{nullptr, pid} : SysWindow{};
}

UInt WindowProcess(SysWindow window) {
  if (window.sdl) return UInt(getpid());
  return window.process;
}

UInt WindowThreadID(SysWindow window) {
  // An SDL window other than the main one has no recorded creator and gives 0.
  if (window.sdl) return window.sdl == App.window ? App.window_thread : 0;
  return window.process && ChannelListening(window.process) ? window.process : 0;
}

Bool Application::windowActivate(SysWindow window) {
  // True means here that the request was sent; the other instance raises its window when it
  // handles the channel event.
  if (window.process) return ChannelSend(window.process, CHANNEL_RAISE, nullptr, 0);
  if (!window.sdl) return false;
  // Restored before it is raised, so that a minimised window is back on screen when it comes to
  // the front.
  if (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window.sdl);
  SDL_RaiseWindow(window.sdl);
  return true;
}

void Application::windowAlpha(Byte alpha, SysWindow window) {
  // Maps 0 to 255 onto SDL's 0 to 1: alpha 51 gives 0.2.
  if (window.sdl) SDL_SetWindowOpacity(window.sdl, Flt(alpha) / 255);
}

void WindowClose(SysWindow window) {
  if (window.process) ChannelSend(window.process, CHANNEL_CLOSE, nullptr, 0);
  else if (window.sdl) PushClose(window.sdl);  // handled by the window's events, like its own close
}

void WindowFlash(SysWindow window) {
  if (window.sdl) SDL_FlashWindow(window.sdl, SDL_FLASH_BRIEFLY);
}
void WindowHide(SysWindow window) {
  if (window.sdl) SDL_HideWindow(window.sdl);
}
void WindowShow(SysWindow window) {
  if (window.sdl) SDL_ShowWindow(window.sdl);
}

void WindowMinimize(Bool force, SysWindow window) {
  if (window.sdl && (force || App.flagged(APP_MINIMIZABLE))) SDL_MinimizeWindow(window.sdl);
}
void WindowMaximize(Bool force, SysWindow window) {
  if (window.sdl && (force || App.flagged(APP_MAXIMIZABLE))) SDL_MaximizeWindow(window.sdl);
}
// The force argument has no effect, since restoring is not tied to an application flag.
void WindowReset(Bool, SysWindow window) {
  if (window.sdl) SDL_RestoreWindow(window.sdl);
}
void WindowToggle(Bool force, SysWindow window) {
  // Only the maximising half can be refused: without force, a maximised window is restored even
  // when APP_MAXIMIZABLE is not set.
  if (WindowMaximized(window)) WindowReset(force, window);
  else WindowMaximize(force, window);
}
Bool WindowMinimized(SysWindow window) { return window.sdl && (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_MINIMIZED); }
Bool WindowMaximized(SysWindow window) { return window.sdl && (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_MAXIMIZED); }

void WindowMove(Int dx, Int dy, SysWindow window) {
  if (!window.sdl || (!dx && !dy)) return;
  int x, y;
  SDL_GetWindowPosition(window.sdl, &x, &y);
  // Both calls use the client area's position, so a relative move needs no correction for the
  // frame.
  SDL_SetWindowPosition(window.sdl, x + dx, y + dy);
}

// SDL places the client area; the frame hangs around it.
void WindowPos(Int x, Int y, SysWindow window) {
  if (!window.sdl) return;
  RectI frame = Borders(window.sdl);
  // The extents in min are negative or 0, so subtracting them moves the client area inwards: x 100
  // with a left border of 8 puts it at 108.
  SDL_SetWindowPosition(window.sdl, x - frame.min.x, y - frame.min.y);
}

void WindowSize(Int w, Int h, Bool client, SysWindow window) {
  if (!window.sdl) return;
  if (!client) {
    RectI frame = Borders(window.sdl);
    // An outer width of 800 with borders of 8 on both sides leaves a client width of 784.
    w -= frame.max.x - frame.min.x;
    h -= frame.max.y - frame.min.y;
  }
  // A requested size smaller than the frame can come out as 0 or negative here; SDL needs at least
  // 1 in each axis.
  SDL_SetWindowSize(window.sdl, w > 1 ? w : 1, h > 1 ? h : 1);
}

RectI WindowRect(Bool client, SysWindow window) {
  if (!window.sdl) return {};
  int x, y, w, h;
  SDL_GetWindowPosition(window.sdl, &x, &y);
  SDL_GetWindowSize(window.sdl, &w, &h);
  RectI rect{{x, y}, {x + w, y + h}};
  if (!client) {
    RectI frame = Borders(window.sdl);
    // Widens the client area by the frame on each side: a client from 108 to 908 with borders of 8
    // becomes 100 to 916.
    rect.min = {rect.min.x + frame.min.x, rect.min.y + frame.min.y};
    rect.max = {rect.max.x + frame.max.x, rect.max.y + frame.max.y};
  }
  return rect;
}

Str WindowGetText(SysWindow window) { return window.sdl ? FromUTF8(SDL_GetWindowTitle(window.sdl)) : Str(); }

void WindowSetText(const Str &text, SysWindow window) {
  if (!window.sdl) return;
  Str8 utf8 = UTF8(text);
  // An empty text is replaced by a literal, so SDL gets a valid string in that case too. The local
  // utf8 keeps the bytes alive during the call.
  SDL_SetWindowTitle(window.sdl, utf8.length() ? static_cast<CChar8 *>(utf8) : "");
}

SysWindow WindowParent(SysWindow) { return {}; }
SysWindow WindowParentTop(SysWindow window) { return window; }

SysWindow WindowMouse() {
  SDL_Window *focus = SDL_GetMouseFocus();
  return focus && focus == App.window ? OwnWindow() : SysWindow{};
}

Bool WindowSendData(CPtr data, Int size, SysWindow window) {
  // An empty block may come with null data; null data with a size above 0 is refused.
  if (size < 0 || (size && !data)) return false;
  if (window.process) return ChannelSend(window.process, CHANNEL_DATA, data, size);
  if (!window.sdl) return false;
  // The callback runs before this returns, on the caller's own data, and is given the own window
  // as the sender. The result is true even when no callback is set.
  if (App.receive_data) App.receive_data(data, size, window);
  return true;
}
}  // namespace XN
