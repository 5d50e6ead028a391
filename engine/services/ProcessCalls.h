#pragma once
// What the process-wide services and the layers below the application ask of the program: its
// settings and callbacks, its console and error box, the display and the sound, and the main
// window's state. The application installs its answers in the process's first static
// initialiser; before that, and in a process without the application, the base answers serve:
// English, no main thread known, no flags, no callback, no console, no box, no display, no
// sound, no window and no main loop. Any thread may call them, but for the window's, which are the main
// thread's.
#include "base/Installed.h"
#include "base/Types.h"
#include "geometry/Rect.h"
#include "services/AppFlags.h"

struct SDL_Window;

namespace XN {
class CallQueue;
class _Cache;
class GuiObj;
class Str;
enum GLOBAL_CACHE : Int;

// No virtual destructor: the calls are never deleted through this type, and a trivial destructor
// keeps the installed object alive through the exit handlers, whose global caches still call it.
struct ProcessCalls {
  // The application's language (Language.h), choosing between bilingual texts.
  virtual Int language() { return 9; }
  // The thread id of the main thread (the log tells it apart from the others); 0 unknown.
  virtual UInt mainThreadId() { return 0; }
  // The queue of calls the main loop runs once a frame (with its lock: other threads queue with
  // the Locked operations); null without the application's main loop.
  virtual CallQueue *mainCalls() { return nullptr; }
  // The log also writes to the program's console while it is shown.
  virtual Bool consoleShown() { return false; }

  // The fatal stop (ErrorExit.h): whether to add the call stack and whether to break into a
  // debugger, the program's last look at the text, and the error box showing it.
  virtual Bool callStackOnError() { return false; }
  virtual Bool breakpointOnError() { return false; }
  using ExitCallback = void (*)(CChar *text);
  virtual ExitCallback exitCallback() { return nullptr; }
  virtual void showErrorBox(CChar *) {}

  // The frame clock (Time.h): whether presents wait for the screen's refresh, and the sound
  // told of a changed game speed.
  virtual Bool displaySynced() { return false; }
  virtual void gameSpeedChanged() {}

  // Leaves every entry of the display lock the calling thread holds and returns their number;
  // takes it again that many times (waits that must not hold the display lock).
  virtual Int displayLockLeave() { return 0; }
  virtual void displayLockEnter(Int) {}

  // The cache object of a global cache (cache/GlobalCaches.h); null while it does not exist.
  virtual _Cache *globalCache(GLOBAL_CACHE) { return nullptr; }

  // The application's state (Application.h): its main window (null without one), whether it
  // is active (has the input focus and runs frames), its flags word, the desktop's size, the
  // window's client size when not maximised, and the rectangles of the display that holds the
  // window (monitorRects).
  virtual SDL_Window *window() { return nullptr; }
  virtual Bool active() { return false; }
  virtual UInt flags() { return 0; }
  Bool flagged(APP_FLAG flag) { return (flags() & AppFlagBit(flag)) != 0; }
  virtual VecI2 desktopSize() { return {0, 0}; }
  virtual VecI2 windowedSize() { return {0, 0}; }
  virtual void monitorRects(RectI &full, RectI &work, VecI2 &max_normal, VecI2 &max_maximized) {
    full = work = RectI({0, 0}, {0, 0});
    max_normal = max_maximized = {0, 0};
  }
  // What the input asks of the application: a close request (Application::close) and the
  // activation a click on the window brings (Application::setActive).
  virtual void close() {}
  virtual void setActive(Bool) {}
  // What the GUI hands the application: a named drag dropped over a GUI object, given to the
  // application's drop callback as a list of the one name; false when the program has none.
  virtual Bool dropName(const Str &, GuiObj *, const Vec2 &) { return false; }
};
inline constinit Installed<ProcessCalls> ProcessServices;
}  // namespace XN
