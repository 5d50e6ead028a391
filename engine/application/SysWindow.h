#pragma once
// The window operations: a top-level window is the application's own main window (an SDL
// window) or the main window of another running instance of an engine program, known by its
// process and reached only through the channel between instances (Channel.h), which carries a
// raise, a close request and data blocks; every other operation on another instance's window
// does nothing (false, an empty text, a zero rectangle). A null window is neither.
//
// Positions and rectangles are desktop pixels; the window rectangle includes the frame the
// window system draws around the client area (SDL reports it where the window system tells;
// elsewhere the frame counts as empty). The forms without force apply the rules the main
// window's event handling applies to requests from its own menu: minimise only with
// APP_MINIMIZABLE, maximise only with APP_MAXIMIZABLE, close unless APP_NO_CLOSE. Minimise and
// maximise boxes cannot be switched apart on SDL's windows: the flags only gate these requests.
// Main thread only.
#include "geometry/Rect.h"
#include "string/Str.h"

struct SDL_Window;

namespace XN {
struct SysWindow {
  SDL_Window *sdl = nullptr;  // the own main window
  UInt process = 0;           // another instance's process (sdl null)

  explicit operator bool() const { return sdl || process; }
  Bool operator==(const SysWindow &other) const { return sdl == other.sdl && process == other.process; }
};

// The application's main window (null before it is created and after it is deleted).
SysWindow OwnWindow();

// The window of the process: the own window for this process, another instance's when that
// process listens on the channel; null otherwise (also for 0).
SysWindow ProcessWindow(UInt pid);
// The process of the window; 0 for a null window.
UInt WindowProcess(SysWindow window);
// The thread that created the window (the operating system's thread id, as GetThreadId): the
// creator of the own window; for another instance's window, that process's main thread, where
// the engine makes its window (its id is the process id), while the process listens on the
// channel. 0 for a null window and for another instance that no longer listens.
UInt WindowThreadID(SysWindow window);

void WindowClose(SysWindow window);  // a close request, handled like the window's own close
void WindowFlash(SysWindow window);  // draws attention to the window briefly
void WindowHide(SysWindow window);
void WindowShow(SysWindow window);
void WindowMinimize(Bool force, SysWindow window);
void WindowMaximize(Bool force, SysWindow window);
void WindowReset(Bool force, SysWindow window);   // restores a minimised or maximised window
void WindowToggle(Bool force, SysWindow window);  // maximised: restored; else maximised
Bool WindowMinimized(SysWindow window);
Bool WindowMaximized(SysWindow window);
// Moves the window by (dx, dy) keeping its size; nothing when both are 0.
void WindowMove(Int dx, Int dy, SysWindow window);
// Moves the window's top-left corner (with its frame) to (x, y).
void WindowPos(Int x, Int y, SysWindow window);
// Keeps the top-left corner; the window rectangle (client false) or the client area becomes
// w x h.
void WindowSize(Int w, Int h, Bool client, SysWindow window);
// The client area or the whole window in desktop pixels (max one past the end); zero when
// unknown.
RectI WindowRect(Bool client, SysWindow window);
Str WindowGetText(SysWindow window);
void WindowSetText(const Str &text, SysWindow window);
// Main windows have no parent: null, and the window itself as the top of its parents.
SysWindow WindowParent(SysWindow window);
SysWindow WindowParentTop(SysWindow window);
// The own window when the cursor is over it, else null.
SysWindow WindowMouse();
// Hands a block of size bytes to the window's receive-data callback: the own window's at once,
// another instance's through the channel (waits until the block is delivered to its socket).
// Nothing for a null window or a negative size; false when nothing was delivered.
Bool WindowSendData(CPtr data, Int size, SysWindow window);

// Taskbar progress: on the program's launcher in the desktop's dock or task manager
// (LauncherEntry.h); the own window only.
void WindowProgress(Flt progress, SysWindow window);
void WindowProgressError(Flt progress, SysWindow window);
void WindowProgressPaused(Flt progress, SysWindow window);
void WindowProgressNone(SysWindow window);
void WindowProgressIndeterminate(SysWindow window);
// The value a progress shows, of 1024: clamped to [0, 1], then scaled and rounded half away
// from zero (1.0 is full).
Int TaskbarProgressValue(Flt progress);
}  // namespace XN
